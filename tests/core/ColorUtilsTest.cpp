/*
 * Checks TColorFunc's pixel routines against fixed expected pixels. It covers HSV conversion, the
 * hue, saturation, value, contrast, negative, intensity and colorize effects on small texture
 * surfaces, the same effects on Qt images of several formats, and the nineteen-row dye table that
 * maps a row number to an effect and renders one preview per row into a grid sink. Texture effects
 * take a TRGB32Surface built over a vector, so results are read straight back from that vector. Qt
 * image results are read with QImage::pixel. Most cases also assert that alpha passes through
 * unchanged.
 */
#include "core/ColorUtils.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace {

// Builds a pixel from red, green, blue and alpha; aggregate initialisation follows field order, so
// blue comes first in the list.
TRGB32 Px(int r, int g, int b, int a = 255) {
  return TRGB32{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r),
                static_cast<std::uint8_t>(a)};
}

// Formats a pixel as (R,G,B,A) so a failed comparison prints readable channels; several tests
// compare these strings instead of the pixels to get that output.
std::string Show(const TRGB32& p) {
  return "(" + std::to_string(p.R) + "," + std::to_string(p.G) + "," + std::to_string(p.B) + "," + std::to_string(p.A) +
         ")";
}

// Applies an effect to a one-pixel texture buffer and returns the pixel.
TRGB32 Apply(TRGB32 pixel, const std::function<void(const TRGB32Surface&)>& effect) {
  // A 1-by-1 surface over a one-element vector: the effect writes into buffer[0], which is then
  // returned by value.
  std::vector<TRGB32> buffer{pixel};
  effect(TRGB32Surface::Of(buffer, 1, 1));
  return buffer[0];
}

// One expected HSV triple: H in degrees, S and V on the 0..99 scale the conversion uses, as the
// pure colours giving 99 show.
struct HsvCase {
  TRGB32 Pixel;
  int H, S, V;
};

// Primaries and secondaries land on multiples of 60 degrees; black, white and greys have hue 0 and
// saturation 0, and grey 128 maps to value 50.
TEST(ColorHsv, RgbToHsv) {
  const HsvCase cases[] = {
      {Px(255, 0, 0), 0, 99, 99},    {Px(0, 255, 0), 120, 99, 99},   {Px(0, 0, 255), 240, 99, 99},
      {Px(255, 255, 0), 60, 99, 99}, {Px(255, 0, 255), 300, 99, 99}, {Px(0, 0, 0), 0, 0, 0},
      {Px(255, 255, 255), 0, 0, 99}, {Px(128, 128, 128), 0, 0, 50},  {Px(255, 128, 128), 0, 49, 99},
  };
  for (const HsvCase& c : cases) {
    // Starting at -1 shows that the call writes each output rather than leaving it as it was.
    int h = -1, s = -1, v = -1;
    TColorFunc::RGB2HSV(c.Pixel, h, s, v);
    EXPECT_EQ(h, c.H) << Show(c.Pixel);
    EXPECT_EQ(s, c.S) << Show(c.Pixel);
    EXPECT_EQ(v, c.V) << Show(c.Pixel);
  }
}

TEST(ColorHsv, HsvToRgbLimitsItsInputsAndKeepsAlpha) {
  auto convert = [](int h, int s, int v) {
    // Alpha 42 in the starting pixel lets every result also show that HSV2RGB leaves alpha alone.
    TRGB32 p = Px(1, 2, 3, 42);
    TColorFunc::HSV2RGB(p, h, s, v);
    return p;
  };
  // Hue wraps around 360 both ways: 400 acts as 40 and -30 as 330.
  EXPECT_EQ(convert(400, 99, 99), convert(40, 99, 99));
  EXPECT_EQ(convert(-30, 99, 99), convert(330, 99, 99));
  // Saturation above 99 acts as 99, and a value below zero gives black.
  EXPECT_EQ(convert(120, 120, 99), convert(120, 99, 99));
  EXPECT_EQ(convert(120, 99, -5), Px(0, 0, 0, 42));
  // Zero saturation at full value is white; hue 240 at full saturation and value is pure blue.
  EXPECT_EQ(convert(0, 0, 99), Px(255, 255, 255, 42));
  EXPECT_EQ(convert(240, 99, 99), Px(0, 0, 255, 42));
}

