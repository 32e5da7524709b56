/*
 * Reads archive data through a TStream: TMemoryStream over bytes held in memory, TFileStream
 * reading a regular file by pread through a 64 KiB buffer, and TCacheFileStream, which adds one
 * preloaded window. Each stream publishes the bytes it holds in memory with SetView, so
 * ReadInPlace can hand them out without copying; TXQReader tries ReadInPlace first and falls back
 * to Read. The first LoadCache call turns a file-backed reader's stream into a cached one,
 * carrying over the open file and the position. On top of the stream, TXQReader decodes
 * little-endian primitives, the compressed numbers, and masked strings, and it keeps the strings
 * read at an offset, keyed by that offset.
 */
#include "core/XQReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/CodePage.h"
#include "core/Tools.h"
#include "platform/Error.h"

namespace {

// Reads of at least this many remaining bytes bypass the buffer; smaller reads refill it with this
// many bytes.
constexpr std::int64_t FileBufferSize = 64 * 1024;

// Only the lower end is clamped: a target past the end is kept, and Read then returns 0. Base 10,
// Offset -25 gives 0.
std::int64_t ClampedTarget(std::int64_t Base, std::int64_t Offset) {
  const std::int64_t target = Base + Offset;
  return target < 0 ? 0 : target;
}

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the five unassigned bytes keep their value.
constexpr std::uint16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte is passed to AppendUtf8 as a code point of the same value.
std::string Latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) AppendUtf8(out, c);
  return out;
}

}  // namespace

// Bytes below 0x80 are copied, 0x80 to 0x9F go through Cp1252High (0x85 takes entry 5), and 0xA0
// and above keep their value as the code point.
std::string Windows1252ToUtf8(const std::uint8_t* Bytes, std::size_t Count) {
  std::string out;
  out.reserve(Count);
  for (std::size_t i = 0; i < Count; ++i) {
    const std::uint8_t b = Bytes[i];
    if (b < 0x80)
      out.push_back(static_cast<char>(b));
    else
      AppendUtf8(out, b < 0xA0 ? Cp1252High[b - 0x80] : b);
  }
  return out;
}

