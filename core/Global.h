#pragma once
// Process-wide objects shared by the scene, the in-game windows and the desktop forms, the named
// millisecond timers, and the id and text routines.
#include <cstdint>
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/BassHandler.h"
#include "core/PXT_TypesEx.h"
#include "core/XQArchive.h"
#include "core/XqUtils.h"
#include "core/PXT_Sprites.h"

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

// The process-wide archives, none until a folder is opened (optional ones stay none when their file
// is missing).
extern std::unique_ptr<TXQArchive> MobArchive, Mob2Archive, Mob001Archive, NpcArchive, MapArchive, Map2Archive,
    Map001Archive, Map002Archive, MorphArchive, StringArchive, SoundArchive, Sound2Archive, CharacterArchive,
    BaseArchive, UIArchive, ReactorArchive, EffectArchive, SkillArchive, Skill001Archive, ItemArchive, EtcArchive;

// The archives in the order above; ArchiveNames gives each one's bare name ("Mob", ..., "Etc"), its
// file being that name plus ".xq".
enum class TArchiveKind {
  Mob,
  Mob2,
  Mob001,
  Npc,
  Map,
  Map2,
  Map001,
  Map002,
  Morph,
  String,
  Sound,
  Sound2,
  Character,
  Base,
  UI,
  Reactor,
  Effect,
  Skill,
  Skill001,
  Item,
  Etc,
};
inline constexpr int ArchiveCount = 21;
extern const std::array<const char*, ArchiveCount> ArchiveNames;
std::unique_ptr<TXQArchive>& ArchiveObject(TArchiveKind Kind);
// Puts Archive (none removes it) in place of the current one and makes links in property trees
// resolve through the archive set.
void SetArchive(TArchiveKind Kind, std::unique_ptr<TXQArchive> Archive);
// Opens Folder/<name>.xq for every archive whose file exists; the others become none. The new set
// replaces the current one only when every file opened (a malformed one fails with the archive's
// error and leaves the current set as it was). Links then resolve through the set.
void OpenArchiveSet(const std::string& Folder, bool LoadToMem = false);
// Frees every archive and removes the link lookup. The caches must be emptied first: their nodes
// belong to the archives.
void ResetArchives();

// The path caches (full path to node) and texture caches (canvas node to texture) of the long-lived
// pictures (ImageEntries, ImageTextures) and of the current map (MapImageEntries, MapTextures).
extern TEntryDict ImageEntries;
extern TEntryDict MapImageEntries;
extern TTextureDict MapTextures;
extern TTextureDict ImageTextures;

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

// Plays the sound at NodePath in ImgName + ".img" of the Sound archive once (a link to a sound plays
// its target) and adds its stream to SoundList; nothing when the archive, the .img, the node or its
// sound is missing.
void PlayArchiveSound(const std::string& ImgName, const std::string& NodePath);

// Start-up of this module: the timer table, then the sound list, the two path caches and the two
// animation data dictionaries, all empty.
// The one random generator of the process. Random(Range) gives 0 .. Range - 1 (0 for a Range below 1);
// Randomize seeds it from the tick count (CurrentTickCount, which tests can fix); RandomSeed sets a seed.
std::int32_t Random(std::int32_t Range);
void Randomize();
void RandomSeed(std::uint32_t Seed);

void InitializeGlobal();
// Shut-down: frees the timer table and clears GameFolder; also frees the sounds still in flight (they
// must go before the sound output closes) and the animation data; then ResetGlobal.
void FinalizeGlobal();
// Returns every variable of this module to its declared default: the engines go first (with their
// sprites), then the scene objects, the texture caches with their textures, the path caches, the
// archives with the link lookup, the timer table, the sounds, the data dictionaries, the camera,
// the folder and the display size; the tick count reads the clock again.
void ResetGlobal();
// Lets go what map loads made here, as before the first load: every sprite of the engines (the
// engines stay, with the camera back at 0, 0), the texture caches with their textures, the path
// caches, the sounds in flight, the avatar's and the animations' data and the camera's values. The
// archives, the folder, the display size, the view mode, the timers and the devices stay.
void ReleaseLoadedScene();

// Scene objects, made by the main window's set-up and kept for the whole run.
namespace gfx {
class Device;
class TextRenderer;
}  // namespace gfx
namespace input {
class KeyboardState;
}  // namespace input

extern gfx::Device* GameDevice;                      // the render window's device; owned by the window
extern TGameCanvas GameCanvas;                       // the canvas of every draw
extern gfx::TextRenderer* GameTextRenderer;          // text drawing on GameCanvas; owned by the main window
extern input::KeyboardState* GameKeyboard;           // read by the avatar once per step; owned by the shell
extern std::unique_ptr<TSpriteEngine> SpriteEngine;  // the scene's main engine
extern std::array<std::unique_ptr<TSpriteEngine>, 2> LayerEngines;  // back and front layers
// The avatar builder's two preview panels' devices (avatar, export crop); owned by the panels.
extern gfx::Device* AvatarPreviewDevice;
extern gfx::Device* AvatarCropDevice;
