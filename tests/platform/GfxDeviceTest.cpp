// Offscreen drawing with the graphics kit: clears, textures, quads, blending, clipping, render
// targets. Pixels are read back and compared.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GlInternal.h"
#include "platform/gfx/Texture.h"
#include "tests/support/GuiApp.h"

namespace {


::testing::AssertionResult Near(QRgb actual, QRgb expected, int tolerance) {
  // Differences for red, green, blue and alpha in turn; any one beyond the tolerance fails with
  // both colours printed in hex.
  const int d[4] = {qRed(actual) - qRed(expected), qGreen(actual) - qGreen(expected), qBlue(actual) - qBlue(expected),
                    qAlpha(actual) - qAlpha(expected)};
  for (int v : d) {
    if (std::abs(v) > tolerance) {
      return ::testing::AssertionFailure() << "got " << std::hex << actual << " expected " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each test gets a fresh 64 x 64 offscreen device and its canvas; Frame wraps the draws in one
// cleared frame and reads the frame back.
class GfxTest : public ::testing::Test {
protected:
  static constexpr gfx::Color kBackground = 0xFF646464;  // opaque grey 100

  void SetUp() override {
    // GTEST_SKIP ends SetUp, and the test is then skipped rather than run without a device.
    if (!GuiApp::Ensure()) GTEST_SKIP() << "another kind of Qt application is running";
    device_ = gfx::Device::CreateOffscreen(64, 64);
    ASSERT_NE(device_, nullptr) << "no OpenGL 3.3 core context";
    // canvas_ only points to what CreateCanvas returns; once TearDown drops the device the pointer
    // is not used again.
    canvas_ = &device_->CreateCanvas();
  }
  void TearDown() override { device_.reset(); }

  // A texture whose pixel (x, y) is pixel(x, y) as QRgb (straight alpha).
  gfx::Texture MakeTexture(int w, int h, const std::function<QRgb(int, int)>& pixel) {
    // Rows are packed tightly: the pitch handed to UpdateTexture is w * 4 bytes, one 32-bit QRgb
    // per pixel.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = pixel(x, y);
    gfx::Texture t = gfx::CreateTexture(w, h);
    gfx::UpdateTexture(t, pixels.data(), w * 4);
    return t;
  }

  // Runs draw inside a frame cleared to the background and returns the frame.
  QImage Frame(const std::function<void()>& draw) {
    // Clearing before Begin means every pixel the draw leaves alone reads as kBackground, which
    // the tests compare against.
    device_->BeginFrame();
    device_->Clear(kBackground);
    canvas_->Begin();
    draw();
    canvas_->End();
    device_->EndFrame();
    return device_->ReadFrame();
  }

  std::unique_ptr<gfx::Device> device_;
  gfx::Canvas* canvas_ = nullptr;
};

TEST_F(GfxTest, ClearFillsTheFrameWithTheKitColour) {
  const QImage frame = Frame([] {});
  ASSERT_EQ(frame.size(), QSize(64, 64));
  EXPECT_EQ(frame.pixel(0, 0), qRgba(100, 100, 100, 255));
  device_->BeginFrame();
  // gfx::Color holds alpha, blue, green and red from the high byte down, the reverse of QRgb's
  // red-first order, so 0xFFFFC800 has blue FF and red 00.
  device_->Clear(0xFFFFC800);  // sky blue: red 0, green 200, blue 255
  device_->EndFrame();
  EXPECT_EQ(device_->ReadFrame().pixel(63, 63), qRgba(0, 200, 255, 255));
}

TEST_F(GfxTest, TexturePixelsRoundTripAndRespectThePitch) {
  // Three pixels a row with one pixel of padding: rows are 16 bytes apart.
  const std::uint32_t rows[2][4] = {{0xFFFF0000, 0xFF00FF00, 0x800000FF, 0xDEADBEEF},
                                    {0xFF102030, 0x00000000, 0xFFFFFFFF, 0xDEADBEEF}};
  // Each row is four words, the last being padding that the 3-pixel-wide texture must skip; four
  // words make the 16-byte pitch.
  gfx::Texture t = gfx::CreateTexture(3, 2);
  ASSERT_TRUE(t);
  EXPECT_EQ(gfx::TextureWidth(t), 3);
  EXPECT_EQ(gfx::TextureHeight(t), 2);
  // Pixels uploaded in QRgb order read back unchanged, unlike gfx::Color values.
  gfx::UpdateTexture(t, rows, 16);
  const QImage image = gfx::ReadTexture(t);
  ASSERT_EQ(image.format(), QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(1, 0), 0xFF00FF00u);
  EXPECT_TRUE(Near(image.pixel(2, 0), 0x800000FFu, 1));  // half-transparent blue
  EXPECT_EQ(image.pixel(0, 1), 0xFF102030u);
  EXPECT_EQ(image.pixel(1, 1), 0x00000000u);
  EXPECT_EQ(image.pixel(2, 1), 0xFFFFFFFFu);

  // In gfx::Color order 0xFF0000FF is red, which reads back as QRgb red.
  gfx::ClearTexture(t, 0xFF0000FF);  // red
  EXPECT_EQ(gfx::ReadTexture(t).pixel(2, 1), qRgba(255, 0, 0, 255));
  // Without a colour, ClearTexture leaves transparent black, every channel zero.
  gfx::ClearTexture(t);
  EXPECT_EQ(gfx::ReadTexture(t).pixel(2, 1), 0u);
}

TEST_F(GfxTest, BadSizesAndNullOrDeadHandlesAreRefusedSafely) {
  const int max = gfx::MaxTextureSize();
  ASSERT_GT(max, 0);
  // Zero, negative and too-large sizes give an empty handle, for plain textures and render targets
  // alike.
  EXPECT_FALSE(gfx::CreateTexture(0, 10));
  EXPECT_FALSE(gfx::CreateTexture(10, -1));
  EXPECT_FALSE(gfx::CreateTexture(max + 1, 1));
  EXPECT_FALSE(gfx::CreateTexture(1, max + 1, gfx::TextureKind::RenderTarget));

  gfx::Texture dead = gfx::CreateTexture(4, 4);
  ASSERT_TRUE(gfx::TextureExists(dead));
  gfx::DestroyTexture(dead);
  // The default handle and a destroyed one behave alike: no size, updates and clears do nothing,
  // reads give a null image, saving fails, and destroying again does no harm.
  for (gfx::Texture t : {gfx::Texture{}, dead}) {
    EXPECT_FALSE(gfx::TextureExists(t));
    EXPECT_EQ(gfx::TextureWidth(t), 0);
    EXPECT_EQ(gfx::TextureHeight(t), 0);
    const std::uint32_t pixel = 0xFFFFFFFF;
    gfx::UpdateTexture(t, &pixel, 4);
    gfx::ClearTexture(t, 0xFFFFFFFF);
    EXPECT_TRUE(gfx::ReadTexture(t).isNull());
    EXPECT_FALSE(gfx::SaveTexturePng(t, "/nonexistent/x.png"));
    gfx::DestroyTexture(t);
  }
  // Neither draws anything.
  const QImage frame = Frame([&] {
    canvas_->DrawTexturedQuad(gfx::Texture{}, gfx::RectQuad(0, 0, 64, 64), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
    canvas_->DrawTexturedQuad(dead, gfx::RectQuad(0, 0, 64, 64), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
  });
  EXPECT_EQ(frame.pixel(32, 32), qRgba(100, 100, 100, 255));
}

TEST_F(GfxTest, TexturedQuadShowsTheTextureAtItsPlaceAndStretched) {
  const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
  gfx::Texture t = MakeTexture(2, 2, [&](int x, int y) { return colours[y][x]; });
  const QImage frame = Frame([&] {
    // The first quad maps each texel to one pixel at (10, 10); the second stretches the 2 x 2
    // texture to 20 x 20, ten pixels per texel.
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(10, 10, 2, 2), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(30, 30, 20, 20), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
  });
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(frame.pixel(10 + x, 10 + y), colours[y][x]) << x << "," << y;
      // Pixels 32 and 47 lie inside the blocks 30..39 and 40..49, away from the seam at 40 where
      // filtering mixes neighbouring texels.
      EXPECT_EQ(frame.pixel(30 + 2 + 15 * x, 30 + 2 + 15 * y), colours[y][x]) << x << "," << y;
    }
  }
  // (9, 10), (12, 12) and (50, 50) sit just outside the two quads.
  EXPECT_EQ(frame.pixel(9, 10), qRgba(100, 100, 100, 255));
  EXPECT_EQ(frame.pixel(12, 12), qRgba(100, 100, 100, 255));
  EXPECT_EQ(frame.pixel(50, 50), qRgba(100, 100, 100, 255));
}

TEST_F(GfxTest, VertexColoursModulateTheTexture) {
  gfx::Texture t = MakeTexture(4, 4, [](int, int) { return qRgb(200, 100, 50); });
  const QImage frame = Frame([&] {
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(0, 0, 4, 4), gfx::Canvas::WholeTexture(), gfx::SameColor4(0xFF808080),
                              gfx::kBlendNormal);
    // Transparent vertex colour: the texture vanishes.
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(8, 0, 4, 4), gfx::Canvas::WholeTexture(), gfx::SameColor4(0x00FFFFFF),
                              gfx::kBlendNormal);
    // Red-only tint.
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(16, 0, 4, 4), gfx::Canvas::WholeTexture(), gfx::SameColor4(0xFF0000FF),
                              gfx::kBlendNormal);
  });
  // Modulation multiplies each channel: 200, 100 and 50 times 128/255 give about 100, 50 and 25.
  // The tint 0xFF0000FF is red in gfx::Color order, so it keeps red 200 and zeroes green and blue.
  EXPECT_TRUE(Near(frame.pixel(1, 1), qRgb(100, 50, 25), 1));
  EXPECT_EQ(frame.pixel(9, 1), qRgb(100, 100, 100));
  EXPECT_EQ(frame.pixel(17, 1), qRgb(200, 0, 0));
}

// One fill over the grey background: its blend code, its colour in gfx::Color order and the pixel
// expected.
struct BlendCase {
  gfx::BlendCode code;
  gfx::Color color;
  QRgb expected;
};

TEST_F(GfxTest, BlendCodesCombineWithTheTargetAsDocumented) {
  // Over opaque grey 100.
  const BlendCase cases[] = {
      {gfx::kBlendNormal, 0x80FF0000, qRgb(50, 50, 178)},  // half blue over grey
      {gfx::kBlendNormal, 0xFF0000FF, qRgb(255, 0, 0)},    // opaque red replaces
      {gfx::kBlendAdd, 0x80000080, qRgb(164, 100, 100)},   // + red 128 x alpha 0.5
      {gfx::kBlendAddBright, 0x80000080, qRgb(164, 100, 100)},
      {gfx::kBlendAddBright, 0xFFFFFFFF, qRgb(255, 255, 255)},  // saturates
      {gfx::kBlendMultiply, 0xFF00FF80, qRgb(50, 100, 0)},      // grey x (128, 255, 0)
      {gfx::kBlendMultiply, 0x00000000, qRgb(100, 100, 100)},   // transparent leaves it
  };
  // Normal at alpha 0x80 gives blue 255 * 0.5 + 100 * 0.5 ≈ 178 and red and green 100 * 0.5 = 50.
  // Multiply with 0xFF00FF80 (red 128, green 255, blue 0) gives 100 * 128/255 ≈ 50, then 100, then
  // 0. The tolerance of 2 absorbs rounding.
  for (const BlendCase& c : cases) {
    const QImage frame = Frame([&] { canvas_->FillRect({0, 0, 8, 8}, c.color, c.code); });
    EXPECT_TRUE(Near(frame.pixel(4, 4), c.expected, 2)) << "blend " << int(c.code) << " colour " << std::hex << c.color;
  }
}

TEST_F(GfxTest, ClipRectangleLimitsDrawsAndCanvasPairsKeepItAside) {
  const QImage frame = Frame([&] {
    // The clip 10, 20, 8 by 6 covers x 10..17 and y 20..25, which the checks below probe from both
    // sides.
    canvas_->SetClip(gfx::RectF{10, 20, 8, 6});
    canvas_->Begin();  // nested pair: no clip inside
    canvas_->FillRect({0, 0, 4, 4}, 0xFF00FF00);
    canvas_->End();  // clip back
    EXPECT_TRUE(canvas_->Clip().has_value());
    canvas_->FillRect({0, 0, 64, 64}, 0xFF0000FF);
    // ResetState drops the clip, leaving none.
    canvas_->ResetState();
    EXPECT_FALSE(canvas_->Clip().has_value());
  });
  // The green fill at the origin shows although it lies outside the clip, because it was drawn
  // inside the nested pair.
  EXPECT_EQ(frame.pixel(1, 1), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(10, 20), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(17, 25), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(18, 25), qRgb(100, 100, 100));
  EXPECT_EQ(frame.pixel(17, 26), qRgb(100, 100, 100));
  EXPECT_EQ(frame.pixel(9, 20), qRgb(100, 100, 100));
}

TEST_F(GfxTest, ShapesCoverTheirPixels) {
  const QImage frame = Frame([&] {
    // A line from x 0 to x 10 covers x 0..9 of row 2 only, one pixel thick.
    canvas_->DrawLine({0, 2}, {10, 2}, 0xFF0000FF, 0xFF0000FF);
    canvas_->DrawLine({40, 0}, {40, 15}, 0xFFFFFFFF, 0xFFFFFFFF);
    // A 2-pixel frame around 20..29 colours 20, 21, 28 and 29; (22, 22) inside and (30, 30)
    // outside stay background.
    canvas_->FrameRect({20, 20, 10, 10}, 0xFF00FF00, 2);
    // Radius 6; in gfx::Color order 0xFFFF0000 is blue.
    canvas_->FillRoundRect({40, 40, 20, 20}, 6, 0xFFFF0000);
    // The first two vertex colours (red) go to the quad's top corners and the last two (blue) to
    // its bottom corners.
    canvas_->FillQuad(gfx::RectQuad(2, 40, 10, 10), {0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000});
  });
  const QRgb grey = qRgb(100, 100, 100);
  EXPECT_EQ(frame.pixel(0, 2), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(9, 2), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(10, 2), grey);
  EXPECT_EQ(frame.pixel(5, 1), grey);
  EXPECT_EQ(frame.pixel(5, 3), grey);
  EXPECT_EQ(frame.pixel(40, 0), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(40, 14), qRgb(255, 255, 255));
  EXPECT_EQ(frame.pixel(41, 7), grey);
  // Frame: two pixels of border, hollow inside.
  EXPECT_EQ(frame.pixel(20, 20), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(21, 25), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(28, 25), qRgb(0, 255, 0));
  EXPECT_EQ(frame.pixel(22, 22), grey);
  EXPECT_EQ(frame.pixel(30, 30), grey);
  // Rounded rectangle: the very corner stays empty, the middle and edge centres are filled.
  EXPECT_EQ(frame.pixel(40, 40), grey);
  EXPECT_EQ(frame.pixel(50, 50), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(50, 40), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(40, 50), qRgb(0, 0, 255));
  // Quad with a vertical gradient from red to blue.
  const QRgb top = frame.pixel(7, 40);
  const QRgb bottom = frame.pixel(7, 49);
  EXPECT_GT(qRed(top), qBlue(top));
  EXPECT_GT(qBlue(bottom), qRed(bottom));
}

TEST_F(GfxTest, RenderTargetsComeOutUprightAndRestoreTheFrame) {
  gfx::Texture target = gfx::CreateTexture(8, 8, gfx::TextureKind::RenderTarget);
  ASSERT_TRUE(target);
  const QImage frame = Frame([&] {
    canvas_->FillRect({50, 50, 4, 4}, 0xFF00FF00);
    // Into the texture in the middle of a frame: red top rows.
    gfx::BeginRenderToTexture(target);
    canvas_->Begin();
    canvas_->FillRect({0, 0, 8, 2}, 0xFF0000FF);
    canvas_->End();
    gfx::EndRenderToTexture();
    // Back on the frame with its own viewport: a draw beyond the texture's size still lands.
    canvas_->FillRect({56, 56, 4, 4}, 0xFFFF0000);
    canvas_->DrawTexturedQuad(target, gfx::RectQuad(0, 0, 8, 8), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
  });
  const QImage read = gfx::ReadTexture(target);
  // Row 0 of the target reads back at row 0, so it is not stored upside down; row 7 was never
  // drawn.
  EXPECT_EQ(read.pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(read.pixel(3, 7), 0u);
  // Drawn at the origin, the target shows its red top rows and, where it is transparent, the
  // background.
  EXPECT_EQ(frame.pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(frame.pixel(3, 7), qRgb(100, 100, 100));
  EXPECT_EQ(frame.pixel(51, 51), qRgb(0, 255, 0));
  // The red fill made after EndRenderToTexture sits at 56..59, beyond the 8 x 8 target, so the
  // frame's viewport came back.
  EXPECT_EQ(frame.pixel(57, 57), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(20, 20), qRgb(100, 100, 100));

  // Outside any frame too; semi-transparent results read back with straight alpha.
  gfx::BeginRenderToTexture(target);
  canvas_->Begin();
  // Half-white over transparent pixels; the read-back gives straight alpha, white at alpha 128,
  // rather than premultiplied values.
  canvas_->FillRect({0, 0, 8, 8}, 0x80FFFFFF);
  canvas_->End();
  gfx::EndRenderToTexture();
  EXPECT_TRUE(Near(gfx::ReadTexture(target).pixel(3, 7), qRgba(255, 255, 255, 128), 1));
}

// A render target with a small drawing in it, drawn in various ways, shows exactly what a plain
// texture holding the same pixels shows: the parts of the target nothing was drawn into are left out
// of the draw, but never a pixel that filtering carries to the frame.
struct DrawnPartCase {
  const char* name;
  // Where the texture's corners land in the frame.
  gfx::Quad corners;
  // Draws the texture flipped left to right.
  bool mirror;
  // Vertex colour given to all four corners.
  gfx::Color colour;
  gfx::BlendCode blend;
};

TEST_F(GfxTest, RenderTargetsDrawnInPartShowLikeTheSamePixelsUploaded) {
  gfx::Texture target = gfx::CreateTexture(32, 32, gfx::TextureKind::RenderTarget);
  ASSERT_TRUE(target);
  gfx::BeginRenderToTexture(target);
  canvas_->Begin();
  // A four-colour fill and a small translucent fill leave most of the 32 x 32 target undrawn.
  canvas_->FillRect({12, 10, 6, 5}, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF});
  canvas_->FillRect({20, 20, 2, 3}, 0xC000FFFF);
  canvas_->End();
  gfx::EndRenderToTexture();
  // The target's pixels, read back and uploaded with the same pitch into a plain texture, give the
  // reference that each case is compared with.
  const QImage pixels = gfx::ReadTexture(target).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(pixels.isNull());
  gfx::Texture plain = gfx::CreateTexture(32, 32);
  gfx::UpdateTexture(plain, pixels.constBits(), static_cast<int>(pixels.bytesPerLine()));

  // Corners of a square of half-side half around (cx, cy), turned by angle radians; c and s are
  // the half-side times the cosine and sine, so the first corner is the centre plus (-c + s, -s -
  // c), the turned (-half, -half).
  const auto rotated = [](float cx, float cy, float angle, float half) {
    const float c = std::cos(angle) * half, s = std::sin(angle) * half;
    return gfx::Quad{gfx::PointF{cx - c + s, cy - s - c}, gfx::PointF{cx + c + s, cy + s - c},
                     gfx::PointF{cx + c - s, cy + s + c}, gfx::PointF{cx - c - s, cy - s + c}};
  };
  const DrawnPartCase cases[] = {
      {"in place", gfx::RectQuad(0, 0, 32, 32), false, 0xFFFFFFFF, gfx::kBlendNormal},
      {"between pixels", gfx::RectQuad(3.5f, 2.25f, 32, 32), false, 0xFFFFFFFF, gfx::kBlendNormal},
      {"enlarged", gfx::RectQuad(-7.3f, -5.6f, 80, 75), false, 0xFFFFFFFF, gfx::kBlendNormal},
      {"reduced", gfx::RectQuad(1.5f, 4, 13, 11), false, 0xFFFFFFFF, gfx::kBlendNormal},
      {"mirrored", gfx::RectQuad(10.5f, 8, 40, 40), true, 0xFFFFFFFF, gfx::kBlendNormal},
      {"tinted and added", gfx::RectQuad(6, 6.5f, 45, 45), false, 0x8040C0FF, gfx::kBlendAdd},
      {"multiplied", gfx::RectQuad(2, 3, 50, 50), false, 0xFFFFFFFF, gfx::kBlendMultiply},
      {"turned", rotated(30, 30, 0.4f, 24), false, 0xFFFFFFFF, gfx::kBlendNormal},
  };
  for (const DrawnPartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto draw = [&](gfx::Texture t) {
      return Frame([&] {
        // The fill under the texture lets the blends act on a colour other than the clear grey.
        canvas_->FillRect({0, 0, 64, 32}, 0xFF20A0E0);
        canvas_->DrawTexturedQuad(t, c.corners, gfx::Canvas::WholeTexture(c.mirror), gfx::SameColor4(c.colour),
                                  c.blend);
      });
    };
    const QImage expected = draw(plain);
    const QImage shown = draw(target);
    ASSERT_EQ(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(expected, draw(gfx::Texture{})) << "the case draws nothing";
  }
}

TEST_F(GfxTest, ClearingARenderTargetEmptiesWhateverWasDrawnIntoIt) {
  gfx::Texture target = gfx::CreateTexture(16, 16, gfx::TextureKind::RenderTarget);
  ASSERT_TRUE(target);
  const auto fill = [&](const gfx::RectF& rect, gfx::Color colour) {
    gfx::BeginRenderToTexture(target);
    canvas_->Begin();
    canvas_->FillRect(rect, colour);
    canvas_->End();
    gfx::EndRenderToTexture();
  };
  fill({1, 1, 3, 3}, 0xFF0000FF);
  // The red square drawn before the clear is gone afterwards, while the green one drawn after it
  // stays.
  gfx::ClearTexture(target);
  fill({10, 10, 3, 3}, 0xFF00FF00);
  QImage read = gfx::ReadTexture(target);
  EXPECT_EQ(read.pixel(2, 2), 0u);
  EXPECT_EQ(read.pixel(11, 11), qRgb(0, 255, 0));

  // A draw still queued for the target is cleared with it.
  gfx::BeginRenderToTexture(target);
  canvas_->Begin();
  canvas_->FillRect({5, 5, 2, 2}, 0xFFFF0000);
  // The fill is still queued between Begin and End when the clear runs; the check shows it does
  // not land afterwards, and the earlier green is gone as well.
  gfx::ClearTexture(target);
  canvas_->End();
  gfx::EndRenderToTexture();
  read = gfx::ReadTexture(target);
  EXPECT_EQ(read.pixel(11, 11), 0u);

  // A colour fills the whole target; transparent black then empties all of it again.
  gfx::ClearTexture(target, 0xFF808080);
  EXPECT_EQ(gfx::ReadTexture(target).pixel(15, 0), qRgb(128, 128, 128));
  gfx::ClearTexture(target);
  read = gfx::ReadTexture(target);
  EXPECT_EQ(read.pixel(15, 0), 0u);
  EXPECT_EQ(read.pixel(0, 15), 0u);
}

TEST_F(GfxTest, QueuedDrawsLandBeforeTheirTextureIsDestroyedOrChanged) {
  gfx::Texture t = MakeTexture(4, 4, [](int, int) { return qRgb(0, 0, 255); });
  const QImage frame = Frame([&] {
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(0, 0, 4, 4), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
    const std::vector<std::uint32_t> red(16, 0xFFFF0000);
    // The first draw keeps the blue it was queued with, the second shows the red uploaded between
    // them, and destroying the texture before the frame ends loses neither.
    gfx::UpdateTexture(t, red.data(), 16);
    canvas_->DrawTexturedQuad(t, gfx::RectQuad(8, 0, 4, 4), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
    gfx::DestroyTexture(t);
  });
  EXPECT_EQ(frame.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_EQ(frame.pixel(9, 1), qRgb(255, 0, 0));
}

TEST_F(GfxTest, RegionCoordinatesAndMirroring) {
  // Texel (x, y) is red 30x and green 60y, so each pixel shows which texel it came from.
  gfx::Texture t = MakeTexture(8, 4, [](int x, int y) { return qRgb(x * 30, y * 60, 0); });
  const QImage frame = Frame([&] {
    // The region with left 2, top 1, right 5 and bottom 3 is the 3 x 2 texels x 2..4, y 1..2,
    // drawn one to a pixel: (0, 0) shows texel (2, 1) = 60, 60 and (2, 1) shows texel (4, 2) =
    // 120, 120.
    canvas_->DrawTexturedRegion(t, gfx::RectQuad(0, 0, 3, 2), gfx::RectI{2, 1, 5, 3}, false, gfx::kWhite4,
                                gfx::kBlendNormal);
    // Mirrored, the columns run 4, 3, 2: (10, 0) shows texel (4, 1) = 120, 60 and (12, 1) shows
    // texel (2, 2) = 60, 120.
    canvas_->DrawTexturedRegion(t, gfx::RectQuad(10, 0, 3, 2), gfx::RectI{2, 1, 5, 3}, true, gfx::kWhite4,
                                gfx::kBlendNormal);
  });
  EXPECT_EQ(frame.pixel(0, 0), qRgb(60, 60, 0));
  EXPECT_EQ(frame.pixel(2, 1), qRgb(120, 120, 0));
  EXPECT_EQ(frame.pixel(10, 0), qRgb(120, 60, 0));
  EXPECT_EQ(frame.pixel(12, 1), qRgb(60, 120, 0));
}

TEST_F(GfxTest, SavesPngsWholeOrInPart) {
  gfx::Texture t = MakeTexture(6, 4, [](int x, int y) { return qRgb(x * 40, y * 60, 7); });
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string whole = dir.filePath("whole.png").toStdString();
  const std::string part = dir.filePath("part.png").toStdString();
  ASSERT_TRUE(gfx::SaveTexturePng(t, whole));
  // RectI{1, 2, 4, 4} is left, top, right, bottom: 3 x 2 texels starting at (1, 2), whose first
  // pixel is 40, 120, 7.
  ASSERT_TRUE(gfx::SaveTexturePng(t, part, gfx::RectI{1, 2, 4, 4}));
  const QImage a(QString::fromStdString(whole));
  const QImage b(QString::fromStdString(part));
  ASSERT_EQ(a.size(), QSize(6, 4));
  ASSERT_EQ(b.size(), QSize(3, 2));
  // Texel (5, 3) is 5 * 40, 3 * 60, 7 = 200, 180, 7.
  EXPECT_EQ(a.pixel(5, 3), qRgb(200, 180, 7));
  EXPECT_EQ(b.pixel(0, 0), qRgb(40, 120, 7));
  std::string error;
  const std::string missing = dir.filePath("no/such/dir.png").toStdString();
  // A file in a folder that does not exist fails, fills error and leaves no file.
  EXPECT_FALSE(gfx::SaveTexturePng(t, missing, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
  // A folder where the file should go.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.png")));
  error.clear();
  // A folder in the file's place makes the save fail too.
  EXPECT_FALSE(gfx::SaveTexturePng(t, dir.filePath("taken.png").toStdString(), gfx::RectI{0, 0, 2, 2}, &error));
  EXPECT_FALSE(error.empty());
  // {2, 2, 2, 4} has its right equal to its left, so zero width.
  EXPECT_FALSE(gfx::SaveTexturePng(t, whole, gfx::RectI{2, 2, 2, 4}, &error)) << "an empty rectangle";
  EXPECT_FALSE(error.empty());
}

// Reading a rectangle reads its pixels alone: straight alpha like the whole texture, and what lies
// outside the texture transparent.
TEST_F(GfxTest, ReadingARectangleMatchesTheSamePartOfTheWholeTexture) {
  gfx::Texture t = MakeTexture(7, 5, [](int x, int y) { return qRgba(x * 30, y * 50, 9, x == 3 ? 128 : 255); });
  const QImage whole = gfx::ReadTexture(t);
  ASSERT_EQ(whole.size(), QSize(7, 5));
  // Inside, the whole texture, over each corner, around it, wholly outside.
  const gfx::RectI cases[] = {{1, 1, 5, 4},  {0, 0, 7, 5},    {-2, -1, 3, 2},
                              {5, 3, 10, 9}, {-3, -3, 10, 8}, {8, 6, 12, 9}};
  for (const gfx::RectI& c : cases) {
    // RectI holds right and bottom, while QRect wants width and height.
    const QRect rect(c.left, c.top, c.right - c.left, c.bottom - c.top);
    const QImage part = gfx::ReadTexture(t, c);
    ASSERT_EQ(part.format(), QImage::Format_ARGB32);
    // QImage::copy fills what lies outside the image with zero, so equality shows the outside
    // reading back transparent.
    EXPECT_EQ(part, whole.copy(rect)) << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
  }
  // Zero width gives a null image, and so does a null texture.
  EXPECT_TRUE(gfx::ReadTexture(t, gfx::RectI{3, 1, 3, 4}).isNull());
  EXPECT_TRUE(gfx::ReadTexture(gfx::Texture{}, gfx::RectI{0, 0, 2, 2}).isNull());
}

TEST_F(GfxTest, OffscreenResizeGivesANewFrameSize) {
  device_->Resize(40, 30);
  EXPECT_EQ(device_->Width(), 40);
  EXPECT_EQ(device_->Height(), 30);
  const QImage frame = Frame([&] { canvas_->FillRect({39, 29, 1, 1}, 0xFF0000FF); });
  ASSERT_EQ(frame.size(), QSize(40, 30));
  // The last pixel of the 40 x 30 frame can be drawn and read.
  EXPECT_EQ(frame.pixel(39, 29), qRgb(255, 0, 0));
}

// A window-style device: its framebuffer stores the bottom row first, as a window's does. Qt's own
// read-back of that framebuffer must show the drawing upright.
TEST_F(GfxTest, WindowDeviceDrawsUprightIntoItsFramebuffer) {
  QOffscreenSurface surface;
  // The second context shares device_'s, so a texture made by the fixture's device can be drawn by
  // the window device.
  surface.setFormat(device_->Context()->format());
  surface.create();
  QOpenGLContext context;
  context.setFormat(device_->Context()->format());
  context.setShareContext(device_->Context());
  ASSERT_TRUE(context.create());
  ASSERT_TRUE(context.makeCurrent(&surface));
  // The hooks hand this 32 x 24 framebuffer object to the device as its framebuffer, with width
  // and height reporting the same size.
  QOpenGLFramebufferObject fbo(32, 24);
  gfx::WindowHooks hooks;
  hooks.context = [&] { return &context; };
  hooks.makeCurrent = [&] { context.makeCurrent(&surface); };
  hooks.framebuffer = [&] { return fbo.handle(); };
  hooks.width = [] { return 32; };
  hooks.height = [] { return 24; };
  int presented = 0;
  // present counts its calls, so the test can check that EndFrame presents exactly once.
  hooks.present = [&] { ++presented; };
  auto window = gfx::Device::CreateForWindow(hooks);
  ASSERT_NE(window, nullptr);
  gfx::Texture shared = MakeTexture(2, 2, [](int, int) { return qRgb(0, 0, 255); });
  gfx::Canvas& canvas = window->CreateCanvas();
  window->BeginFrame();
  window->Clear(0xFF000000);
  canvas.Begin();
  canvas.FillRect({0, 0, 4, 2}, 0xFF0000FF);
  canvas.SetClip(gfx::RectF{20, 16, 4, 4});
  canvas.FillRect({0, 0, 32, 24}, 0xFF00FF00);
  canvas.ResetState();
  canvas.DrawTexturedQuad(shared, gfx::RectQuad(10, 0, 2, 2), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                          gfx::kBlendNormal);
  canvas.End();
  window->EndFrame();
  EXPECT_EQ(presented, 1);
  // Both the device's own read-back and Qt's toImage must show red on the top row and black at the
  // bottom; the clip 20, 16, 4 by 4 covers 20..23 and 16..19.
  for (const QImage& image : {window->ReadFrame(), fbo.toImage()}) {
    ASSERT_EQ(image.size(), QSize(32, 24));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 23), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 16), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(23, 19), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(23, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 16), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 0), qRgb(0, 0, 255));
  }
  // The hooks capture context, surface and fbo by reference, so the window device is dropped
  // before those locals go at the end of the scope.
  window.reset();
  context.makeCurrent(&surface);
}

}  // namespace

namespace {

// A texture made and filled in one upload holds what two steps would, and an opaque texture drawn
// with normal blending at full vertex alpha (drawn without reading the target) looks the same as
// when blended.
TEST_F(GfxTest, OneUploadTexturesAndOpaqueDrawsMatchBlendedDraws) {
  // Rows of three words for a 2-wide texture: a 12-byte pitch, with the third word as padding.
  const std::uint32_t rows[2][3] = {{0xFFFF0000, 0x800000FF, 0xDEADBEEF}, {0x00000000, 0xFF102030, 0xDEADBEEF}};
  const gfx::Texture once = gfx::CreateTextureFromPixels(2, 2, rows, 12);
  ASSERT_TRUE(once);
  const QImage image = gfx::ReadTexture(once);
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_TRUE(Near(image.pixel(1, 0), 0x800000FFu, 1));
  EXPECT_EQ(image.pixel(0, 1), 0x00000000u);
  EXPECT_EQ(image.pixel(1, 1), 0xFF102030u);
  // It can be drawn into and cleared like any other texture.
  gfx::BeginRenderToTexture(once);
  canvas_->Begin();
  canvas_->FillRect({1, 1, 1, 1}, 0xFF00FF00);
  canvas_->End();
  gfx::EndRenderToTexture();
  const QImage drawn = gfx::ReadTexture(once);
  EXPECT_EQ(drawn.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(drawn.pixel(1, 1), 0xFF00FF00u);
  gfx::ClearTexture(once, 0xFF0000FF);
  // After a clear with red in gfx::Color order, pixel (1, 0) reads as QRgb red.
  EXPECT_EQ(gfx::ReadTexture(once).pixel(1, 0), 0xFFFF0000u);
  EXPECT_FALSE(gfx::CreateTextureFromPixels(2, 2, nullptr, 8));
  EXPECT_FALSE(gfx::CreateTextureFromPixels(2, 2, rows, 4));  // pitch shorter than a row

  // Opaque (200, 100, 50) on the left half and opaque black on the right.
  const gfx::Texture opaque = MakeTexture(4, 4, [](int x, int) { return x < 2 ? qRgb(200, 100, 50) : qRgb(0, 0, 0); });
  gfx::Texture cleared = MakeTexture(4, 4, [](int, int) { return qRgb(10, 20, 30); });
  gfx::ClearTexture(cleared, 0x80FF0000);  // now half-transparent blue
  const QImage frame = Frame([&] {
    canvas_->DrawTexturedQuad(opaque, gfx::RectQuad(0, 0, 4, 4), gfx::Canvas::WholeTexture(),
                              gfx::SameColor4(0xFFFFFFFF), gfx::kBlendNormal);
    canvas_->DrawTexturedQuad(opaque, gfx::RectQuad(8, 0, 4, 4), gfx::Canvas::WholeTexture(),
                              gfx::SameColor4(0x80FFFFFF), gfx::kBlendNormal);
    canvas_->DrawTexturedQuad(cleared, gfx::RectQuad(16, 0, 4, 4), gfx::Canvas::WholeTexture(),
                              gfx::SameColor4(0xFFFFFFFF), gfx::kBlendNormal);
  });
  EXPECT_EQ(frame.pixel(1, 1), qRgb(200, 100, 50));
  EXPECT_EQ(frame.pixel(3, 1), qRgb(0, 0, 0));
  // At half vertex alpha over grey 100: (200 + 100) / 2 = 150, (100 + 100) / 2 = 100 and (50 +
  // 100) / 2 = 75.
  EXPECT_TRUE(Near(frame.pixel(9, 1), qRgb(150, 100, 75), 2));  // half over grey 100
  // This is the same value as the half-blue normal blend case: 50, 50, 178.
  EXPECT_TRUE(Near(frame.pixel(17, 1), qRgb(50, 50, 178), 2));
}

}  // namespace

namespace {

// Texels land on pixels unchanged where a draw puts each texel on one whole pixel (mirrored or not),
// and are filtered between neighbours where it does not.
struct SamplingCase {
  const char* name;
  // Where the drawn region lands in the frame.
  gfx::Quad corners;
  // The texels drawn, as left, top, right, bottom.
  gfx::RectI source;
  bool mirror;
  int row;                     // frame row the draw covers
  std::vector<QRgb> expected;  // frame pixels from x = 10 on
};

TEST_F(GfxTest, WholeTexelDrawsShowTheTexelsAndOthersFilterBetweenThem) {
  const QRgb texels[4] = {qRgb(240, 0, 0), qRgb(0, 240, 0), qRgb(0, 0, 240), qRgb(240, 240, 240)};
  const gfx::Texture t = MakeTexture(4, 1, [&](int x, int) { return texels[x]; });
  const QRgb mixed01 = qRgb(120, 120, 0);  // half of texel 0 and half of texel 1
  // Half a pixel right: pixel 11's centre at 11.5 falls at texel coordinate 1.0, midway between
  // texels 0 and 1, hence mixed01. Doubled: pixel 10's centre at 0.25 shows texel 0 alone, pixel
  // 11 at 0.75 mixes texels 0 and 1 three to one as 180, 60, and pixel 13 at 1.75 mixes texels 1
  // and 2 as 0, 180, 60.
  const SamplingCase cases[] = {
      {"in place", gfx::RectQuad(10, 2, 4, 1), {0, 0, 4, 1}, false, 2, {texels[0], texels[1], texels[2], texels[3]}},
      {"mirrored", gfx::RectQuad(10, 4, 4, 1), {0, 0, 4, 1}, true, 4, {texels[3], texels[2], texels[1], texels[0]}},
      {"part", gfx::RectQuad(10, 6, 2, 1), {1, 0, 3, 1}, false, 6, {texels[1], texels[2]}},
      {"half a pixel right", gfx::RectQuad(10.5f, 8, 4, 1), {0, 0, 4, 1}, false, 8, {kBackground, mixed01}},
      {"doubled",
       gfx::RectQuad(10, 10, 8, 1),
       {0, 0, 4, 1},
       false,
       10,
       {texels[0], qRgb(180, 60, 0), qRgb(60, 180, 0), qRgb(0, 180, 60)}},
  };
  for (const SamplingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage frame =
        Frame([&] { canvas_->DrawTexturedRegion(t, c.corners, c.source, c.mirror, gfx::kWhite4, gfx::kBlendNormal); });
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const int x = 10 + static_cast<int>(i);
      if (i == 0 && c.expected[0] == kBackground) continue;  // half covered: left to the rasteriser
      EXPECT_TRUE(Near(frame.pixel(x, c.row), c.expected[i], 2)) << "x " << x;
    }
  }
}

// Untinted pictures drawn texel for texel blend exactly as the arithmetic says, the right way round
// or mirrored, whether they cover the whole frame or part of it, and in a render target as in the
// frame.
struct ExactBlendCase {
  const char* name;
  // The picture's size and where its top-left lands.
  int width, height, left, top;
  // mirror flips the picture left to right; intoTarget draws into a 64 x 64 render target instead
  // of the frame.
  bool mirror, intoTarget;
};

TEST_F(GfxTest, UntintedWholeTexelDrawsBlendExactly) {
  // Straight colours with every kind of alpha: none, partial, whole.
  const auto colour = [](int x, int y) {
    // Alpha is 0 where the first sum is a multiple of 5, else 255 where the second leaves 1, else
    // a value from 20 to 239.
    const int alpha = (x * 37 + y * 11) % 5 == 0 ? 0 : (x * 53 + y * 29) % 5 == 1 ? 255 : 20 + (x * 7 + y * 13) % 220;
    return qRgba((x * 41) % 256, (y * 67) % 256, (x * y * 5 + 90) % 256, alpha);
  };
  // Rounded premultiplication: c * a / 255 to the nearest integer.
  const auto premultiplied = [](int c, int a) { return (c * a + 127) / 255; };
  const ExactBlendCase cases[] = {
      {"part of the frame", 19, 13, 7, 5, false, false},  {"mirrored", 19, 13, 30, 40, true, false},
      {"the whole frame", 64, 64, 0, 0, false, false},     {"in a render target", 19, 13, 3, 9, false, true},
      {"mirrored in a render target", 64, 64, 0, 0, true, true},
  };
  for (const ExactBlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const gfx::Texture picture = MakeTexture(c.width, c.height, colour);
    const auto draw = [&] {
      canvas_->DrawTexturedQuad(picture,
                                gfx::RectQuad(static_cast<float>(c.left), static_cast<float>(c.top),
                                              static_cast<float>(c.width), static_cast<float>(c.height)),
                                gfx::Canvas::WholeTexture(c.mirror), gfx::kWhite4, gfx::kBlendNormal);
    };
    QImage shown;
    if (c.intoTarget) {
      const gfx::Texture target = gfx::CreateTexture(64, 64, gfx::TextureKind::RenderTarget);
      // Clearing to kBackground gives the target the same grey the frame is cleared to, so one
      // expected formula serves both paths.
      gfx::ClearTexture(target, kBackground);
      gfx::BeginRenderToTexture(target);
      canvas_->Begin();
      draw();
      canvas_->End();
      gfx::EndRenderToTexture();
      shown = gfx::ReadTexture(target);
      gfx::DestroyTexture(target);
    } else {
      shown = Frame(draw);
    }
    ASSERT_EQ(shown.size(), QSize(64, 64));
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const QRgb texel = colour(c.mirror ? c.width - 1 - x : x, y);
        const int a = qAlpha(texel);
        // The source premultiplied plus grey 100 weighted by 255 - a, each part rounded; for c 200
        // and a 128 that is 100 + 50 = 150.
        const auto over = [&](int source) { return premultiplied(source, a) + (100 * (255 - a) + 127) / 255; };
        const QRgb expected = qRgba(over(qRed(texel)), over(qGreen(texel)), over(qBlue(texel)), 255);
        // Every mismatch is counted, but only the first three are reported.
        if (shown.pixel(c.left + x, c.top + y) != expected && ++differing <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << shown.pixel(c.left + x, c.top + y)
                        << " expected " << expected;
      }
    }
    EXPECT_EQ(differing, 0);
    gfx::DestroyTexture(picture);
  }
}

// A picture scaled as a whole covers the same pixels as the finely filtered stretch and differs from
// it by a few levels at most, whether it is enlarged or reduced, into the frame or a render target.
TEST_F(GfxTest, ScaledPicturesFilterCloseToTheFineStretch) {
  const gfx::Texture picture = MakeTexture(24, 18, [](int x, int y) {
    return qRgba((x * 97 + y * 13) % 256, (x * 29 + y * 71) % 256, (x * y * 7) % 256, (x + y) % 3 == 0 ? 120 : 255);
  });
  // The first rectangle enlarges the 24 x 18 picture to 53 x 41; the second reduces it to 17 x 13
  // at a fractional position.
  const gfx::RectF rects[] = {{3, 5, 53, 41}, {10.5f, 7.25f, 17, 13}};
  for (const gfx::RectF& r : rects) {
    SCOPED_TRACE(r.width);
    const QImage fine = Frame([&] {
      canvas_->DrawTexturedQuad(picture, gfx::RectQuad(r.left, r.top, r.width, r.height), gfx::Canvas::WholeTexture(),
                                gfx::kWhite4, gfx::kBlendNormal);
    });
    const QImage scaled = Frame([&] { canvas_->DrawScaledPicture(picture, r, gfx::kBlendNormal); });
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // kBackground has every channel at 100, so it equals the QRgb value read back from the
        // frame.
        if (fine.pixel(x, y) != kBackground) ++covered;
        EXPECT_TRUE(Near(scaled.pixel(x, y), fine.pixel(x, y), 4)) << x << "," << y;
      }
    }
    // More than half the rectangle's area must be covered, so a draw that lands nothing cannot
    // pass.
    EXPECT_GT(covered, static_cast<int>(r.width * r.height) / 2);
  }
  const gfx::Texture target = gfx::CreateTexture(64, 64, gfx::TextureKind::RenderTarget);
  gfx::ClearTexture(target, kBackground);
  gfx::BeginRenderToTexture(target);
  canvas_->Begin();
  // DrawScaledPicture into a render target is compared with the plain quad in the frame at every
  // seventh row and fifth column.
  canvas_->DrawScaledPicture(picture, {0, 0, 64, 64}, gfx::kBlendNormal);
  canvas_->End();
  gfx::EndRenderToTexture();
  const QImage inTarget = gfx::ReadTexture(target);
  const QImage inFrame = Frame([&] {
    canvas_->DrawTexturedQuad(picture, gfx::RectQuad(0, 0, 64, 64), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
  });
  for (int y = 0; y < 64; y += 7)
    for (int x = 0; x < 64; x += 5) EXPECT_TRUE(Near(inTarget.pixel(x, y), inFrame.pixel(x, y), 4)) << x << "," << y;
  gfx::DestroyTexture(target);
  gfx::DestroyTexture(picture);
}

// A picture whose edges are transparent is drawn over the part that holds its visible pixels only,
// yet every pixel its filtering reaches comes out as when the whole picture is drawn. The reference
// picture has one visible pixel in two opposite corners besides, so that all of it is drawn; only
// the pixels sampling away from those corners are compared.
struct VisiblePartCase {
  const char* name;
  // Top-left of the picture in the frame, and the frame pixels per texel.
  float left, top, scale;
  bool mirror;
};

TEST_F(GfxTest, PicturesWithTransparentEdgesDrawLikeWholePictures) {
  constexpr int kSide = 16;
  const auto dot = [](int x, int y) {
    // The dot fills texels x 6..8, y 7..8, opaque in the middle column and alpha 160 at the sides;
    // everything else is transparent.
    if (x >= 6 && x <= 8 && y >= 7 && y <= 8) return qRgba(250, 40 * (x - 5), 30 * y, x == 7 ? 255 : 160);
    return qRgba(0, 0, 0, 0);
  };
  const gfx::Texture picture = MakeTexture(kSide, kSide, dot);
  const gfx::Texture whole = MakeTexture(kSide, kSide, [&](int x, int y) {
    // whole adds white texels in two opposite corners, so its visible part spans the whole
    // picture.
    if ((x == 0 && y == 0) || (x == kSide - 1 && y == kSide - 1)) return qRgb(255, 255, 255);
    return dot(x, y);
  });
  const VisiblePartCase cases[] = {
      {"in place", 20, 20, 1, false},        {"between pixels", 20.5f, 19.25f, 1, false},
      {"enlarged", 3.3f, 2.6f, 3.6f, false}, {"reduced", 21.5f, 22, 0.7f, false},
      {"mirrored", 4.5f, 1, 3.25f, true},
  };
  for (const VisiblePartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float side = kSide * c.scale;
    const auto draw = [&](gfx::Texture t) {
      return Frame([&] {
        canvas_->DrawTexturedQuad(t, gfx::RectQuad(c.left, c.top, side, side), gfx::Canvas::WholeTexture(c.mirror),
                                  gfx::kWhite4, gfx::kBlendNormal);
      });
    };
    const QImage shown = draw(picture);
    const QImage expected = draw(whole);
    int compared = 0, differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // Texel coordinates of the pixel's centre; the corner texels reach 1.5 texels from the corners.
        double u = (x + 0.5 - c.left) / c.scale, v = (y + 0.5 - c.top) / c.scale;
        // Mirrored draws run the texture right to left, so u is counted from the other side.
        if (c.mirror) u = kSide - u;
        // The margin of 2 texels keeps out every pixel that the white corners of whole can tint.
        if (u < 2 || v < 2 || u > kSide - 2 || v > kSide - 2) continue;
        ++compared;
        differing += shown.pixel(x, y) != expected.pixel(x, y);
      }
    }
    EXPECT_GT(compared, 50);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(shown, draw(gfx::Texture{})) << "the case draws nothing";
  }
}