std::string Utf16ToUtf8(const std::uint16_t* Units, std::size_t Count) {
  std::string out;
  out.reserve(Count);
  for (std::size_t i = 0; i < Count; ++i) {
    std::uint32_t u = Units[i];
    // A high unit followed by a low unit forms one code point. D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600, and the low unit is skipped.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < Count && Units[i + 1] >= 0xDC00 && Units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (Units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Streams

std::int64_t TMemoryStream::Read(void* Buffer, std::int64_t Count) {
  // The count is what is left, clamped to [0, Count]. With size 10, FPos 8 and Count 5 it is 2; a
  // position past the end or a negative Count gives 0.
  const std::int64_t n = std::clamp<std::int64_t>(Size() - FPos, 0, std::max<std::int64_t>(Count, 0));
  if (n > 0) std::memcpy(Buffer, FData.data() + FPos, static_cast<std::size_t>(n));
  FPos += n;
  return n;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  // soCurrent counts from FPos and soEnd from the data size.
  const std::int64_t base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPos : Size();
  FPos = ClampedTarget(base, Offset);
  return FPos;
}

// The size is taken once at open, so later growth of the file is not seen by Seek from the end or
// by LoadCache's range check.
TFileStream::TFileStream(const std::string& FileName) {
  // Non-blocking, so that a FIFO in place of an archive is refused below instead of waiting for a
  // writer; reads of a regular file are not affected.
  FHandle = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // The message carries the system's text for errno.
  if (FHandle < 0) throw BrackenmoorError("Cannot open file \"" + FileName + "\": " + std::strerror(errno));
  struct stat st {};
  // A failed fstat is refused the same way as a file that is not regular.
  if (::fstat(FHandle, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw BrackenmoorError("Cannot open file \"" + FileName + "\": not a regular file");
  }
  FSize = st.st_size;
}

// The buffer, its range and the position move over, and the view is pointed at this object's
// buffer. Other keeps no handle, so its destructor closes nothing and its Read returns 0.
TFileStream::TFileStream(TFileStream&& Other) noexcept
    : FHandle(Other.FHandle), FSize(Other.FSize), FBuffer(std::move(Other.FBuffer)), FBufferStart(Other.FBufferStart),
      FBufferLength(Other.FBufferLength) {
  FPos = Other.FPos;
  SetView(FBuffer.empty() ? nullptr : FBuffer.data(), FBufferStart, FBufferLength);
  Other.FHandle = -1;
  Other.SetView(nullptr, 0, 0);
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// Loops until Count bytes arrive, retrying after EINTR. It stops at end of file or on any other
// error and returns the short count, without throwing.
std::int64_t TFileStream::ReadAt(std::int64_t Offset, void* Buffer, std::int64_t Count) {
  auto* out = static_cast<std::uint8_t*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    const ssize_t n = ::pread(FHandle, out + done, static_cast<std::size_t>(Count - done), Offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

// Copies from the buffer while the position lies in it, then either reads a large remainder
// straight into Buffer or refills the buffer at the position. With the buffer at [0, 65536), FPos
// 65000 and Count 1000: 536 bytes are copied, the buffer is refilled at 65536, and the other 464
// are copied from it.
std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0 || FHandle < 0) return 0;
  auto* out = static_cast<std::uint8_t*>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    const std::int64_t pos = FPos + done;
    if (pos >= FBufferStart && pos < FBufferStart + FBufferLength) {
      const std::int64_t n = std::min(Count - done, FBufferStart + FBufferLength - pos);
      std::memcpy(out + done, FBuffer.data() + (pos - FBufferStart), static_cast<std::size_t>(n));
      done += n;
      continue;
    }
    // This path leaves the old buffer and view in place.
    if (Count - done >= FileBufferSize) {  // large reads go straight to the caller's memory
      done += ReadAt(pos, out + done, Count - done);
      break;
    }
    FBuffer.resize(FileBufferSize);
    FBufferStart = pos;
    FBufferLength = ReadAt(pos, FBuffer.data(), FileBufferSize);
    // Publishing the new buffer lets later ReadInPlace calls at nearby positions skip Read
    // entirely.
    SetView(FBuffer.data(), FBufferStart, FBufferLength);
    // An empty refill means end of file, so Read returns a short count.
    if (FBufferLength == 0) break;
  }
  FPos += done;
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const std::int64_t base = Origin == TSeekOrigin::soBeginning ? 0 : Origin == TSeekOrigin::soCurrent ? FPos : FSize;
  FPos = ClampedTarget(base, Offset);
  return FPos;
}

// The old window is dropped first, so a failed load leaves none. The file position ends at Offset.
void TCacheFileStream::LoadCache(std::int64_t Offset, std::int64_t Size) {
  ClearCache();
  // The check subtracts instead of adding Offset + Size, so it cannot overflow. With Size() 100,
  // Offset 90 and Size 20, the test 20 > 10 fails the load.
  if (Offset < 0 || Size < 0 || Offset > this->Size() || Size > this->Size() - Offset)
    throw BrackenmoorError("LoadCache failed");
  FCache.resize(static_cast<std::size_t>(Size));
  // A short read empties the window again before throwing.
  if (ReadAt(Offset, FCache.data(), Size) != Size) {
    FCache.clear();
    throw BrackenmoorError("LoadCache failed");
  }
  FCacheStart = Offset;
  FCacheSize = Size;
  FPos = Offset;
  SetView(FCache.data(), FCacheStart, FCacheSize);
}

void TCacheFileStream::ClearCache() {
  // Swapping with an empty vector gives its memory back, which clear() alone would not do.
  std::vector<std::uint8_t>().swap(FCache);
  // A start of -1 is what HasCache tests for.
  FCacheStart = -1;
  FCacheSize = 0;
  // The view of the file buffer is dropped as well, so ReadInPlace gives none until Read refills
  // the buffer.
  SetView(nullptr, 0, 0);
}

std::int64_t TCacheFileStream::Read(void* Buffer, std::int64_t Count) {
  // Only a read wholly inside the window is served here. With a window of [100, 200), FPos 190 and
  // Count 20, the read falls through to the file.
  if (HasCache() && Count >= 0 && FPos >= FCacheStart && FPos + Count <= FCacheStart + FCacheSize) {
    std::memcpy(Buffer, FCache.data() + (FPos - FCacheStart), static_cast<std::size_t>(Count));
    FPos += Count;
    return Count;
  }
  // The base Read may refill the buffer and point the view at it.
  const std::int64_t done = TFileStream::Read(Buffer, Count);
  // The file's buffer took the place of the window in memory; the window serves the next reads.
  if (HasCache()) SetView(FCache.data(), FCacheStart, FCacheSize);
  return done;
}

// ---------------------------------------------------------------------------------------------------
// Reader

namespace {
// Any short read throws, so a file that shrinks after open is refused.
std::vector<std::uint8_t> ReadWholeFile(const std::string& FileName) {
  TFileStream file(FileName);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
  if (file.Read(bytes.data(), file.Size()) != file.Size())
    throw BrackenmoorError("Cannot read file \"" + FileName + "\"");
  return bytes;
}
}  // namespace

TXQReader::TXQReader(const std::string& AFileName, bool LoadFully) : FFileName(AFileName) {
  if (LoadFully)
    FXQ = std::make_unique<TMemoryStream>(ReadWholeFile(AFileName));
  else
    FXQ = std::make_unique<TFileStream>(AFileName);
}

TXQReader::TXQReader(const std::string& AFileName, std::vector<std::uint8_t> Bytes)
    : FFileName(AFileName), FXQ(std::make_unique<TMemoryStream>(std::move(Bytes))) {}

// Memory streams are left alone. The first call on a file stream moves its handle and position
// into a new TCacheFileStream and destroys the old object, so a TStream& got from Stream() before
// that call no longer refers to the reader's stream.
void TXQReader::LoadCache(std::int64_t Offset, std::int64_t Size) {
  if (dynamic_cast<TMemoryStream*>(FXQ.get())) return;
  auto* cached = dynamic_cast<TCacheFileStream*>(FXQ.get());
  if (!cached) {
    auto* file = dynamic_cast<TFileStream*>(FXQ.get());
    if (!file) return;
    auto replacement = std::make_unique<TCacheFileStream>(std::move(*file));
    cached = replacement.get();
    FXQ = std::move(replacement);
  }
  cached->LoadCache(Offset, Size);
}

// Only a cached stream has a window; for any other stream this does nothing.
void TXQReader::ClearCache() {
  if (auto* cached = dynamic_cast<TCacheFileStream*>(FXQ.get())) cached->ClearCache();
}

void TXQReader::Seek(std::int64_t Offset, TSeekOrigin Origin) { FXQ->Seek(Offset, Origin); }

// The in-memory bytes are used when the stream holds all Count of them. Otherwise Read runs, and a
// short read throws with the offset where the read began, the position already moved by the bytes
// that arrived.
void TXQReader::ReadBytes(void* Buffer, std::int64_t Count) {
  if (Count < 0) throw BrackenmoorError("Negative read length");
  if (const std::uint8_t* bytes = FXQ->ReadInPlace(Count)) {
    if (Count > 0) std::memcpy(Buffer, bytes, static_cast<std::size_t>(Count));
    return;
  }
  const std::int64_t start = FXQ->Position();
  if (FXQ->Read(Buffer, Count) != Count)
    throw BrackenmoorError("Unexpected end of data in \"" + FFileName + "\" at offset " + std::to_string(start));
}

std::vector<std::uint8_t> TXQReader::ReadBytes(std::int64_t Count) {
  // The length is checked before the vector is allocated, so a length read from damaged data
  // cannot ask for more memory than the bytes that remain.
  CheckLength(Count);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Count));
  ReadBytes(bytes.data(), Count);
  return bytes;
}

// Count must lie in [0, Size - Position]. The test is written as a subtraction so that it cannot
// overflow.
void TXQReader::CheckLength(std::int64_t Count) {
  const std::int64_t pos = FXQ->Position();
  if (Count < 0 || Count > FXQ->Size() - pos)
    throw BrackenmoorError("Length " + std::to_string(Count) + " at offset " + std::to_string(pos) +
                           " runs past the end of \"" + FFileName + "\"");
}

namespace {
// The bytes are assembled least significant first, then copied bit for bit into T through an
// unsigned type of the same width. This gives signed types their two's-complement value and floats
// their IEEE bit pattern.
template <typename T>
T ReadLittleEndian(TXQReader& reader) {
  std::uint8_t copy[sizeof(T)];
  // In memory the bytes are read where they lie; otherwise through the stream.
  const std::uint8_t* bytes = reader.Stream().ReadInPlace(sizeof(T));
  if (!bytes) {
    reader.ReadBytes(copy, sizeof(T));
    bytes = copy;
  }
  std::uint64_t v = 0;
  // For int16, the bytes 34 12 give 0x1234.
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  T out;
  if constexpr (sizeof(T) == 1) {
    out = static_cast<T>(v);
  } else {
    using U = std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                 std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>;
    const U u = static_cast<U>(v);
    std::memcpy(&out, &u, sizeof(T));
  }
  return out;
}
}  // namespace

std::uint8_t TXQReader::ReadByte() { return ReadLittleEndian<std::uint8_t>(*this); }
std::int8_t TXQReader::ReadInt8() { return ReadLittleEndian<std::int8_t>(*this); }
std::int16_t TXQReader::ReadShort() { return ReadLittleEndian<std::int16_t>(*this); }
std::int32_t TXQReader::ReadInt() { return ReadLittleEndian<std::int32_t>(*this); }
std::uint64_t TXQReader::ReadUInt64() { return ReadLittleEndian<std::uint64_t>(*this); }
float TXQReader::ReadFloat() { return ReadLittleEndian<float>(*this); }
double TXQReader::ReadDouble() { return ReadLittleEndian<double>(*this); }
char TXQReader::ReadChar() { return static_cast<char>(ReadByte()); }

// One signed byte is the value, so FB gives -5; the byte 0x80 (-128) means an int32 follows and is
// the value instead.
std::int32_t TXQReader::ReadValue() {
  const std::int8_t b = ReadInt8();
  return b == -128 ? ReadInt() : b;
}

// Same as ReadValue, except a 64-bit value follows 0x80. It is read unsigned and converted to
// signed.
std::int64_t TXQReader::ReadValue64() {
  const std::int8_t b = ReadInt8();
  return b == -128 ? static_cast<std::int64_t>(ReadUInt64()) : b;
}

// The byte is always consumed; only 0x80 is followed by a float, and any other byte gives 0.0.
float TXQReader::ReadFloatValue() { return ReadByte() == 0x80 ? ReadFloat() : 0.0f; }

std::string TXQReader::ReadString(std::int32_t Length) {
  // A negative Length reaches CheckLength and throws.
  const std::int64_t count = Length == 0 ? FXQ->Size() - FXQ->Position() : Length;
  std::vector<std::uint8_t> bytes = ReadBytes(count);
  std::string text;
  text.reserve(bytes.size());
  for (std::uint8_t b : bytes)
    if (b != 0) text.push_back(static_cast<char>(b));
  return Latin1ToUtf8(text);
}

// Reads one byte at a time through Read, so it never uses the in-memory view.
std::string TXQReader::ReadNullTerminatedString() {
  std::string text;
  std::uint8_t b = 0;
  while (FXQ->Read(&b, 1) == 1) {
    text.push_back(static_cast<char>(b));
    if (b == 0) return Latin1ToUtf8(text);
  }
  text.push_back('\0');  // the end of the data ends the text as a zero byte would
  return Latin1ToUtf8(text);
}

// Derives FKey from ArchiveKeyIV through KeyCreator only while no key exists. Until one is made,
// each masked string tries again.
void TXQReader::EnsureKey() {
  if (FKey.empty() && ArchiveKeyIV != 0) {
    FKey = KeyCreator().GetKey(ArchiveKeyIV);
    FStringsAtOffset.clear();  // texts read before the key existed would now read differently
  }
}

// The type byte t chooses the form: 0 is empty. At 0x80 or above the text is one byte per
// character, 256 - t bytes long (FB gives 5), or an int32 length when t is 0x80. Below 0x80 it is
// UTF-16 with t units, or an int32 count when t is 0x7F.
std::string TXQReader::ReadDecodedString() {
  const std::uint8_t t = ReadByte();
  if (t == 0) return {};
  if (t >= 0x80) {
    EnsureKey();
    const std::int32_t n = t == 0x80 ? ReadInt() : 256 - t;
    if (n < 0) throw BrackenmoorError("StrLength < 0");
    std::vector<std::uint8_t> c = ReadBytes(n);
    const std::size_t keyed = std::min(c.size(), FKey.size());
    // Byte k is XORed with the low 8 bits of 0xAA + k, so the mask repeats every 256 bytes. Only
    // the first min(n, key size) bytes are also XORed with the key.
    for (std::size_t k = 0; k < c.size(); ++k) c[k] ^= static_cast<std::uint8_t>(0xAA + k);
    for (std::size_t k = 0; k < keyed; ++k) c[k] ^= FKey[k];
    return AnsiToUtf8(c.data(), c.size());
  }
  const std::int32_t n = t == 0x7F ? ReadInt() : t;
  if (n < 0) throw BrackenmoorError("StrLength < 0");
  // Units take 2 bytes each; the product is taken in 64 bits so that a large int32 count cannot
  // overflow.
  CheckLength(static_cast<std::int64_t>(n) * 2);
  std::vector<std::uint16_t> units(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < units.size(); ++k) {
    // Unit k is XORed with 0xAAAA + k cut to 16 bits.
    std::uint16_t w = static_cast<std::uint16_t>(ReadShort()) ^ static_cast<std::uint16_t>(0xAAAA + k);
    // Key bytes 2k and 2k+1 form a little-endian word. With a 5-byte key only units 0 and 1 are
    // keyed, because unit 2 would need byte 5.
    if (2 * k + 1 < FKey.size()) w ^= static_cast<std::uint16_t>(FKey[2 * k] | (FKey[2 * k + 1] << 8));
    units[k] = w;
  }
  return Utf16ToUtf8(units.data(), units.size());
}

// A cached text is returned without touching the stream. Otherwise the text is read at Offset and
// the old position is restored, even when the read throws.
std::string TXQReader::ReadDecodedStringAtOffsetAndReset(std::int64_t Offset) {
  if (auto it = FStringsAtOffset.find(Offset); it != FStringsAtOffset.end()) return it->second;
  const std::int64_t back = FXQ->Position();
  FXQ->Seek(Offset, TSeekOrigin::soBeginning);
  std::string text;
  try {
    // The range check follows the seek because Seek clamps a negative offset to 0; this check
    // still refuses it, and refuses offsets at or past the end.
    if (Offset < 0 || Offset >= FXQ->Size())
      throw BrackenmoorError("String offset " + std::to_string(Offset) + " lies outside \"" + FFileName + "\"");
    text = ReadDecodedString();
  } catch (...) {
    FXQ->Seek(back, TSeekOrigin::soBeginning);
    throw;
  }
  FXQ->Seek(back, TSeekOrigin::soBeginning);
  // EnsureKey empties this cache once a key appears.
  FStringsAtOffset.emplace(Offset, text);
  return text;
}
