#pragma once
// The pixel record of a canvas node: where an image's stored pixel block lies in the archive, its
// size and its pixel format. The parser creates it; decoding reads the block on demand.
#include <cstdint>

class TXQReader;

class TPNGTolloCanvas {
public:
  TPNGTolloCanvas(std::int32_t Width, std::int32_t Height, std::int32_t DataLength, std::int64_t Offset,
                  std::int32_t Format, TXQReader* XQReader)
      : FHeight(Height), FWidth(Width), FDataLength(DataLength), FOffset(Offset), FFormat(Format),
        FXQReader(XQReader) {}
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

protected:
  std::int32_t FHeight;
  std::int32_t FWidth;
  std::int32_t FDataLength;
  std::int64_t FOffset;
  std::int32_t FFormat;
  TXQReader* FXQReader;
};
