#pragma once
// The pixel record of a canvas node: where an image's stored pixel block lies in the archive, its
// size and its pixel format. The parser creates it; decoding reads the block on demand.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ColorUtils.h"
#include "platform/gfx/Texture.h"

class TXQReader;
class TMemoryStream;

// A desktop bitmap of a canvas: the colour channels in Bitmap (QImage::Format_RGB32) and the alpha
// values in the separate AlphaChannel (QImage::Format_Alpha8), with the two text fields the
// desktop forms fill in.
struct TBmpEx {
  QImage Bitmap;
  QImage AlphaChannel;
  std::string ID;
  std::string Name;
};

class TPNGTolloCanvas {
public:
  TPNGTolloCanvas(std::int32_t Width, std::int32_t Height, std::int32_t DataLength, std::int64_t Offset,
                  std::int32_t Format, TXQReader* XQReader)
      : FHeight(Height), FWidth(Width), FDataLength(DataLength), FOffset(Offset), FFormat(Format), FXQReader(XQReader) {
  }
  virtual ~TPNGTolloCanvas() = default;
  TPNGTolloCanvas(const TPNGTolloCanvas&) = delete;
  TPNGTolloCanvas& operator=(const TPNGTolloCanvas&) = delete;

  std::int32_t Height() const { return FHeight; }
  std::int32_t Width() const { return FWidth; }
  // Length of the stored pixel block in bytes.
  std::int32_t DataLength() const { return FDataLength; }
  // Absolute archive offset of the stored pixel block.
  std::int64_t Offset() const { return FOffset; }
  // Pixel format code: the sum of the two stored format parts.
  std::int32_t Format() const { return FFormat; }
  // The archive's reader; not owned.
  TXQReader* XQReader() const { return FXQReader; }

  // --- Decoding ----------------------------------------------------------------------------------
  // Pictures are refused (no texture, no image) when a side is below 1 or beyond MaxSide, or when
  // they hold more than MaxPixels pixels.
  static constexpr std::int32_t MaxSide = 16384;
  static constexpr std::int64_t MaxPixels = std::int64_t{1} << 26;

  // The inflated pixel data, positioned at 0; none when the block cannot be read or inflated. The
  // block is tried as a zlib stream first and, on a zlib data error, once more after unscrambling
  // it; a data error of that second attempt throws BrackenmoorError. Inflating stops once the
  // output holds what the format needs (width x height x 4 bytes for a format not listed).
  std::unique_ptr<TMemoryStream> Decompress() const;
  // A new texture of Width x Height holding the picture with the colour effect applied; the caller
  // owns it. The null handle for an unlisted format, a refused size, pixel data shorter than the
  // format needs, or without a graphics device.
  gfx::Texture Dump(TColorEffect ColorEffect, int Value) const;
  // The pixels Dump puts into its texture, as QImage::Format_ARGB32 (straight alpha, rows of
  // exactly Width pixels); a null image where Dump gives no texture.
  QImage DumpPixels(TColorEffect ColorEffect, int Value) const;
  // Formats 1, 2, 1026 and 2050: the picture as QImage::Format_ARGB32 (straight alpha); otherwise
  // (and for bad data) a null image.
  QImage DumpBmp() const;
  // Formats 1 and 2: the picture with its alpha kept apart; otherwise (and for bad data) none.
  std::unique_ptr<TBmpEx> DumpBmpEx() const;
  // Formats 1, 2, 513, 517, 1026 and 2050: the picture as QImage::Format_RGBA8888 (8 bits per
  // channel, straight alpha); otherwise (and for bad data) a null image.
  QImage DumpPNG() const;

  // Bytes of inflated data the format needs (517: the bits of the bitmap form); none for a format
  // not listed or a refused size.
  std::optional<std::size_t> NeededBytes() const;

protected:
  std::int32_t FHeight;
  std::int32_t FWidth;
  std::int32_t FDataLength;
  std::int64_t FOffset;
  std::int32_t FFormat;
  TXQReader* FXQReader;
};
