/*
 * Appends little-endian integers, floats, compact integers and masked strings to the bytes vector,
 * and patches earlier 32- and 64-bit slots in place. Masked strings go through the local UTF-8
 * decoder, which feeds both the Windows-1252 narrow form and the UTF-16 wide form; FitsNarrow
 * chooses between them when the form is Auto. EncodeVersion derives a one-byte check value from a
 * version's decimal digits.
 */
#include "tools/xqwrite/ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace xqwrite {

// Writes the low byte first.
void ByteWriter::I16(std::int16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }

void ByteWriter::U64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  U32(u);
}

void ByteWriter::F64(double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  U64(u);
}

void ByteWriter::Raw(const void* data, std::size_t count) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + count);
}

// Values from -127 to 127 take one two's-complement byte. 0x80 (-128) is reserved as the escape
// and is followed by four bytes. Example: 300 becomes 80 2C 01 00 00, and -128 itself also takes
// the long form.
void ByteWriter::CInt(std::int32_t v) {
  if (v >= -127 && v <= 127) {
    U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)));
  } else {
    U8(0x80);
    I32(v);
  }
}

void ByteWriter::CInt64(std::int64_t v) {
  if (v >= -127 && v <= 127) {
    U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(v)));
  } else {
    U8(0x80);
    U64(static_cast<std::uint64_t>(v));
  }
}

// Zero, including -0.0f since it compares equal, is a single 0x00 byte. Any other value is 0x80
// plus its four IEEE bytes.
void ByteWriter::CFloat(float v) {
  if (v == 0.0f) {
    U8(0x00);
  } else {
    U8(0x80);
    F32(v);
  }
}

void ByteWriter::MaskedString(const std::string& utf8, StringForm form, const TKeyStream* key) {
  // An empty string is a single zero byte whatever the form.
  if (utf8.empty()) {
    U8(0);
    return;
  }
  const bool narrow = form == StringForm::Narrow || (form == StringForm::Auto && FitsNarrow(utf8));
  const std::size_t keyLength = key ? key->size() : 0;
  if (narrow) {
    std::vector<std::uint8_t> c = Utf8ToWindows1252(utf8);
    const auto n = static_cast<std::int32_t>(c.size());
    // Narrow lengths are stored negated: one byte of 256 - n for n up to 127, so 3 characters give
    // 0xFD. Longer strings use 0x80 and a four-byte count.
    if (n <= 127) {
      U8(static_cast<std::uint8_t>(256 - n));
    } else {
      U8(0x80);
      I32(n);
    }
    for (std::size_t k = 0; k < c.size(); ++k) {
      // Each byte is XORed with the low 8 bits of 0xAA plus its index, and also with key byte k
      // while the key lasts.
      std::uint8_t b = c[k] ^ static_cast<std::uint8_t>(0xAA + k);
      if (k < keyLength) b ^= (*key)[k];
      U8(b);
    }
    return;
  }
  std::vector<std::uint16_t> u = Utf8ToUtf16(utf8);
  const auto n = static_cast<std::int32_t>(u.size());
  // Wide lengths are positive: one byte up to 126, otherwise 0x7F and a four-byte count. Narrow
  // and wide prefixes therefore never overlap.
  if (n <= 126) {
    U8(static_cast<std::uint8_t>(n));
  } else {
    U8(0x7F);
    I32(n);
  }
  for (std::size_t k = 0; k < u.size(); ++k) {
    std::uint16_t w = u[k] ^ static_cast<std::uint16_t>(0xAAAA + k);
    // A code unit takes key bytes 2k and 2k + 1 as a little-endian pair, and only while both
    // exist.
    if (2 * k + 1 < keyLength) w ^= static_cast<std::uint16_t>((*key)[2 * k] | ((*key)[2 * k + 1] << 8));
    I16(static_cast<std::int16_t>(w));
  }
}

void ByteWriter::PatchI32(std::size_t at, std::int32_t v) {
  // at() throws if the slot lies beyond the bytes already written.
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

void ByteWriter::PatchU64(std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

namespace {

std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone sets the count of continuation bytes: none below 0x80, one below 0xE0,
    // two below 0xF0, otherwise three.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // Throws when the continuation bytes would run past the end of the string.
    if (extra > 0 && i + extra >= s.size()) throw std::invalid_argument("truncated UTF-8 text");
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Holds the code points for bytes 0x80 to 0x9F, in byte order; NarrowByte returns 0x80 plus the
// index of a match.
constexpr std::uint16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int NarrowByte(std::uint32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF map to the same byte value; -1 marks a code point
  // with no narrow byte.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == cp) return 0x80 + i;
  return -1;
}

}  // namespace

bool FitsNarrow(const std::string& utf8) {
  for (std::uint32_t cp : DecodeUtf8(utf8))
    if (NarrowByte(cp) < 0) return false;
  return true;
}

std::vector<std::uint8_t> Utf8ToWindows1252(const std::string& utf8) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t cp : DecodeUtf8(utf8)) {
    const int b = NarrowByte(cp);
    // A character with no narrow byte becomes '?'. MaskedString reaches this only when the form is
    // forced to Narrow.
    out.push_back(static_cast<std::uint8_t>(b < 0 ? '?' : b));
  }
  return out;
}

std::vector<std::uint16_t> Utf8ToUtf16(const std::string& utf8) {
  std::vector<std::uint16_t> out;
  for (std::uint32_t cp : DecodeUtf8(utf8)) {
    // Code points from 0x10000 up become a surrogate pair: 0xD800 plus the top 10 bits, then
    // 0xDC00 plus the bottom 10 bits.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return out;
}

std::int16_t EncodeVersion(int Version) {
  // Versions outside 100..500 give -1.
  if (Version < 100 || Version > 500) return -1;
  std::uint32_t h = 0;
  for (char c : std::to_string(Version)) h = h * 32 + static_cast<std::uint32_t>(c) + 1;
  // Folds the hash's four bytes together by XOR and keeps the complemented low byte, so results
  // run from 0 to 255. Example: for 176, h becomes 50, 1656, then 53047; its low bytes 0xCF and
  // 0x37 XOR to 0xF8, and the result is 0x07.
  return static_cast<std::int16_t>(~((h >> 24) ^ (h >> 16) ^ (h >> 8) ^ h) & 0xFF);
}

}  // namespace xqwrite
