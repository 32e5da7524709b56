// The text renderer: drawn text leaves ink where it was put, extents grow with the text, colour
// pairs run from top to bottom, and the picture cache stays within its bound.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/TextRenderer.h"
#include "tests/support/GuiApp.h"

namespace {


// Bounding box of the pixels that differ from black.
QRect Ink(const QImage& image) {
  // The empty QRect is united with one 1×1 rectangle per inked pixel, so it grows into their
  // bounding box. It stays empty on an all-black frame, which every test checks before using it.
  // The mask drops the alpha byte, so only colour counts as ink.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
  return box;
}

class GfxTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    // The tests' pixel limits rest on this 128×64 target: the aligned box is 128 by 64, and the
    // invisible draw starts at x 70.
    device_ = gfx::Device::CreateOffscreen(128, 64);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    canvas_ = &device_->CreateCanvas();
    text_ = std::make_unique<gfx::TextRenderer>(*canvas_);
    text_->SetFont("DejaVu Sans", 16);
  }
  void TearDown() override {
    // Released in the reverse order of creation, because the renderer was built on the canvas that
    // the device hands out.
    text_.reset();
    device_.reset();
  }

  // The frame is cleared to opaque black, which Ink treats as no ink, and the draw runs between
  // the canvas's Begin and End inside the device frame. The frame is read back only after
  // EndFrame.
  QImage Frame(const std::function<void()>& draw) {
    device_->BeginFrame();
    device_->Clear(0xFF000000);
    canvas_->Begin();
    draw();
    canvas_->End();
    device_->EndFrame();
    return device_->ReadFrame();
  }

  std::unique_ptr<gfx::Device> device_;
  gfx::Canvas* canvas_ = nullptr;
  std::unique_ptr<gfx::TextRenderer> text_;
};

TEST_F(GfxTextTest, DrawnTextLeavesInkNearItsPointWithinItsBounds) {
  const QImage frame = Frame([&] { text_->Draw("Hello", 20, 10, gfx::SameColors(0xFFFFFFFF)); });
  const QRect ink = Ink(frame);
  ASSERT_FALSE(ink.isEmpty());
  const gfx::RectF bounds = text_->Bounds("Hello");
  // Bounds are relative to the draw point and are truncated to int, so one pixel of slack is
  // allowed on each side; for example, a left of 1.4 gives a limit of 20 + 1 − 1 = 20.
  EXPECT_GE(ink.left(), 20 + static_cast<int>(bounds.left) - 1);
  EXPECT_LE(ink.right(), 20 + static_cast<int>(bounds.left + bounds.width) + 1);
  EXPECT_GE(ink.top(), 10);
  EXPECT_LE(ink.bottom(), 10 + static_cast<int>(bounds.height) + 1);
}

TEST_F(GfxTextTest, ExtentGrowsWithTheTextAndKeepsTheLineHeight) {
  const gfx::SizeF two = text_->Extent("ab");
  const gfx::SizeF four = text_->Extent("abab");
  EXPECT_GT(two.width, 0);
  EXPECT_GT(four.width, two.width);
  EXPECT_GT(two.height, 0);
  EXPECT_EQ(two.height, four.height);
  // An empty string has no width.
  EXPECT_EQ(text_->Extent("").width, 0);
  text_->SetFont("DejaVu Sans", 32);
  EXPECT_GT(text_->Extent("ab").height, two.height);
}

TEST_F(GfxTextTest, ColourPairRunsFromTopToBottomAndOpacityScalesIt) {
  text_->SetFont("DejaVu Sans", 40, 7);
  const QImage frame = Frame([&] {
    text_->Draw("HH", 4, 4, gfx::ColorPair{0xFF0000FF, 0xFFFF0000});  // red over blue
    // At opacity 0 this draw must leave no ink, so all ink has to end left of column 70.
    text_->Draw("HH", 70, 4, gfx::SameColors(0xFFFFFFFF), 0.0f);
  });
  const QRect ink = Ink(frame);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_LT(ink.right(), 70);  // nothing at opacity 0
  long topRed = 0, topBlue = 0, bottomRed = 0, bottomBlue = 0;
  // Only the top and bottom thirds of the ink box are compared. For ink 30 rows tall, third is 10,
  // so the rows from top to top+9 are compared with the rows from bottom−9 to bottom.
  const int third = ink.height() / 3;
  for (int x = ink.left(); x <= ink.right(); ++x) {
    for (int y = ink.top(); y < ink.top() + third; ++y) {
      topRed += qRed(frame.pixel(x, y));
      topBlue += qBlue(frame.pixel(x, y));
    }
    for (int y = ink.bottom() - third + 1; y <= ink.bottom(); ++y) {
      bottomRed += qRed(frame.pixel(x, y));
      bottomBlue += qBlue(frame.pixel(x, y));
    }
  }
  EXPECT_GT(topRed, topBlue);
  EXPECT_GT(bottomBlue, bottomRed);
}

TEST_F(GfxTextTest, AlignedDrawPlacesTheTextInsideTheBox) {
  const gfx::RectF box{0, 0, 128, 64};
  const gfx::SizeF size = text_->Extent("Ok");
  const QImage right = Frame(
      [&] { text_->DrawAligned("Ok", box, gfx::HAlign::Right, gfx::VAlign::Bottom, gfx::SameColors(0xFFFFFFFF)); });
  const QRect ink = Ink(right);
  ASSERT_FALSE(ink.isEmpty());
  // Right and bottom alignment put the ink no further left or up than the box size minus the
  // extent, with 2 and 1 pixels of slack.
  EXPECT_GE(ink.left(), static_cast<int>(128 - size.width) - 2);
  EXPECT_GE(ink.top(), static_cast<int>(64 - size.height) - 1);
  const QImage centred = Frame(
      [&] { text_->DrawAligned("Ok", box, gfx::HAlign::Center, gfx::VAlign::Middle, gfx::SameColors(0xFFFFFFFF)); });
  const QRect middle = Ink(centred);
  ASSERT_FALSE(middle.isEmpty());
  // Centred ink must have its centre within half the text's extent of the box centre (64, 32).
  EXPECT_NEAR(middle.center().x(), 64, size.width / 2);
  EXPECT_NEAR(middle.center().y(), 32, size.height / 2);
}

TEST_F(GfxTextTest, CacheReusesPicturesAndStaysWithinItsBound) {
  Frame([&] {
    text_->Draw("same", 0, 0, gfx::SameColors(0xFFFFFFFF));
    text_->Draw("same", 0, 20, gfx::SameColors(0xFFFFFFFF));
  });
  // Two draws of the same string in one frame share one cached picture.
  EXPECT_EQ(text_->CachedTexts(), 1u);

  // Room for only a few pictures: older ones go, the newest still draws.
  gfx::TextRenderer small(*canvas_, 3000);
  small.SetFont("DejaVu Sans", 16);
  const QImage frame = Frame([&] {
    // Colour 0 adds nothing against the black clear, so any ink found comes from "last". These
    // twenty distinct strings only fill the small cache.
    for (int i = 0; i < 20; ++i) small.Draw("t" + std::to_string(i), 0, 0, gfx::SameColors(0));
    small.Draw("last", 10, 10, gfx::SameColors(0xFFFFFFFF));
  });
  // The 3000 bound must have evicted some of the 21 strings while keeping at least one picture.
  EXPECT_LT(small.CachedTexts(), 20u);
  EXPECT_GE(small.CachedTexts(), 1u);
  EXPECT_FALSE(Ink(frame).isEmpty());
}

}  // namespace
