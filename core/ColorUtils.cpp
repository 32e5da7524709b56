/*
 * Applies pixel colour effects, namely hue, saturation and value shifts, negative, per-channel
 * contrast, intensity and colorize, to both the engine's TRGB32 surfaces and Qt images. Each
 * public TColorFunc entry turns its image into a PixelView holding the base pointer, size, row
 * pitch and the byte offsets of red, green and blue. It then hands that view to one shared
 * routine, which rewrites the three colour bytes of every pixel in place, so alpha bytes stay
 * untouched. An empty surface or image, or an unsupported Qt format, gives a view with null Bits,
 * and every routine then does nothing.
 */
#include "core/ColorUtils.h"

#include <QImage>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Error.h"

namespace {

// Pixel memory with the byte positions of red, green and blue inside one pixel.
struct PixelView {
  // These defaults are the layout a surface view keeps: 4 bytes per pixel, red at byte 2, green at
  // 1 and blue at 0.
  std::uint8_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  std::int64_t Pitch = 0;
  int BytesPerPixel = 4;
  int RedAt = 2;
  int GreenAt = 1;
  int BlueAt = 0;
};

PixelView ViewOf(const TRGB32Surface& S) {
  PixelView v;
  // A null or empty surface yields the default view with null Bits, which ForEachPixel skips.
  if (S.Bits == nullptr || S.Width <= 0 || S.Height <= 0) return v;
  v.Bits = reinterpret_cast<std::uint8_t*>(S.Bits);
  v.Width = S.Width;
  v.Height = S.Height;
  v.Pitch = S.Pitch;
  return v;
}

// 24- and 32-bit images with straight (or no) alpha; any other format is left alone.
PixelView ViewOf(QImage& Image) {
  PixelView v;
  switch (Image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
      // Stored as 32-bit 0xAARRGGBB words.
      v.BytesPerPixel = 4;
      // Qt stores these formats as native-endian 32-bit words. Little-endian memory therefore
      // holds B, G, R, A, and big-endian memory holds A, R, G, B.
      if constexpr (std::endian::native == std::endian::little) {
        v.BlueAt = 0, v.GreenAt = 1, v.RedAt = 2;
      } else {
        v.BlueAt = 3, v.GreenAt = 2, v.RedAt = 1;
      }
      break;
    case QImage::Format_RGB888: v.BytesPerPixel = 3, v.RedAt = 0, v.GreenAt = 1, v.BlueAt = 2; break;
    case QImage::Format_BGR888: v.BytesPerPixel = 3, v.BlueAt = 0, v.GreenAt = 1, v.RedAt = 2; break;
    default: return {};
  }
  // Zero-size images also yield the empty view.
  if (Image.width() <= 0 || Image.height() <= 0) return {};
  v.Bits = Image.bits();
  v.Width = Image.width();
  v.Height = Image.height();
  v.Pitch = Image.bytesPerLine();
  return v;
}

// Calls F(red, green, blue) with references into every pixel, row by row.
template <class F>
void ForEachPixel(const PixelView& v, F&& f) {
  if (v.Bits == nullptr) return;
  for (int y = 0; y < v.Height; ++y) {
    // Rows start at multiples of the pitch, not of Width times BytesPerPixel. Qt pads lines, so a
    // 5-pixel RGB888 row uses 15 bytes but has a pitch of 16.
    std::uint8_t* p = v.Bits + static_cast<std::int64_t>(y) * v.Pitch;
    for (int x = 0; x < v.Width; ++x, p += v.BytesPerPixel) f(p[v.RedAt], p[v.GreenAt], p[v.BlueAt]);
  }
}

int RoundToInt(double d) { return static_cast<int>(std::nearbyint(d)); }

// Works on a 0..99 scale for value and saturation and 0..359 degrees for hue. For example,
// 255,128,0 scales to 99,50,0; v is 99, d is 99 and s is 99; red is largest, so h = 50*60/99 = 30.
void RgbToHsv(int R, int G, int B, int& h, int& s, int& v) {
  const int r = RoundToInt(R / 255.0 * 99.0);
  const int g = RoundToInt(G / 255.0 * 99.0);
  const int b = RoundToInt(B / 255.0 * 99.0);
  v = std::max({r, g, b});
  const int d = v - std::min({r, g, b});
  s = v == 0 ? 0 : d * 99 / v;
  if (s == 0) {
    h = 0;
    return;
  }
  if (r == v)
    h = (g - b) * 60 / d;
  else if (g == v)
    h = (b - r) * 60 / d + 120;
  else
    h = (r - g) * 60 / d + 240;
  // Integer division truncates toward zero, so a blue-over-green pixel in the red sector can go
  // negative. For example, (g-b) = -10 with d = 99 gives -6, which becomes 354.
  if (h < 0) h += 360;
}

void HsvToRgb(int H, int S, int V, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
  // Callers stay within -360..719, where one step of 360 is enough; the remainder keeps any other
  // hue inside the six sectors as well.
  H %= 360;
  if (H < 0) H += 360;
  S = std::clamp(S, 0, 99);
  V = std::clamp(V, 0, 99);
  // With zero saturation the pixel is a grey at V, and hue plays no part.
  int r = V, g = V, b = V;
  if (S != 0) {
    const int f = H % 60;
    const int p = V - S * V / 99;
    // 5940 is 99 times 60, dividing out both the saturation scale and the sector width in one
    // step.
    const int q = V - S * V * f / 5940;
    const int t = V - S * V * (60 - f) / 5940;
    // Continuing the example, H 30, S 99 and V 99 give f 30, p 0 and q = t = 50. Sector 0 then
    // yields 99,50,0, which scales back to 255,129,0.
    switch (H / 60) {
      case 0: r = V, g = t, b = p; break;
      case 1: r = q, g = V, b = p; break;
      case 2: r = p, g = V, b = t; break;
      case 3: r = p, g = q, b = V; break;
      case 4: r = t, g = p, b = V; break;
      default: r = V, g = p, b = q; break;
    }
  }
  red = static_cast<std::uint8_t>(RoundToInt(r / 99.0 * 255.0));
  green = static_cast<std::uint8_t>(RoundToInt(g / 99.0 * 255.0));
  blue = static_cast<std::uint8_t>(RoundToInt(b / 99.0 * 255.0));
}

void HsvVar(const PixelView& view, int oHue, int oSat, int oVal) {
  ForEachPixel(view, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    int h, s, v;
    RgbToHsv(r, g, b, h, s, v);
    // HsvToRgb wraps the shifted hue and clamps saturation and value to 0..99. A saturation offset
    // of -100 therefore always ends in grey.
    HsvToRgb(h + oHue, s + oSat, v + oVal, r, g, b);
  });
}

