#pragma once
// The frame clock shared by the map's animated pictures (objects, flowing objects, backgrounds).
#include <cstdint>
#include <string>

class TSpriteEx;
class TXQIMGEntry;

// The map-layer path cache's node at Path, or none.
TXQIMGEntry* CachedMapFrame(const std::string& Path);

// One step: adds 17 ms to Time; past Delay the next frame of InfoPath follows (back to frame 0 after
// the last cached one) and Time restarts at 0.
void AdvanceMapFrame(const std::string& InfoPath, std::int32_t Delay, std::int32_t& Frame, std::int32_t& Time);

// The frame's alpha for its a0/a1 values (-1 when missing) at Time into the frame: a0 alone holds;
// both fade from a0 to a1 over Delay; neither leaves the sprite's alpha as it is.
void ApplyMapFrameAlpha(TSpriteEx& Sprite, std::int32_t A0, std::int32_t A1, std::int32_t Time, std::int32_t Delay);
