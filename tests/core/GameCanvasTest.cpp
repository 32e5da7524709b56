// TGameCanvas draws on an offscreen device; pixels are read back and compared.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "core/GameCanvas.h"
#include "tests/support/GuiApp.h"

namespace {


// kGrey is the colour Frame clears to (0x64 is 100 per channel), so it marks pixels that no draw
// covered.
const QRgb kGrey = qRgb(100, 100, 100);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

class GameCanvasTest : public ::testing::Test {
protected:
  // Each test needs a Qt GUI application and a 96-by-96 offscreen device. SetUp skips when another
  // kind of application is running and fails when no OpenGL 3.3 core context exists, both before
  // the canvas is initialised on the device.
  void SetUp() override {
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(96, 96);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    canvas_.Init(*device_);
  }
  void TearDown() override { device_.reset(); }

  // Uploads a w-by-h texture with a row pitch of w * 4 bytes, one 32-bit QRgb per pixel.
  TTexture MakeTexture(int w, int h, const std::function<QRgb(int, int)>& pixel) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = pixel(x, y);
    TTexture t = gfx::CreateTexture(w, h);
    gfx::UpdateTexture(t, pixels.data(), w * 4);
    return t;
  }

  // Runs one frame in this order: begin the frame, clear to grey, open the canvas batch, draw,
  // close the batch, end the frame, and only then read the pixels back.
  QImage Frame(const std::function<void()>& draw) {
    device_->BeginFrame();
    device_->Clear(0xFF646464);
    canvas_.Handle()->Begin();
    draw();
    canvas_.Handle()->End();
    device_->EndFrame();
    return device_->ReadFrame();
  }

  std::unique_ptr<gfx::Device> device_;
  TGameCanvas canvas_;
};

// Left column red, the rest blue.
QRgb LeftRed(int x, int) { return x == 0 ? kRed : kBlue; }

TEST_F(GameCanvasTest, DrawAndDrawFlipPlaceTheTextureAndMirrorIt) {
  // The 4-by-2 texture at (10,10) covers x 10..13. Flipped at x 20, its red left column lands at x
  // 23, while DrawFlip with false draws it unmirrored.
  const TTexture t = MakeTexture(4, 2, LeftRed);
  const QImage frame = Frame([&] {
    canvas_.Draw(t, 10, 10, 1);
    canvas_.DrawFlip(t, true, 20, 10, 1);
    canvas_.DrawFlip(t, false, 30, 10, 1);
    canvas_.Draw(TTexture{}, 0, 0, 1);  // nothing
  });
  EXPECT_EQ(frame.pixel(10, 10), kRed);
  EXPECT_EQ(frame.pixel(13, 11), kBlue);
  EXPECT_EQ(frame.pixel(14, 10), kGrey);
  EXPECT_EQ(frame.pixel(23, 10), kRed);  // mirrored: left column at the right edge
  EXPECT_EQ(frame.pixel(20, 11), kBlue);
  EXPECT_EQ(frame.pixel(30, 10), kRed);
  EXPECT_EQ(frame.pixel(0, 0), kGrey);
}

TEST_F(GameCanvasTest, ScaleAndStretchSizeTheQuad) {
  const TTexture t = MakeTexture(2, 2, [](int, int) { return kRed; });
  const QImage frame = Frame([&] {
    canvas_.DrawScale(t, 10, 10, 3, 2, 1);     // 6 x 4
    canvas_.DrawStretch(t, 30, 10, 10, 5, 1);  // 10 x 5
  });
  // The quads end at (15,13) and (39,14), so one pixel further right or down is background.
  EXPECT_EQ(frame.pixel(15, 13), kRed);
  EXPECT_EQ(frame.pixel(16, 13), kGrey);
  EXPECT_EQ(frame.pixel(15, 14), kGrey);
  EXPECT_EQ(frame.pixel(39, 14), kRed);
  EXPECT_EQ(frame.pixel(40, 14), kGrey);
  EXPECT_EQ(frame.pixel(39, 15), kGrey);
}