// Pure white and black survive the HSV round trip exactly; other greys may move by up to two
// levels because S and V have only a hundred steps, but they stay grey.
TEST(ColorHsv, RoundTripQuantisesToHundredLevels) {
  EXPECT_EQ(Apply(Px(255, 255, 255, 9), [](auto& s) { TColorFunc::HSVvar(s, 0, 0, 0); }), Px(255, 255, 255, 9));
  EXPECT_EQ(Apply(Px(0, 0, 0, 9), [](auto& s) { TColorFunc::HSVvar(s, 0, 0, 0); }), Px(0, 0, 0, 9));
  for (int grey : {1, 17, 64, 128, 200, 254}) {
    const TRGB32 out = Apply(Px(grey, grey, grey), [](auto& s) { TColorFunc::HSVvar(s, 0, 0, 0); });
    EXPECT_EQ(out.R, out.G);
    EXPECT_EQ(out.G, out.B);
    EXPECT_LE(std::abs(out.R - grey), 2) << grey;
  }
}

// A named effect, the pixel it is applied to and the pixel that must result.
struct EffectCase {
  const char* Name;
  TRGB32 In;
  std::function<void(const TRGB32Surface&)> Effect;
  TRGB32 Out;
};

// Worked contrast example: with change 50 and midpoint -90 a selected channel becomes clamp(2 * c
// - 10, 0, 255), so red 100 gives 190, green 5 gives 0, and blue 133 gives 256, clamped to 255;
// unselected channels and alpha stay. Change -100 with midpoint 0 pulls channels toward 100, so 0
// becomes 80 and 200 becomes 120. IntensityRGBAll adds per-channel offsets and clamps, so 250 + 10
// gives 255 and 5 - 10 gives 0.
TEST(ColorEffects, KnownPixelsOnTexturePixels) {
  const EffectCase cases[] = {
      {"hue +30 on red", Px(255, 0, 0, 77), [](auto& s) { TColorFunc::HSVvar(s, 30, 0, 0); }, Px(255, 129, 0, 77)},
      {"hue +120 on red", Px(255, 0, 0, 77), [](auto& s) { TColorFunc::HSVvar(s, 120, 0, 0); }, Px(0, 255, 0, 77)},
      {"hue +180 on red", Px(255, 0, 0, 0), [](auto& s) { TColorFunc::HSVvar(s, 180, 0, 0); }, Px(0, 255, 255, 0)},
      {"hue +300 on green wraps", Px(0, 255, 0, 5), [](auto& s) { TColorFunc::HSVvar(s, 300, 0, 0); },
       Px(255, 255, 0, 5)},
      {"saturation +25", Px(255, 128, 128, 200), [](auto& s) { TColorFunc::HSVvar(s, 0, 25, 0); },
       Px(255, 64, 64, 200)},
      {"saturation -100 on red", Px(255, 0, 0, 1), [](auto& s) { TColorFunc::HSVvar(s, 0, -100, 0); },
       Px(255, 255, 255, 1)},
      {"saturation -100 on brown", Px(128, 64, 0, 1), [](auto& s) { TColorFunc::HSVvar(s, 0, -100, 0); },
       Px(129, 129, 129, 1)},
      {"value -99", Px(10, 200, 30, 3), [](auto& s) { TColorFunc::HSVvar(s, 0, 0, -99); }, Px(0, 0, 0, 3)},
      {"negative", Px(10, 20, 30, 77), [](auto& s) { TColorFunc::Negative(s); }, Px(245, 235, 225, 77)},
      {"contrast red", Px(100, 5, 133, 9), [](auto& s) { TColorFunc::Contrast3(s, 50, -90, true, false, false); },
       Px(190, 5, 133, 9)},
      {"contrast green", Px(100, 5, 133, 9), [](auto& s) { TColorFunc::Contrast3(s, 50, -90, false, true, false); },
       Px(100, 0, 133, 9)},
      {"contrast blue", Px(100, 5, 133, 9), [](auto& s) { TColorFunc::Contrast3(s, 50, -90, false, false, true); },
       Px(100, 5, 255, 9)},
      {"contrast red+green", Px(100, 5, 133, 9), [](auto& s) { TColorFunc::Contrast3(s, 50, -90, true, true, false); },
       Px(190, 0, 133, 9)},
      {"contrast red+blue", Px(100, 5, 133, 9), [](auto& s) { TColorFunc::Contrast3(s, 50, -90, true, false, true); },
       Px(190, 5, 255, 9)},
      {"contrast lowered", Px(0, 100, 200, 9), [](auto& s) { TColorFunc::Contrast3(s, -100, 0, true, true, true); },
       Px(80, 100, 120, 9)},
      {"contrast change 0", Px(0, 100, 200, 9), [](auto& s) { TColorFunc::Contrast3(s, 0, 0, true, true, true); },
       Px(0, 100, 200, 9)},
      {"intensity", Px(250, 5, 100, 60), [](auto& s) { TColorFunc::IntensityRGBAll(s, 10, -10, 0); },
       Px(255, 0, 100, 60)},
      {"colorize full", Px(255, 255, 255, 8), [](auto& s) { TColorFunc::Colorize(s, 0, 99, 1.0); }, Px(255, 0, 0, 8)},
      {"colorize half", Px(255, 255, 255, 8), [](auto& s) { TColorFunc::Colorize(s, 120, 99, 0.5); }, Px(0, 126, 0, 8)},
  };
  for (const EffectCase& c : cases) EXPECT_EQ(Show(Apply(c.In, c.Effect)), Show(c.Out)) << c.Name;
}

