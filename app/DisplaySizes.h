#pragma once
// The display-size list of the "Size" box, the scale presets and the window arithmetic that
// follows a size choice.
#include <array>
#include <optional>
#include <string>
#include <vector>

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// The sizes appended when the machine offers two or fewer.
extern const std::array<const char*, 23> FixedDisplaySizes;

// "<width>X<height>" for each offered mode at least 800 wide, each text once in first-seen order;
// with two entries or fewer, the 23 fixed sizes follow.
std::vector<std::string> BuildDisplaySizeList(const std::vector<TSize>& Modes);

// The entry selected at start: index 1.
constexpr int InitialDisplaySizeIndex = 1;

// "1280X720" -> 1280 x 720; none when the text is not two decimal integers around "X".
std::optional<TSize> ParseDisplaySize(const std::string& Text);

// (height - 600) div 2, rounded towards zero.
int DisplayOffsetYFor(int DisplayHeight);

// Layout of the main window around a render window of the given client size.
struct TMainLayout {
  static constexpr int RenderLeft = 217;
  static constexpr int RenderTop = 78;
  TSize MainClient;       // the main window's client area: width + 232, height + 143
  TSize Frame;            // the outline around the render window: width + 4, height + 4
  int GroupBoxWidth = 0;  // width + 5
  int PageHeight = 0;     // the list tabs: height - 130
};
TMainLayout MainLayoutFor(TSize RenderSize);

struct TScalePreset {
  const char* Caption;
  TSize Game;
  TSize Window;
};
extern const std::array<TScalePreset, 17> ScalePresets;
