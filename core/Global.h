#pragma once
// Process-wide objects shared by the scene, the in-game windows and the desktop forms, the named
// millisecond timers, and the id and text routines.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/BassHandler.h"
#include "core/PXT_TypesEx.h"

// Tick count at which each named timer last fired; empty while it has not fired since registration.
using TTimerTickDict = std::map<std::string, std::optional<std::uint32_t>>;
// A value of the animation data dictionaries (frame counts, delays, names).
using TDataValue = std::variant<std::int32_t, double, std::string>;
using TDataDict = std::map<std::string, TDataValue>;
// One-shot sounds in flight, owned.
using TSoundList = std::vector<std::unique_ptr<TBassHandler>>;

extern TTimerTickDict TimerTicks;
extern std::string GameFolder;
extern TPoint DisplaySize;  // logical render size; 1024 x 768 at start
extern bool KoreanData;
extern std::uint8_t ViewMode;  // 0 play (the camera follows the avatar), 1 viewer
extern TSoundList SoundList;
extern std::int32_t LastDamage;
extern double CameraX, PrevCameraX, CameraDeltaX;
extern double CameraY, PrevCameraY, CameraDeltaY;
extern TDataDict AvatarData;
extern TDataDict DropData;

// The millisecond tick count (32-bit, wrapping) that the timers read. By default a monotonic clock;
// tests replace it. An empty function restores the default.
std::uint32_t CurrentTickCount();
void SetTickCountSource(std::function<std::uint32_t()> Source);

class TTimers {
public:
  // Makes the timer table (empty).
  static void Create();
  // Registers Name as never fired. A name registered twice fails ("Duplicates not allowed").
  static void AddTimer(const std::string& Name);
  // Calls Proc when the timer has not fired yet, or when more than Interval milliseconds have passed
  // since it last fired (wrapping 32-bit difference); then records the tick count read after Proc.
  // A name never registered fails ("Item not found").
  static void DoTick(std::uint32_t Interval, const std::string& TimerName, const std::function<void()>& Proc);
};

// Value in decimal, zero-padded on the left to Digits characters and cut to its last Digits characters.
std::string IntToStrZeroPad(std::int32_t Value, int Digits);
// The whole text is a decimal floating-point number (surrounding spaces allowed).
bool IsNumeric(const std::string& Text);
// The text read as a signed 32-bit decimal integer and written back ("007" gives "7"); a text that is
// no such integer fails with "'<text>' is not a valid integer value".
std::string NormalizeIntText(const std::string& Text);
// The text without carriage returns, line feeds, spaces, "." and "/".
std::string StripSeparators(const std::string& Text);
// Ids of 4 to 6 characters padded with leading zeros to 7; 7 unchanged; any other length gives "".
std::string PadIDTo7(const std::string& Text);
// Ids of 1, 5 and 7 characters padded with leading zeros to 9; 9 unchanged; any other length gives "".
std::string PadIDTo9(const std::string& Text);

// Start-up of this module: the timer table, then the sound list and the two animation data
// dictionaries, all empty.
void InitializeGlobal();
// Shut-down: frees the timer table and clears GameFolder; also frees the sounds still in flight (they
// must go before the sound output closes) and the animation data.
void FinalizeGlobal();