TEST(ColorEffects, ContrastTableOfTheDyeRows) {
  // Red and blue rise while green falls; only red is selected, so the loop checks the whole red
  // table against clamp(2i - 10) and confirms that green, blue and alpha keep their inputs.
  std::vector<TRGB32> ramp;
  for (int i = 0; i < 256; ++i) ramp.push_back(Px(i, 255 - i, i, i));
  TColorFunc::Contrast3(TRGB32Surface::Of(ramp, 256, 1), 50, -90, true, false, false);
  EXPECT_EQ(ramp[0].R, 0);
  EXPECT_EQ(ramp[5].R, 0);
  EXPECT_EQ(ramp[10].R, 10);
  EXPECT_EQ(ramp[100].R, 190);
  EXPECT_EQ(ramp[133].R, 255);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(ramp[i].R, std::clamp(2 * i - 10, 0, 255)) << i;
    EXPECT_EQ(ramp[i].G, 255 - i);
    EXPECT_EQ(ramp[i].B, i);
    EXPECT_EQ(ramp[i].A, i);
  }
}

TEST(ColorEffects, ContrastLimitsItsParameters) {
  // A 16-by-16 surface covers all 256 grey levels. Change is limited to -255..255 and midpoint to
  // -100..100, so 300/150 matches 255/100; the last check shows that 200 and 255 still give
  // different results.
  auto run = [](int change, int midpoint) {
    std::vector<TRGB32> ramp;
    for (int i = 0; i < 256; ++i) ramp.push_back(Px(i, i, i));
    TColorFunc::Contrast3(TRGB32Surface::Of(ramp, 16, 16), change, midpoint, true, true, true);
    return ramp;
  };
  EXPECT_EQ(run(300, 150), run(255, 100));
  EXPECT_EQ(run(-300, -150), run(-255, -100));
  EXPECT_NE(run(255, 100), run(200, 100));
}

TEST(ColorEffects, RowsKeepTheirPadding) {
  // Two rows of two pixels, each row three pixels apart: the third pixel of a row is padding.
  const TRGB32 pad = Px(1, 2, 3, 4);
  // With a 12-byte stride (three 4-byte pixels), each row's third pixel lies past the two-pixel
  // width, so Negative must step rows by the stride and leave buffer[2] and buffer[5] untouched.
  std::vector<TRGB32> buffer{Px(0, 0, 0), Px(10, 10, 10), pad, Px(20, 20, 20), Px(255, 255, 255), pad};
  const TRGB32Surface surface{buffer.data(), 2, 2, 3 * 4};
  TColorFunc::Negative(surface);
  EXPECT_EQ(buffer[0], Px(255, 255, 255));
  EXPECT_EQ(buffer[1], Px(245, 245, 245));
  EXPECT_EQ(buffer[3], Px(235, 235, 235));
  EXPECT_EQ(buffer[4], Px(0, 0, 0));
  EXPECT_EQ(buffer[2], pad);
  EXPECT_EQ(buffer[5], pad);
}