TEST_F(GameCanvasTest, ColoursTintTheCornersAndStretchColorMirrors) {
  // Corner colours multiply the texture, so red or blue times green is black. The stretched
  // texture is 8 wide with each column doubled, so when mirrored its red column ends at x 37 and x
  // 38 is background. In the second quad, the first two corner colours appear at the top and the
  // last two at the bottom.
  const TTexture white = MakeTexture(4, 4, [](int, int) { return qRgb(255, 255, 255); });
  const TTexture t = MakeTexture(4, 2, LeftRed);
  const TColor4 green = gfx::SameColor4(0xFF00FF00);
  const QImage frame = Frame([&] {
    canvas_.DrawColor(white, false, 10, 10, green, 1);
    canvas_.DrawColor(white, false, 20, 10, {0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000}, 1);
    canvas_.DrawStretchColor(t, true, 30, 10, 8, 4, green, 1);
  });
  EXPECT_EQ(frame.pixel(11, 11), qRgb(0, 255, 0));
  EXPECT_GT(qRed(frame.pixel(21, 10)), qBlue(frame.pixel(21, 10)));  // red top
  EXPECT_GT(qBlue(frame.pixel(21, 13)), qRed(frame.pixel(21, 13)));  // blue bottom
  EXPECT_EQ(frame.pixel(37, 11), qRgb(0, 0, 0));                     // red x green, at the right edge
  EXPECT_EQ(frame.pixel(30, 11), qRgb(0, 0, 0));                     // blue x green
  EXPECT_EQ(frame.pixel(38, 11), kGrey);
}

TEST_F(GameCanvasTest, DrawRegionDrawsTheSourceRectangleInItsOwnSize) {
  // Pixel (x, y) holds red 4x, green 4y.
  const TTexture t = MakeTexture(40, 64, [](int x, int y) { return qRgb(4 * x, 4 * y, 0); });
  const TColor4 white = gfx::kWhite4;
  const QImage frame = Frame([&] {
    canvas_.DrawRegion(t, 5, 5, 10, 20, 30, 60, false, white, 1);  // 20 x 40
    canvas_.DrawRegion(t, 50, 5, 10, 20, 30, 60, true, white, 1);  // mirrored
  });
  EXPECT_EQ(frame.pixel(5, 5), qRgb(40, 80, 0));
  EXPECT_EQ(frame.pixel(24, 44), qRgb(4 * 29, 4 * 59, 0));
  EXPECT_EQ(frame.pixel(25, 5), kGrey);
  EXPECT_EQ(frame.pixel(5, 45), kGrey);
  EXPECT_EQ(frame.pixel(50, 5), qRgb(4 * 29, 80, 0));
  EXPECT_EQ(frame.pixel(69, 5), qRgb(40, 80, 0));
}

TEST_F(GameCanvasTest, DrawRotateTurnsAboutTheCentre) {
  // Turned a quarter about (20,20), the 4-by-2 texture covers x 19..20 and y 18..21. Scaled by 2
  // about (60,20), it covers x 56..63 and y 18..21, with its red column at x 56..57.
  const TTexture t = MakeTexture(4, 2, LeftRed);
  const QImage frame = Frame([&] {
    canvas_.DrawRotate(t, 20, 20, std::numbers::pi_v<float> / 2, 1, 1);
    canvas_.DrawRotate(t, 60, 20, 0, 2, 1);  // scaled 8 x 4 around (60, 20)
  });
  // A quarter turn: 2 wide and 4 tall, the left column on top.
  EXPECT_EQ(frame.pixel(19, 18), kRed);
  EXPECT_EQ(frame.pixel(20, 18), kRed);
  EXPECT_EQ(frame.pixel(19, 21), kBlue);
  EXPECT_EQ(frame.pixel(18, 20), kGrey);
  EXPECT_EQ(frame.pixel(21, 20), kGrey);
  EXPECT_EQ(frame.pixel(20, 17), kGrey);
  EXPECT_EQ(frame.pixel(20, 22), kGrey);
  EXPECT_EQ(frame.pixel(56, 18), kRed);
  EXPECT_EQ(frame.pixel(56, 21), kRed);
  EXPECT_EQ(frame.pixel(63, 21), kBlue);
  EXPECT_EQ(frame.pixel(64, 20), kGrey);
  EXPECT_EQ(frame.pixel(60, 22), kGrey);
}

