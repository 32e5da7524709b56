#pragma once
// The sound record of a sound node: where a sound's bytes lie in the archive.
#include <cstdint>
#include <memory>

class TXQReader;
class TMemoryStream;

class TMP3TolloSound {
public:
  // The offset is 64-bit so that sounds beyond 2 GiB into an archive keep their place.
  TMP3TolloSound(std::int32_t DataLength, std::int64_t Offset, TXQReader* XQReader)
      : FDataLength(DataLength), FOffset(Offset), FXQReader(XQReader) {}
  virtual ~TMP3TolloSound() = default;
  TMP3TolloSound(const TMP3TolloSound&) = delete;
  TMP3TolloSound& operator=(const TMP3TolloSound&) = delete;

  // The sound's bytes are the DataLength bytes starting at Offset.
  std::int32_t DataLength() const { return FDataLength; }
  std::int64_t Offset() const { return FOffset; }
  // The archive's reader; not owned.
  TXQReader* XQReader() const { return FXQReader; }

  // A copy of the sound's bytes, positioned at 0, owned by the caller. Without a reader it fails
  // with "XQReader instance isn't active anymore"; bytes beyond the archive fail with the reader's
  // error.
  std::unique_ptr<TMemoryStream> Dump() const;

protected:
  std::int32_t FDataLength;
  std::int64_t FOffset;
  TXQReader* FXQReader;
};