TEST(ColorEffects, SurfaceOfRejectsShortBuffers) {
  std::vector<TRGB32> buffer(5);
  // Of throws BrackenmoorError when the buffer is shorter than width times height (3 x 2 needs 6
  // pixels and only 5 exist) or when a size is negative; 5 x 1 fits exactly.
  EXPECT_THROW(TRGB32Surface::Of(buffer, 3, 2), BrackenmoorError);
  EXPECT_THROW(TRGB32Surface::Of(buffer, -1, 2), BrackenmoorError);
  EXPECT_NO_THROW(TRGB32Surface::Of(buffer, 5, 1));
  // An empty image is left alone.
  TColorFunc::Negative(TRGB32Surface::Of(buffer, 0, 0));
  EXPECT_EQ(buffer[0], TRGB32{});
}

// The results one dump effect and value must give on three pixels: saturated red, pale red and
// grey, each with its own alpha.
struct DumpCase {
  TColorEffect Effect;
  int Value;
  TRGB32 Red, Pale, Grey;
};

// ceContrast1 to ceContrast5 select red, green, blue, red+green and red+blue, each with the 50/-90
// curve, so grey 100 becomes 190 and pale 128 becomes 246 in the selected channels. ceLight at 50
// leaves all three pixels as they were.
TEST(ColorEffects, CanvasDumpEffects) {
  const TRGB32 red = Px(255, 0, 0, 77), pale = Px(255, 128, 128, 200), grey = Px(100, 100, 100, 0);
  const DumpCase cases[] = {
      {ceNone, 0, red, pale, grey},
      {ceLight, 50, red, pale, grey},
      // The dump's hue shift also raises the saturation by one level.
      {ceHue, 0, red, Px(255, 126, 126, 200), grey},
      {ceHue, 120, Px(0, 255, 0, 77), Px(126, 255, 126, 200), grey},
      {ceSaturation, -100, Px(255, 255, 255, 77), Px(255, 255, 255, 200), grey},
      {ceSaturation, 25, red, Px(255, 64, 64, 200), Px(100, 77, 77, 0)},
      {ceNegative, 0, Px(0, 255, 255, 77), Px(0, 127, 127, 200), Px(155, 155, 155, 0)},
      {ceContrast1, 0, red, pale, Px(190, 100, 100, 0)},
      {ceContrast2, 0, red, Px(255, 246, 128, 200), Px(100, 190, 100, 0)},
      {ceContrast3, 0, red, Px(255, 128, 246, 200), Px(100, 100, 190, 0)},
      {ceContrast4, 0, red, Px(255, 246, 128, 200), Px(190, 190, 100, 0)},
      {ceContrast5, 0, red, Px(255, 128, 246, 200), Px(190, 100, 190, 0)},
  };
  for (const DumpCase& c : cases) {
    std::vector<TRGB32> pixels{red, pale, grey};
    TColorFunc::ApplyColorEffect(TRGB32Surface::Of(pixels, 3, 1), c.Effect, c.Value);
    EXPECT_EQ(Show(pixels[0]), Show(c.Red)) << "effect " << c.Effect << " value " << c.Value;
    EXPECT_EQ(Show(pixels[1]), Show(c.Pale)) << "effect " << c.Effect << " value " << c.Value;
    EXPECT_EQ(Show(pixels[2]), Show(c.Grey)) << "effect " << c.Effect << " value " << c.Value;
  }
}

// ---- Desktop images --------------------------------------------------------------------------------

TEST(ColorImages, ThirtyTwoBitImagesKeepAlpha) {
  // Each step builds on the one before: hue 120 turns red green, contrast lifts the grey's blue to
  // 190, Negative turns the green pixel magenta, then green is raised by 10.
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 77));
  image.setPixel(1, 0, qRgba(100, 100, 100, 0));
  TColorFunc::HSVvar(image, 120, 0, 0);
  EXPECT_EQ(image.pixel(0, 0), qRgba(0, 255, 0, 77));
  TColorFunc::Contrast3(image, 50, -90, false, false, true);
  EXPECT_EQ(image.pixel(1, 0), qRgba(100, 100, 190, 0));
  TColorFunc::Negative(image);
  EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 255, 77));
  TColorFunc::IntensityRGBAll(image, 0, 10, 0);
  EXPECT_EQ(image.pixel(0, 0), qRgba(255, 10, 255, 77));
}

