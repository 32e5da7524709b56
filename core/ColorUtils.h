#pragma once
// Colour effects for dyed pictures: hue and saturation shifts through a 100-level HSV model, a
// per-channel contrast table, inversion and brightness offsets. Each effect works on decoded
// 32-bit texture pixels (before upload) and on 24- and 32-bit desktop images; every effect changes
// red, green and blue only and keeps alpha. Also holds the 19-row dye table of the picker forms.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/PXT_TypesEx.h"

class QImage;

enum TColorEffect : int {
  ceNone,
  ceHue,
  ceSaturation,
  ceLight,
  ceNegative,
  ceContrast1,
  ceContrast2,
  ceContrast3,
  ceContrast4,
  ceContrast5,
};

// Decoded texture pixels: Height rows of Width pixels, rows Pitch bytes apart.
struct TRGB32Surface {
  TRGB32* Bits = nullptr;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int64_t Pitch = 0;

  // A tightly packed buffer of Width x Height pixels; throws BrackenmoorError when the buffer is
  // smaller than that or a size is negative.
  static TRGB32Surface Of(std::span<TRGB32> Pixels, std::int32_t Width, std::int32_t Height);
};

// ---- Dye table -----------------------------------------------------------------------------------

// How a dye row previews its colour on a picture.
enum class TDyePreviewKind { HSV, Contrast, Negative };

struct TDyeRow {
  TDyePreviewKind Preview;
  int HueOffset;         // HSV preview
  int SaturationOffset;  // HSV preview
  int ValueOffset;       // HSV preview
  bool DoRed;            // contrast preview
  bool DoGreen;          // contrast preview
  bool DoBlue;           // contrast preview
  TColorEffect Effect;   // what choosing the row applies to the object
  int Value;
};

constexpr int DyeRowCount = 19;
constexpr int DyeContrastChange = 50;
constexpr int DyeContrastMidpoint = -90;

// Row 0: the plain round trip through HSV; 1-10: hue + 30 x row; 11: saturation + 25;
// 12: saturation - 100; 13-17: contrast on red, green, blue, red and green, red and blue; 18: negative.
const std::array<TDyeRow, DyeRowCount>& DyeRows();

// The effect and value that choosing a dye row applies; rows above 18 give nothing.
struct TDyeEffect {
  TColorEffect Effect;
  int Value;
};
std::optional<TDyeEffect> DyeRowEffect(unsigned Row);

// The receiver of the dye table: the picker forms' grid, or anything that takes rows of pictures.
class TDyeGridSink {
public:
  virtual ~TDyeGridSink() = default;
  virtual void SetDefaultRowHeight(int Height) = 0;
  virtual void SetFixedRowHeight(int Height) = 0;
  // Row 0..18 receives its own dyed copy of the picture (shown centred, not transparent).
  virtual void SetRowImage(int Row, const QImage& Image) = 0;
};

class TColorFunc {
public:
  // Per pixel: RGB to HSV, add the offsets, back to RGB.
  static void HSVvar(const TRGB32Surface& Image, int oHue, int oSat, int oVal);
  static void HSVvar(QImage& Image, int oHue, int oSat, int oVal);

  // Per pixel: blue, green and red become 255 minus themselves.
  static void Negative(const TRGB32Surface& Image);
  static void Negative(QImage& Image);

  // The chosen channels through a contrast table; Change 0 leaves the image as it is.
  static void Contrast3(const TRGB32Surface& Image, int Change, int Midpoint, bool DoRed, bool DoGreen, bool DoBlue);
  static void Contrast3(QImage& Image, int Change, int Midpoint, bool DoRed, bool DoGreen, bool DoBlue);

  // Per pixel: each channel plus its offset, limited to 0..255.
  static void IntensityRGBAll(const TRGB32Surface& Image, int r, int g, int b);
  static void IntensityRGBAll(QImage& Image, int r, int g, int b);

  // Per pixel: the given hue and saturation with a value taken from the pixel's weighted brightness.
  static void Colorize(const TRGB32Surface& Image, int Hue, int saturation, double luminosity);
  static void Colorize(QImage& Image, int Hue, int saturation, double luminosity);

  // Hue 0..359 degrees, saturation and value 0..99.
  static void RGB2HSV(const TRGB32& RGB, int& h, int& s, int& v);
  // Writes red, green and blue of px; alpha is not touched.
  static void HSV2RGB(TRGB32& px, int H, int S, int v);

  static std::uint8_t blimit(int vv);

  // The colour effect of a canvas dump applied to decoded texture pixels (ceNone and ceLight change
  // nothing; ceHue also raises the saturation by 1).
  static void ApplyColorEffect(const TRGB32Surface& Image, TColorEffect ColorEffect, int Value);

  // Applies the preview of dye row Row (0..18) to a desktop image; other rows change nothing.
  static void ApplyDyePreview(QImage& Image, int Row);

  // Fills the dye table from a picture: row height = picture height + 5, at most 180; fixed-row
  // height 0; rows 0 to 18 each get a 32-bit copy of the picture with the row's preview applied.
  static void SetGridColor(const QImage& Bmp, TDyeGridSink& Grid);
};