// A picture reaching past the edges of what it is drawn on shows there what the same draw shows
// in a larger target that holds all of it: texel for texel or filtered, mirrored or not, past any
// edge.
struct PastTheEdgesCase {
  const char* name;
  float left, top, scale;
  bool mirror;
};

TEST_F(GfxTest, PicturesReachingPastTheFrameShowTheirPartOnIt) {
  // The large target has 64 pixels of margin around a 64 x 64 middle, enough to hold each case's
  // picture whole; the largest, enlarged 3 times to 144 at -20.5, ends at 123.5, inside -64..128.
  constexpr int kSide = 48, kFrame = 64, kMargin = 64;
  const gfx::Texture picture =
      MakeTexture(kSide, kSide, [](int x, int y) { return qRgba(5 * x, 5 * y, 200 - 3 * x, 255 - 2 * y); });
  gfx::Texture large = gfx::CreateTexture(kFrame + 2 * kMargin, kFrame + 2 * kMargin, gfx::TextureKind::RenderTarget);
  ASSERT_TRUE(large);
  const PastTheEdgesCase cases[] = {
      {"past the left and the top", -10, -7, 1, false},
      {"past the right and the bottom", 40, 44, 1, false},
      {"mirrored past the left", -13, 20, 1, true},
      {"wholly off the frame", -60, 10, 1, false},
      {"enlarged past every edge", -20.5f, -13.25f, 3, false},
      {"enlarged and mirrored past the right", 30.5f, 2, 1.5f, true},
  };
  for (const PastTheEdgesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float side = kSide * c.scale;
    const auto draw = [&](float left, float top) {
      canvas_->DrawTexturedQuad(picture, gfx::RectQuad(left, top, side, side), gfx::Canvas::WholeTexture(c.mirror),
                                gfx::kWhite4, gfx::kBlendNormal);
    };
    const QImage shown = Frame([&] { draw(c.left, c.top); });
    gfx::BeginRenderToTexture(large);
    canvas_->Begin();
    // Filled with the background, the large target's middle matches the cleared frame.
    canvas_->FillRect({0, 0, kFrame + 2 * kMargin, kFrame + 2 * kMargin}, kBackground);
    // Shifted by the margin, the same draw lands in the middle region, which lines up with the
    // frame pixel for pixel.
    draw(c.left + kMargin, c.top + kMargin);
    canvas_->End();
    gfx::EndRenderToTexture();
    const QImage whole = gfx::ReadTexture(large).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QSize(kFrame, kFrame));
    int differing = 0, pictured = 0;
    for (int y = 0; y < kFrame; ++y)
      for (int x = 0; x < kFrame; ++x) {
        differing += !Near(shown.pixel(x, y), whole.pixel(x + kMargin, y + kMargin), 1);
        // Setting full alpha compares the colour alone with grey 100.
        pictured += (shown.pixel(x, y) | 0xFF000000u) != qRgb(100, 100, 100);
      }
    EXPECT_EQ(differing, 0);
    // The case wholly off the frame ends at -60 + 48 = -12, left of the frame, so it must show
    // nothing there.
    if (c.left + side > 0) {
      EXPECT_GT(pictured, 100) << "the case draws nothing on the frame";
    } else {
      EXPECT_EQ(pictured, 0);
    }
  }
}