TEST(ColorImages, TwentyFourBitImagesUseTheirChannelOrder) {
  // RGB888 and BGR888 store the same colours in opposite byte order; identical expectations for
  // both show that each format's order is honoured.
  for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888}) {
    QImage image(1, 1, format);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    TColorFunc::HSVvar(image, 240, 0, 0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255)) << format;
    image.setPixel(0, 0, qRgb(100, 5, 133));
    TColorFunc::Contrast3(image, 50, -90, true, false, false);
    EXPECT_EQ(image.pixel(0, 0), qRgb(190, 5, 133)) << format;
  }
}

TEST(ColorImages, NegativeOnTwentyFourBitRowsStopsAtTheLastPixel) {
  // Three pixels of three bytes: nine bytes of a twelve-byte row; the last three are padding.
  QImage image(3, 2, QImage::Format_RGB888);
  // Qt pads each scanline to a multiple of 4 bytes, so the 9 bytes of pixels take a 12-byte line;
  // the assert guards the layout the checks rely on.
  ASSERT_EQ(image.bytesPerLine(), 12);
  for (int y = 0; y < 2; ++y) {
    std::uint8_t* row = image.scanLine(y);
    // Every byte gets a distinct value per row, so any write into the padding shows up.
    for (int i = 0; i < 12; ++i) row[i] = static_cast<std::uint8_t>(10 * y + i);
  }
  TColorFunc::Negative(image);
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row = image.constScanLine(y);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(row[i], 255 - (10 * y + i)) << y << ":" << i;
    for (int i = 9; i < 12; ++i) EXPECT_EQ(row[i], 10 * y + i) << y << ":" << i;
  }
}

TEST(ColorImages, OtherFormatsAreLeftAlone) {
  // Premultiplied ARGB is not among the handled formats, so every effect returns without changing
  // the image.
  QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
  image.fill(qRgba(40, 20, 10, 128));
  const QImage before = image.copy();
  TColorFunc::Negative(image);
  TColorFunc::HSVvar(image, 90, 10, 0);
  TColorFunc::Contrast3(image, 50, -90, true, true, true);
  EXPECT_EQ(image, before);
}

// ---- Dye table ----------------------------------------------------------------------------------

TEST(ColorDyeTable, RowsMapToEffects) {
  struct Expected {
    TColorEffect Effect;
    int Value;
  };
  // Row 0 is none, rows 1 to 10 step hue by 30, then come two saturation rows, five contrast rows
  // and the negative row.
  const Expected rows[DyeRowCount] = {
      {ceNone, 0},      {ceHue, 30},        {ceHue, 60},          {ceHue, 90},      {ceHue, 120},
      {ceHue, 150},     {ceHue, 180},       {ceHue, 210},         {ceHue, 240},     {ceHue, 270},
      {ceHue, 300},     {ceSaturation, 25}, {ceSaturation, -100}, {ceContrast1, 0}, {ceContrast2, 0},
      {ceContrast3, 0}, {ceContrast4, 0},   {ceContrast5, 0},     {ceNegative, 0},
  };
  for (unsigned r = 0; r < DyeRowCount; ++r) {
    const auto effect = DyeRowEffect(r);
    ASSERT_TRUE(effect.has_value()) << r;
    EXPECT_EQ(effect->Effect, rows[r].Effect) << r;
    EXPECT_EQ(effect->Value, rows[r].Value) << r;
  }
  // Rows past the table give an empty optional, not a default effect.
  EXPECT_FALSE(DyeRowEffect(19).has_value());
  EXPECT_FALSE(DyeRowEffect(1000).has_value());
}

// For rows 13 to 18, ApplyDyePreview on a QImage must match ApplyColorEffect on the same 64 pixels
// held as an 8-by-8 texture surface, channel for channel, alpha included.
TEST(ColorDyeTable, PreviewMatchesTheAppliedEffectForContrastAndNegativeRows) {
  std::vector<TRGB32> pixels;
  for (int i = 0; i < 64; ++i) pixels.push_back(Px(i * 4, 255 - i * 3, (i * 37) % 256, i));
  for (int row = 13; row <= 18; ++row) {
    QImage preview(8, 8, QImage::Format_ARGB32);
    for (int i = 0; i < 64; ++i) {
      const TRGB32& p = pixels[i];
      preview.setPixel(i % 8, i / 8, qRgba(p.R, p.G, p.B, p.A));
    }
    TColorFunc::ApplyDyePreview(preview, row);
    std::vector<TRGB32> applied = pixels;
    const auto effect = DyeRowEffect(static_cast<unsigned>(row));
    TColorFunc::ApplyColorEffect(TRGB32Surface::Of(applied, 8, 8), effect->Effect, effect->Value);
    for (int i = 0; i < 64; ++i) {
      const QRgb q = preview.pixel(i % 8, i / 8);
      EXPECT_EQ(Show(Px(qRed(q), qGreen(q), qBlue(q), qAlpha(q))), Show(applied[i])) << "row " << row << " #" << i;
    }
  }
}