void NegativeOf(const PixelView& view) {
  ForEachPixel(view, [](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = static_cast<std::uint8_t>(255 - r);
    g = static_cast<std::uint8_t>(255 - g);
    b = static_cast<std::uint8_t>(255 - b);
  });
}

void ContrastOf(const PixelView& view, int Change, int Midpoint, bool DoRed, bool DoGreen, bool DoBlue) {
  if (Change == 0) return;
  Change = std::clamp(Change, -255, 255);
  Midpoint = std::clamp(Midpoint, -100, 100);
  // The pivot lies on a 0..200 scale: midpoint 0 pivots the channel at 100.
  const int c = Midpoint + 100;
  // A positive change steepens the slope, so 50 gives k = 2. A negative change flattens it: -100
  // gives 1/5, and -1 gives about 0.96.
  const double k = Change > 0 ? 1.0 + Change / 50.0 : 1.0 / (5.0 - (Change + 100) / 25.0);
  std::array<std::uint8_t, 256> table{};
  // The curve is computed once for all 256 inputs, so each pixel costs three lookups. With c = 100
  // and k = 2, input 150 maps to 200, 200 maps to 300 and clamps to 255, and 40 maps to -20 and
  // clamps to 0.
  for (int i = 0; i < 256; ++i) table[i] = TColorFunc::blimit(static_cast<int>(std::trunc((i - c) * k + c)));
  ForEachPixel(view, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    if (DoRed) r = table[r];
    if (DoGreen) g = table[g];
    if (DoBlue) b = table[b];
  });
}

void IntensityOf(const PixelView& view, int dr, int dg, int db) {
  ForEachPixel(view, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    r = TColorFunc::blimit(r + dr);
    g = TColorFunc::blimit(g + dg);
    b = TColorFunc::blimit(b + db);
  });
}