TEST_F(GfxTest, TexturesTakeTheirPixelsAtFirstUseAndTheirVersionFollowsEveryChange) {
  gfx::Texture target = gfx::CreateTexture(16, 16, gfx::TextureKind::RenderTarget);
  ASSERT_TRUE(target);
  const gfx::internal::TextureRecord* record = gfx::internal::FindTexture(target);
  ASSERT_NE(record, nullptr);
  // Made without pixels: it reads as transparent black and draws nothing.
  EXPECT_FALSE(record->storage);
  const QImage empty = gfx::ReadTexture(target);
  ASSERT_EQ(empty.size(), QSize(16, 16));
  EXPECT_EQ(empty.pixel(0, 0), 0u);
  EXPECT_EQ(empty.pixel(15, 15), 0u);
  const QImage shown = Frame([&] {
    canvas_->DrawTexturedQuad(target, gfx::RectQuad(0, 0, 16, 16), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendNormal);
  });
  EXPECT_EQ(shown.pixel(8, 8), qRgb(100, 100, 100));
  gfx::ClearTexture(target);
  // Clearing a texture that holds no pixels leaves it without storage.
  EXPECT_FALSE(record->storage);

  std::uint64_t version = gfx::TextureVersion(target);
  EXPECT_NE(version, 0u);
  // changed reports whether the version moved since its previous call and then remembers the new
  // version, so each check covers only the step just before it.
  const auto changed = [&] {
    const std::uint64_t now = gfx::TextureVersion(target);
    const bool differs = now != version;
    version = now;
    return differs;
  };
  // Drawn into: it gets its pixels and a new version.
  gfx::BeginRenderToTexture(target);
  canvas_->Begin();
  canvas_->FillRect({2, 2, 4, 4}, 0xFF00FF00);
  canvas_->End();
  gfx::EndRenderToTexture();
  EXPECT_TRUE(record->storage);
  EXPECT_TRUE(changed());
  EXPECT_EQ(gfx::ReadTexture(target).pixel(3, 3), qRgb(0, 255, 0));
  EXPECT_EQ(gfx::ReadTexture(target).pixel(12, 12), 0u);
  EXPECT_FALSE(changed()) << "reading changes nothing";
  gfx::ClearTexture(target);
  EXPECT_TRUE(changed());
  gfx::ClearTexture(target);
  EXPECT_FALSE(changed()) << "it held nothing to clear";
  const std::vector<std::uint32_t> blue(16 * 16, 0xFF0000FF);
  gfx::UpdateTexture(target, blue.data(), 16 * 4);
  EXPECT_TRUE(changed());
  gfx::ClearTexture(target, 0xFF808080);
  EXPECT_TRUE(changed());

  // A texture filled before it is drawn into, and one made from pixels.
  gfx::Texture plain = gfx::CreateTexture(4, 4);
  gfx::UpdateTexture(plain, blue.data(), 16);
  EXPECT_EQ(gfx::ReadTexture(plain).pixel(3, 3), qRgb(0, 0, 255));
  gfx::Texture filled = gfx::CreateTextureFromPixels(4, 4, blue.data(), 16);
  EXPECT_NE(gfx::TextureVersion(filled), 0u);
  // A texture made from pixels gets a version of its own, not the same as plain's.
  EXPECT_NE(gfx::TextureVersion(filled), gfx::TextureVersion(plain));
  gfx::DestroyTexture(filled);
  // A destroyed handle and a null handle both report version 0.
  EXPECT_EQ(gfx::TextureVersion(filled), 0u);
  EXPECT_EQ(gfx::TextureVersion(gfx::Texture{}), 0u);
}

