#pragma once
// Reading game archives: little-endian primitives, the format's compressed numbers, plain and masked
// strings, over a file stream with an optional in-memory read window, or over bytes held in memory.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/KeyHandler.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  virtual ~TStream() = default;
  // Reads up to Count bytes; returns how many were read (fewer only at the end of the data).
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Moves the position and returns the new one (clamped at 0).
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t Size() const = 0;
  std::int64_t Position() const { return FPos; }
  // The Count bytes at the position when the stream holds them in memory, the position moved past
  // them; none (and nothing moved) otherwise. The bytes stay valid until the next call on the stream.
  const std::uint8_t* ReadInPlace(std::int64_t Count) {
    if (!FView || FPos < FViewStart || Count < 0 || Count > FViewEnd - FPos) return nullptr;
    const std::uint8_t* bytes = FView + (FPos - FViewStart);
    FPos += Count;
    return bytes;
  }

protected:
  // Bytes [Start, Start + Size) of the stream are in memory at Bytes (null: none).
  void SetView(const std::uint8_t* Bytes, std::int64_t Start, std::int64_t Size) {
    FView = Bytes;
    FViewStart = Start;
    FViewEnd = Bytes ? Start + Size : Start;
  }

  std::int64_t FPos = 0;

private:
  const std::uint8_t* FView = nullptr;
  std::int64_t FViewStart = 0;
  std::int64_t FViewEnd = 0;
};

class TMemoryStream : public TStream {
public:
  explicit TMemoryStream(std::vector<std::uint8_t> Data) : FData(std::move(Data)) {
    SetView(FData.data(), 0, static_cast<std::int64_t>(FData.size()));
  }
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(FData.size()); }

private:
  std::vector<std::uint8_t> FData;
};

// A read-only file opened for shared reading, buffered so that the many small reads of a directory
// walk cost few system calls.
class TFileStream : public TStream {
public:
  explicit TFileStream(const std::string& FileName);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() const override { return FSize; }

protected:
  // Takes over the open file of Other, which is left without one.
  explicit TFileStream(TFileStream&& Other) noexcept;
  // Reads straight from the file at Offset, bypassing the buffer.
  std::int64_t ReadAt(std::int64_t Offset, void* Buffer, std::int64_t Count);

private:
  int FHandle = -1;
  std::int64_t FSize = 0;
  std::vector<std::uint8_t> FBuffer;
  std::int64_t FBufferStart = 0;
  std::int64_t FBufferLength = 0;
};

// A file stream with one read window: while the window exists, reads that lie inside it are served
// from memory without touching the file.
class TCacheFileStream : public TFileStream {
public:
  explicit TCacheFileStream(TFileStream&& File) : TFileStream(std::move(File)) {}
  void LoadCache(std::int64_t Offset, std::int64_t Size);
  void ClearCache();
  bool HasCache() const { return FCacheStart >= 0; }
  std::int64_t Read(void* Buffer, std::int64_t Count) override;

private:
  std::vector<std::uint8_t> FCache;
  std::int64_t FCacheStart = -1;
  std::int64_t FCacheSize = 0;
};

class TXQReader {
public:
  // LoadFully: the whole file is read into memory; otherwise it is read on demand.
  TXQReader(const std::string& AFileName, bool LoadFully);
  // A reader over bytes already in memory (named AFileName for messages).
  TXQReader(const std::string& AFileName, std::vector<std::uint8_t> Bytes);

  const std::string& FileName() const { return FFileName; }
  TStream& Stream() { return *FXQ; }
  const TKeyStream& Key() const { return FKey; }
  std::int64_t Position() { return FXQ->Position(); }
  std::int64_t Size() const { return FXQ->Size(); }

  // Makes the bytes [Offset, Offset + Size) a read window (file-backed readers only).
  void LoadCache(std::int64_t Offset, std::int64_t Size);
  void ClearCache();
  void Seek(std::int64_t Offset, TSeekOrigin Origin = TSeekOrigin::soBeginning);

  std::uint8_t ReadByte();
  std::int8_t ReadInt8();
  std::int16_t ReadShort();
  std::int32_t ReadInt();
  std::uint64_t ReadUInt64();
  float ReadFloat();
  double ReadDouble();
  char ReadChar();
  std::int32_t ReadValue();
  std::int64_t ReadValue64();
  float ReadFloatValue();
  // Length bytes (0: up to the end), zero bytes dropped, each other byte one character.
  std::string ReadString(std::int32_t Length);
  // Bytes up to and including the first zero byte; the result ends with the character of code 0.
  std::string ReadNullTerminatedString();
  std::string ReadDecodedString();
  std::string ReadDecodedStringAtOffsetAndReset(std::int64_t Offset);
  // Exactly Count bytes, or an error.
  void ReadBytes(void* Buffer, std::int64_t Count);
  std::vector<std::uint8_t> ReadBytes(std::int64_t Count);

private:
  void EnsureKey();
  void CheckLength(std::int64_t Count);

  std::string FFileName;
  std::unique_ptr<TStream> FXQ;
  TKeyStream FKey;
  // Out-of-line strings already read, by offset; names are shared by many directory entries.
  std::unordered_map<std::int64_t, std::string> FStringsAtOffset;
};

// Text conversions of the masked strings, to UTF-8.
std::string Windows1252ToUtf8(const std::uint8_t* Bytes, std::size_t Count);
std::string Utf16ToUtf8(const std::uint16_t* Units, std::size_t Count);