// A TDyeGridSink that only records what SetGridColor sends it; -1 marks a height that was never
// set.
class RecordingGrid : public TDyeGridSink {
public:
  void SetDefaultRowHeight(int Height) override { DefaultRowHeight = Height; }
  void SetFixedRowHeight(int Height) override { FixedRowHeight = Height; }
  void SetRowImage(int Row, const QImage& Image) override { Rows.emplace_back(Row, Image); }

  int DefaultRowHeight = -1;
  int FixedRowHeight = -1;
  std::vector<std::pair<int, QImage>> Rows;
};

// SetGridColor gives each of the 19 rows its own dyed copy of the icon, in row order and at the
// icon's size, and leaves the icon unchanged; a 40-pixel-tall icon gets a default row height of
// 45.
TEST(ColorDyeTable, SetGridColorFillsNineteenRows) {
  QImage icon(4, 40, QImage::Format_ARGB32);
  icon.fill(qRgba(255, 0, 0, 90));
  const QImage original = icon.copy();
  RecordingGrid grid;
  TColorFunc::SetGridColor(icon, grid);
  EXPECT_EQ(grid.DefaultRowHeight, 45);
  EXPECT_EQ(grid.FixedRowHeight, 0);
  ASSERT_EQ(grid.Rows.size(), static_cast<std::size_t>(DyeRowCount));
  EXPECT_EQ(icon, original);

  // Red dyed by the rows: hue 120 at row 4 gives green, 180 at row 6 cyan, 240 at row 8 blue,
  // saturation -100 at row 12 white, contrast on red at row 13 keeps red, and negative at row 18
  // gives cyan.
  const std::pair<int, QRgb> expected[] = {
      {0, qRgba(255, 0, 0, 90)},    {4, qRgba(0, 255, 0, 90)},      {6, qRgba(0, 255, 255, 90)},
      {8, qRgba(0, 0, 255, 90)},    {12, qRgba(255, 255, 255, 90)}, {13, qRgba(255, 0, 0, 90)},
      {18, qRgba(0, 255, 255, 90)},
  };
  for (std::size_t i = 0; i < grid.Rows.size(); ++i) {
    EXPECT_EQ(grid.Rows[i].first, static_cast<int>(i));
    EXPECT_EQ(grid.Rows[i].second.size(), icon.size());
  }
  for (const auto& [row, colour] : expected) {
    const QImage& cell = grid.Rows[static_cast<std::size_t>(row)].second;
    EXPECT_EQ(cell.pixel(0, 0), colour) << row;
    EXPECT_EQ(cell.pixel(3, 39), colour) << row;
  }
}

TEST(ColorDyeTable, RowHeightFollowsThePicture) {
  // Pictures up to 179 rows get their height plus 5; 180 rows and taller get 180, so a 179-row
  // picture gets 184 while a 200-row one gets 180.
  const std::pair<int, int> cases[] = {{200, 180}, {180, 180}, {179, 184}, {40, 45}, {1, 6}};
  for (const auto& [height, rowHeight] : cases) {
    RecordingGrid grid;
    QImage picture(3, height, QImage::Format_RGB888);
    picture.fill(QColor(160, 160, 160));
    TColorFunc::SetGridColor(picture, grid);
    EXPECT_EQ(grid.DefaultRowHeight, rowHeight) << height;
    ASSERT_EQ(grid.Rows.size(), static_cast<std::size_t>(DyeRowCount));
    // Each row holds a 32-bit copy of the picture; a 24-bit grey picture is dyed like any other.
    EXPECT_EQ(grid.Rows[18].second.format(), QImage::Format_ARGB32);
    // Negative on grey 160 gives 95 in each channel, checked on the picture's last row.
    EXPECT_EQ(grid.Rows[18].second.pixel(1, height - 1), qRgb(255 - 160, 255 - 160, 255 - 160)) << height;
  }
}

}  // namespace