TEST_F(GfxTest, CapturedDrawsAreKeptAndReplayToTheSamePixels) {
  // Alpha runs from 60 upward, 20 more per column, so every blend has a partly transparent source.
  gfx::Texture picture = MakeTexture(8, 8, [](int x, int y) { return qRgba(x * 30, y * 30, 200, 60 + x * 20); });
  gfx::Texture inner = gfx::CreateTexture(8, 8, gfx::TextureKind::RenderTarget);
  // Stretched, mirrored, clipped, filled and framed: a bit of every kind of draw.
  const auto draw = [&] {
    canvas_->DrawTexturedQuad(picture, gfx::RectQuad(1.5f, 2.25f, 13, 9), gfx::Canvas::WholeTexture(true),
                              gfx::kWhite4, gfx::kBlendNormal);
    canvas_->SetClip(gfx::RectF{4, 4, 20, 20});
    canvas_->DrawTexturedQuad(picture, gfx::RectQuad(10, 10, 8, 8), gfx::Canvas::WholeTexture(), gfx::kWhite4,
                              gfx::kBlendAdd);
    canvas_->SetClip(std::nullopt);
    canvas_->FillRect({20, 2, 6, 6}, 0x80FF0000);
    canvas_->FrameRect({0, 20, 12, 10}, 0xFF00FFFF, 2);
  };
  const auto capture = [&](gfx::Texture target) {
    gfx::BeginRenderToTexture(target);
    canvas_->Begin();
    // Between BeginCapture and EndCapture the draws are recorded as batches instead of reaching
    // the target.
    canvas_->BeginCapture();
    draw();
    // A texture rendered in between is drawn as ever.
    gfx::BeginRenderToTexture(inner);
    canvas_->FillRect({0, 0, 8, 8}, 0xFF00FF00);
    gfx::EndRenderToTexture();
    std::vector<gfx::Canvas::Batch> batches = canvas_->EndCapture();
    canvas_->End();
    gfx::EndRenderToTexture();
    return batches;
  };
  gfx::Texture target = gfx::CreateTexture(32, 32, gfx::TextureKind::RenderTarget);
  const std::vector<gfx::Canvas::Batch> batches = capture(target);
  EXPECT_FALSE(batches.empty());
  QImage nothing(32, 32, QImage::Format_ARGB32);
  nothing.fill(0);
  // The target stays all transparent, so none of the captured draws landed.
  EXPECT_EQ(gfx::ReadTexture(target), nothing) << "nothing was drawn";
  // inner's green shows that rendering to a texture in the middle of a capture still draws.
  EXPECT_EQ(gfx::ReadTexture(inner).pixel(4, 4), qRgb(0, 255, 0));

  // Replayed, the batches give what the drawing gives drawn straight.
  const auto render = [&](const std::function<void()>& drawing) {
    gfx::Texture t = gfx::CreateTexture(32, 32, gfx::TextureKind::RenderTarget);
    gfx::ClearTexture(t, 0xFF204060);
    gfx::BeginRenderToTexture(t);
    canvas_->Begin();
    drawing();
    canvas_->End();
    gfx::EndRenderToTexture();
    QImage image = gfx::ReadTexture(t);
    gfx::DestroyTexture(t);
    return image;
  };
  const QImage straight = render(draw);
  // Replaying the batches gives exactly what the straight drawing gives, and that drawing differs
  // from an empty one.
  EXPECT_EQ(render([&] { canvas_->Replay(batches); }), straight);
  EXPECT_NE(straight, render([] {}));

  // The same drawing gives equal batches; new pixels in a texture drawn make them differ.
  EXPECT_TRUE(capture(target) == batches);
  const std::vector<std::uint32_t> white(64, 0xFFFFFFFF);
  // Sixty-four white pixels, 8 per row at a 32-byte pitch, replace the picture's pixels, so a
  // fresh capture no longer equals the first.
  gfx::UpdateTexture(picture, white.data(), 32);
  EXPECT_FALSE(capture(target) == batches);
}

}  // namespace
