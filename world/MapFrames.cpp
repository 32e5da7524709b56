#include "world/MapFrames.h"

#include <cmath>

#include "core/Global.h"
#include "core/PXT_Sprites.h"

TXQIMGEntry* CachedMapFrame(const std::string& Path) {
  const auto it = MapImageEntries.find(Path);
  return it == MapImageEntries.end() ? nullptr : it->second;
}

void AdvanceMapFrame(const std::string& InfoPath, std::int32_t Delay, std::int32_t& Frame, std::int32_t& Time) {
  Time += 17;
  if (Time > Delay) {
    ++Frame;
    if (!MapImageEntries.contains(InfoPath + "/" + std::to_string(Frame))) Frame = 0;
    Time = 0;
  }
}

void ApplyMapFrameAlpha(TSpriteEx& Sprite, std::int32_t A0, std::int32_t A1, std::int32_t Time, std::int32_t Delay) {
  if (A0 != -1 && A1 == -1) {
    // Only a start alpha: the frame keeps it. (Fading towards the missing end value would run the
    // alpha down through 0 and back to opaque at the end of every frame.)
    Sprite.SetAlpha(A0);
  } else if (Time > 0 && Delay != 0) {
    Sprite.SetAlpha(static_cast<std::int32_t>(std::trunc(A0 - static_cast<double>((A0 - A1) * Time) / Delay)));
  }
}
