/*
 * Splits text at a separator; a zero character ends the text, and Limit caps the pieces.
 */
#include "core/Tools.h"

TStringArray Explode(const std::string& Separator, const std::string& Text, int Limit) {
  TStringArray result;
  if (Text.empty() || Limit < 0) return result;
  if (Separator.empty()) {
    result.push_back(Text);
    return result;
  }
  // A character of code 0 ends the text.
  const std::size_t end = std::min(Text.size(), Text.find('\0'));
  std::size_t pos = 0;
  while (pos < end) {
    std::size_t next = Text.find(Separator, pos);
    const bool last =
        next == std::string::npos || next >= end || (Limit > 0 && static_cast<int>(result.size()) + 1 == Limit);
    if (last) {
      result.push_back(Text.substr(pos, end - pos));
      break;
    }
    result.push_back(Text.substr(pos, next - pos));
    // Ending on a separator exits the loop, so no trailing empty piece is made.
    pos = next + Separator.size();
  }
  return result;
}
