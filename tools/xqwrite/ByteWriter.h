#pragma once
// Little-endian byte output and the archive format's compressed numbers and masked strings.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KeyHandler.h"

namespace xqwrite {

// How a masked string is stored: the 8-bit form (Windows-1252 text) or the 16-bit form (UTF-16).
// Auto picks the 8-bit form when every character fits it.
enum class StringForm { Auto, Narrow, Wide };

class ByteWriter {
public:
  std::vector<std::uint8_t> bytes;

  std::size_t Size() const { return bytes.size(); }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void I16(std::int16_t v);
  void I32(std::int32_t v);
  void U32(std::uint32_t v);
  void U64(std::uint64_t v);
  void F32(float v);
  void F64(double v);
  void Raw(const void* data, std::size_t count);
  void Raw(const std::vector<std::uint8_t>& data) { Raw(data.data(), data.size()); }
  // Compressed integer: one signed byte for -127..127, else 0x80 and the full value.
  void CInt(std::int32_t v);
  void CInt64(std::int64_t v);
  // Compressed float: 0x00 for 0.0, else 0x80 and the single.
  void CFloat(float v);
  // A masked string; key may be null (no key stream).
  void MaskedString(const std::string& utf8, StringForm form = StringForm::Auto, const TKeyStream* key = nullptr);
  void PatchI32(std::size_t at, std::int32_t v);
  void PatchU64(std::size_t at, std::uint64_t v);
};

// True when every character of the UTF-8 text has a Windows-1252 byte.
bool FitsNarrow(const std::string& utf8);
std::vector<std::uint8_t> Utf8ToWindows1252(const std::string& utf8);
std::vector<std::uint16_t> Utf8ToUtf16(const std::string& utf8);

// The encoded version byte that the reader's version detection maps to Version (100..500), or -1.
std::int16_t EncodeVersion(int Version);

}  // namespace xqwrite