void ColorizeOf(const PixelView& view, int Hue, int saturation, double luminosity) {
  ForEachPixel(view, [&](std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    // The weights sum to 100 and the shift divides by 256, so white gives 25500 >> 8 = 99, the top
    // of the value scale.
    const int brightness = (21 * r + 71 * g + 8 * b) >> 8;
    // A luminosity above 1 can push v past 99; HsvToRgb clamps it back.
    const int v = static_cast<int>(std::trunc(luminosity * brightness));
    HsvToRgb(Hue, saturation, v, r, g, b);
  });
}

// Contrast rows use the fixed DyeContrastChange and DyeContrastMidpoint; only the channel flags
// come from the row.
void ApplyDyeRow(const PixelView& view, const TDyeRow& row) {
  switch (row.Preview) {
    case TDyePreviewKind::HSV: HsvVar(view, row.HueOffset, row.SaturationOffset, row.ValueOffset); break;
    case TDyePreviewKind::Contrast:
      ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, row.DoRed, row.DoGreen, row.DoBlue);
      break;
    case TDyePreviewKind::Negative: NegativeOf(view); break;
  }
}

// The row's effect value repeats the hue or saturation offset it previews, and DyeRowEffect hands
// it on with the effect.
constexpr TDyeRow HsvRow(int hue, int sat, TColorEffect effect, int value) {
  return {TDyePreviewKind::HSV, hue, sat, 0, false, false, false, effect, value};
}

constexpr TDyeRow ContrastRow(bool red, bool green, bool blue, TColorEffect effect) {
  return {TDyePreviewKind::Contrast, 0, 0, 0, red, green, blue, effect, 0};
}

// The 19 rows run as follows: row 0 leaves colours alone; rows 1 to 10 turn the hue in 30-degree
// steps; rows 11 and 12 raise saturation by 25 or remove it; rows 13 to 17 raise contrast on one
// or two channels; row 18 inverts.
constexpr std::array<TDyeRow, DyeRowCount> DyeTable = {
    HsvRow(0, 0, ceNone, 0),
    HsvRow(30, 0, ceHue, 30),
    HsvRow(60, 0, ceHue, 60),
    HsvRow(90, 0, ceHue, 90),
    HsvRow(120, 0, ceHue, 120),
    HsvRow(150, 0, ceHue, 150),
    HsvRow(180, 0, ceHue, 180),
    HsvRow(210, 0, ceHue, 210),
    HsvRow(240, 0, ceHue, 240),
    HsvRow(270, 0, ceHue, 270),
    HsvRow(300, 0, ceHue, 300),
    HsvRow(0, 25, ceSaturation, 25),
    HsvRow(0, -100, ceSaturation, -100),
    ContrastRow(true, false, false, ceContrast1),
    ContrastRow(false, true, false, ceContrast2),
    ContrastRow(false, false, true, ceContrast3),
    ContrastRow(true, true, false, ceContrast4),
    ContrastRow(true, false, true, ceContrast5),
    TDyeRow{TDyePreviewKind::Negative, 0, 0, 0, false, false, false, ceNegative, 0},
};

}  // namespace

TRGB32Surface TRGB32Surface::Of(std::span<TRGB32> Pixels, std::int32_t Width, std::int32_t Height) {
  // The product is taken in 64 bits, so 70000 by 70000 cannot overflow before the comparison.
  // Negative sizes or a too-short span throw.
  if (Width < 0 || Height < 0 || static_cast<std::uint64_t>(Width) * static_cast<std::uint64_t>(Height) > Pixels.size())
    throw BrackenmoorError("pixel buffer smaller than the image");
  // Rows are packed with no padding: the pitch is Width times 4 bytes.
  return {Pixels.data(), Width, Height, static_cast<std::int64_t>(Width) * 4};
}

void TColorFunc::HSVvar(const TRGB32Surface& Image, int oHue, int oSat, int oVal) {
  HsvVar(ViewOf(Image), oHue, oSat, oVal);
}
void TColorFunc::HSVvar(QImage& Image, int oHue, int oSat, int oVal) { HsvVar(ViewOf(Image), oHue, oSat, oVal); }

