#pragma once
// Text splitting shared by the archive paths and the id routines, and UTF-8 encoding.
#include <cstdint>
#include <string>
#include <vector>

using TStringArray = std::vector<std::string>;

// Splits Text at every occurrence of Separator. Empty pieces between separators are kept, a trailing
// empty piece is not ("/a//b/" gives "", "a", "", "b"); an empty Text gives no pieces. With Limit > 0
// at most Limit pieces are made and the last one holds the rest of the text.
TStringArray Explode(const std::string& Separator, const std::string& Text, int Limit = 0);

// Appends the UTF-8 bytes of code point cp (at most 0x10FFFF) to out. Inline: archive text decoding
// calls it for every character.
inline void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
