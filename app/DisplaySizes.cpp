/*
 * Builds the strings and numbers behind the display-size choice. BuildDisplaySizeList turns the
 * machine's modes into "<width>X<height>" entries, and ParseDisplaySize turns a chosen entry back
 * into a size. DisplayOffsetYFor and MainLayoutFor derive the vertical offset and the main
 * window's measures from that size. The fixed size table and the scale presets are constant data.
 */
#include "app/DisplaySizes.h"

#include <algorithm>
#include <charconv>

const std::array<const char*, 23> FixedDisplaySizes = {
    "800X600",   "1024X768",  "1152X864",  "1280X720",  "1280X768",  "1280X800",  "1280X960",  "1280X1024",
    "1360X768",  "1366X768",  "1600X900",  "1600X1024", "1600X1200", "1680X1050", "1920X1080", "1440X900",
    "1400X1050", "2560X1080", "2560X1440", "3440X1440", "3840X1080", "3840X1600", "3840X2160",
};

// Example: modes 1024x768, 1024x768 and 640x480 give seen = {1024X768, 640X480} and list =
// {1024X768}. One entry is two or fewer, so the 23 fixed sizes are appended, for 24 entries.
std::vector<std::string> BuildDisplaySizeList(const std::vector<TSize>& Modes) {
  std::vector<std::string> seen;
  std::vector<std::string> list;
  for (const TSize& mode : Modes) {
    const std::string text = std::to_string(mode.Width) + "X" + std::to_string(mode.Height);
    // The duplicate check covers every mode, including the ones too narrow to be listed.
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
    seen.push_back(text);
    if (mode.Width >= 800) list.push_back(text);
  }
  if (list.size() <= 2) list.insert(list.end(), FixedDisplaySizes.begin(), FixedDisplaySizes.end());
  return list;
}

std::optional<TSize> ParseDisplaySize(const std::string& Text) {
  const std::size_t x = Text.find('X');
  if (x == std::string::npos) return std::nullopt;
  // A part is accepted only when it is non-empty and every character was consumed. So "1280X" and
  // "12a0X720" fail, and so does lowercase "1280x720", which has no 'X'.
  auto parse = [](const char* first, const char* last, int& value) {
    auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && first != last;
  };
  TSize size;
  if (!parse(Text.data(), Text.data() + x, size.Width)) return std::nullopt;
  if (!parse(Text.data() + x + 1, Text.data() + Text.size(), size.Height)) return std::nullopt;
  return size;
}

// Example: 768 gives 84 and 1080 gives 240; heights below 600 give a negative offset, such as 480
// giving -60.
int DisplayOffsetYFor(int DisplayHeight) { return (DisplayHeight - 600) / 2; }

TMainLayout MainLayoutFor(TSize RenderSize) {
  TMainLayout layout;
  // Example: a render size of 800x600 gives a client area of 1032x743, a frame of 804x604, a group
  // box width of 805 and a page height of 470.
  layout.MainClient = {RenderSize.Width + 232, RenderSize.Height + 143};
  layout.Frame = {RenderSize.Width + 4, RenderSize.Height + 4};
  layout.GroupBoxWidth = RenderSize.Width + 5;
  layout.PageHeight = RenderSize.Height - 130;
  return layout;
}

const std::array<TScalePreset, 17> ScalePresets = {{
    {"800X600 ->1024X768", {800, 600}, {1024, 768}},
    {"800X600 ->1366X768", {800, 600}, {1366, 768}},
    {"800X600 ->1600X900", {800, 600}, {1600, 900}},
    {"800X600 ->1600X1200", {800, 600}, {1600, 1200}},
    {"800X600 ->1920X1080", {800, 600}, {1920, 1080}},
    {"800X600 ->2560X1440", {800, 600}, {2560, 1440}},
    {"1024X768 ->1600X900", {1024, 768}, {1600, 900}},
    {"1024X768 ->1920X1080", {1024, 768}, {1920, 1080}},
    {"1024X768 ->2560X1440", {1024, 768}, {2560, 1440}},
    {"1280X720 ->1600X900", {1280, 720}, {1600, 900}},
    {"1280X720 ->1920X1080", {1280, 720}, {1920, 1080}},
    {"1280X720 ->2560X1440", {1280, 720}, {2560, 1440}},
    {"1366X768 ->1600X900", {1366, 768}, {1600, 900}},
    {"1366X768->1920X1080", {1366, 768}, {1920, 1080}},
    {"1366X768 ->2560X1440", {1366, 768}, {2560, 1440}},
    {"1600X900 ->1920X1080", {1600, 900}, {1920, 1080}},
    {"1600X900 ->2560X1440", {1600, 900}, {2560, 1440}},
}};