void TColorFunc::Negative(const TRGB32Surface& Image) { NegativeOf(ViewOf(Image)); }
void TColorFunc::Negative(QImage& Image) { NegativeOf(ViewOf(Image)); }

void TColorFunc::Contrast3(const TRGB32Surface& Image, int Change, int Midpoint, bool DoRed, bool DoGreen,
                           bool DoBlue) {
  ContrastOf(ViewOf(Image), Change, Midpoint, DoRed, DoGreen, DoBlue);
}
void TColorFunc::Contrast3(QImage& Image, int Change, int Midpoint, bool DoRed, bool DoGreen, bool DoBlue) {
  ContrastOf(ViewOf(Image), Change, Midpoint, DoRed, DoGreen, DoBlue);
}

void TColorFunc::IntensityRGBAll(const TRGB32Surface& Image, int r, int g, int b) {
  IntensityOf(ViewOf(Image), r, g, b);
}
void TColorFunc::IntensityRGBAll(QImage& Image, int r, int g, int b) { IntensityOf(ViewOf(Image), r, g, b); }

void TColorFunc::Colorize(const TRGB32Surface& Image, int Hue, int saturation, double luminosity) {
  ColorizeOf(ViewOf(Image), Hue, saturation, luminosity);
}
void TColorFunc::Colorize(QImage& Image, int Hue, int saturation, double luminosity) {
  ColorizeOf(ViewOf(Image), Hue, saturation, luminosity);
}

void TColorFunc::RGB2HSV(const TRGB32& RGB, int& h, int& s, int& v) { RgbToHsv(RGB.R, RGB.G, RGB.B, h, s, v); }

void TColorFunc::HSV2RGB(TRGB32& px, int H, int S, int v) { HsvToRgb(H, S, v, px.R, px.G, px.B); }

// Clamps to the byte range: 300 becomes 255 and -20 becomes 0.
std::uint8_t TColorFunc::blimit(int vv) { return static_cast<std::uint8_t>(std::clamp(vv, 0, 255)); }

void TColorFunc::ApplyColorEffect(const TRGB32Surface& Image, TColorEffect ColorEffect, int Value) {
  const PixelView view = ViewOf(Image);
  switch (ColorEffect) {
    case ceHue: HsvVar(view, Value, 1, 0); break;
    case ceSaturation: HsvVar(view, 0, Value, 0); break;
    case ceNegative: NegativeOf(view); break;
    case ceContrast1: ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, true, false, false); break;
    case ceContrast2: ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, false, true, false); break;
    case ceContrast3: ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, false, false, true); break;
    case ceContrast4: ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, true, true, false); break;
    case ceContrast5: ContrastOf(view, DyeContrastChange, DyeContrastMidpoint, true, false, true); break;
    case ceNone:
    // ceNone and ceLight leave the pixels unchanged.
    case ceLight: break;
  }
}

void TColorFunc::ApplyDyePreview(QImage& Image, int Row) {
  // Rows outside the table do nothing.
  if (Row < 0 || Row >= DyeRowCount) return;
  ApplyDyeRow(ViewOf(Image), DyeTable[static_cast<std::size_t>(Row)]);
}

void TColorFunc::SetGridColor(const QImage& Bmp, TDyeGridSink& Grid) {
  // The row height is the image height plus 5, capped at 180: a 100-pixel image gives 105, and a
  // 200-pixel image gives 180.
  Grid.SetDefaultRowHeight(Bmp.height() < 180 ? Bmp.height() + 5 : 180);
  Grid.SetFixedRowHeight(0);
  for (int row = 0; row < DyeRowCount; ++row) {
    // Each row gets a fresh copy of the source, so effects never pile up across rows. ARGB32 is a
    // format ViewOf accepts, so sources in any format receive the effect.
    QImage cell = Bmp.convertToFormat(QImage::Format_ARGB32);
    ApplyDyePreview(cell, row);
    Grid.SetRowImage(row, cell);
  }
}

const std::array<TDyeRow, DyeRowCount>& DyeRows() { return DyeTable; }

std::optional<TDyeEffect> DyeRowEffect(unsigned Row) {
  // Rows at or past DyeRowCount return no effect.
  if (Row >= static_cast<unsigned>(DyeRowCount)) return std::nullopt;
  const TDyeRow& row = DyeTable[Row];
  return TDyeEffect{row.Effect, row.Value};
}