TEST_F(GameCanvasTest, RenderToTextureReplacesTheTextureItHolds) {
  // An empty handle receives a new 16-by-8 texture. A second call with a different size frees the
  // first texture and gives a different, cleared one.
  const TTexture red = MakeTexture(2, 2, [](int, int) { return kRed; });
  TTexture target;
  canvas_.RenderToTexture(target, 16, 8, [&] { canvas_.Draw(red, 0, 0, 1); });
  const TTexture first = target;
  ASSERT_TRUE(first);
  EXPECT_EQ(gfx::TextureWidth(first), 16);
  EXPECT_EQ(gfx::TextureHeight(first), 8);
  EXPECT_EQ(gfx::ReadTexture(first).pixel(1, 1), kRed);

  canvas_.RenderToTexture(target, 12, 6, [&] { canvas_.Draw(red, 10, 4, 1); });
  EXPECT_FALSE(gfx::TextureExists(first));
  ASSERT_TRUE(gfx::TextureExists(target));
  EXPECT_NE(target, first);
  const QImage image = gfx::ReadTexture(target);
  EXPECT_EQ(image.size(), QSize(12, 6));
  EXPECT_EQ(image.pixel(0, 0), 0u);     // a new, clear texture
  EXPECT_EQ(image.pixel(11, 5), kRed);  // upright: drawn at the bottom right
}

TEST_F(GameCanvasTest, RenderToTextureKeepReusesAndClearsTheTexture) {
  // With the size unchanged at 8 by 8, the Keep variant reuses the same handle but clears it, so
  // only the second draw at (6,6) remains.
  const TTexture red = MakeTexture(2, 2, [](int, int) { return kRed; });
  TTexture target;
  canvas_.RenderToTextureKeep(target, 8, 8, [&] { canvas_.Draw(red, 0, 0, 1); });
  const TTexture kept = target;
  ASSERT_TRUE(kept);
  canvas_.RenderToTextureKeep(target, 8, 8, [&] { canvas_.Draw(red, 6, 6, 1); });
  EXPECT_EQ(target, kept);
  const QImage image = gfx::ReadTexture(target);
  EXPECT_EQ(image.pixel(0, 0), 0u);
  EXPECT_EQ(image.pixel(7, 7), kRed);
}

TEST_F(GameCanvasTest, RenderToTextureInsideAFrameLeavesTheFrameDrawing) {
  // After rendering to a texture mid-frame, drawing continues into the frame: red at both (80,80)
  // and (90,90) appears. The 4-by-4 target is red only in its top two rows, so stretched to 8 by 8
  // at (40,40) its top half is red and its clear bottom half lets the grey through.
  const TTexture red = MakeTexture(2, 2, [](int, int) { return kRed; });
  TTexture target;
  const QImage frame = Frame([&] {
    canvas_.Draw(red, 80, 80, 1);
    canvas_.RenderToTexture(target, 4, 4, [&] { canvas_.DrawStretch(red, 0, 0, 4, 2, 1); });
    canvas_.DrawStretch(target, 40, 40, 8, 8, 1);
    canvas_.Draw(red, 90, 90, 1);
  });
  EXPECT_EQ(frame.pixel(81, 81), kRed);
  EXPECT_EQ(frame.pixel(91, 91), kRed);
  EXPECT_EQ(frame.pixel(41, 41), kRed);   // top half of the target
  EXPECT_EQ(frame.pixel(41, 46), kGrey);  // bottom half is transparent
}

}  // namespace
