/*
 * Defines the process-wide state shared by core: named timers, the archive slots, picture caches,
 * the camera, devices and sprite engines. Also holds helpers for number and ID text, a seedable
 * random generator and a replaceable tick source. InitializeGlobal clears the per-session
 * collections. ReleaseLoadedScene drops a scene's sprites, textures and caches, and ResetGlobal
 * also drops engines, devices, archives and settings back to their defaults. Changes through
 * SetArchive or OpenArchiveSet reinstall the image-entry lookup, and ResetArchives clears it.
 */
#include "core/Global.h"

#include <random>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <limits>

#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Texture.h"

TTimerTickDict TimerTicks;
std::string GameFolder;
TPoint DisplaySize{1024, 768};
bool KoreanData = false;
std::uint8_t ViewMode = 0;
TSoundList SoundList;
std::int32_t LastDamage = 0;
double CameraX = 0, PrevCameraX = 0, CameraDeltaX = 0;
double CameraY = 0, PrevCameraY = 0, CameraDeltaY = 0;
TDataDict AvatarData;
TDataDict DropData;

std::unique_ptr<TXQArchive> MobArchive, Mob2Archive, Mob001Archive, NpcArchive, MapArchive, Map2Archive, Map001Archive,
    Map002Archive, MorphArchive, StringArchive, SoundArchive, Sound2Archive, CharacterArchive, BaseArchive, UIArchive,
    ReactorArchive, EffectArchive, SkillArchive, Skill001Archive, ItemArchive, EtcArchive;

// ArchiveSlots below must list the same archives in the same order. OpenArchiveSet pairs entry i
// of both, and ArchiveObject indexes the slots by TArchiveKind.
const std::array<const char*, ArchiveCount> ArchiveNames = {
    "Mob",    "Mob2",      "Mob001", "Npc", "Map",     "Map2",   "Map001", "Map002",   "Morph", "String", "Sound",
    "Sound2", "Character", "Base",   "UI",  "Reactor", "Effect", "Skill",  "Skill001", "Item",  "Etc",
};

TEntryDict ImageEntries;
TEntryDict MapImageEntries;
TTextureDict MapTextures;
TTextureDict ImageTextures;

namespace {

// An empty source makes CurrentTickCount fall back to the steady clock.
std::function<std::uint32_t()>& TickSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const std::array<std::unique_ptr<TXQArchive>*, ArchiveCount> ArchiveSlots = {
    &MobArchive,    &Mob2Archive,    &Mob001Archive, &NpcArchive,   &MapArchive,      &Map2Archive,      &Map001Archive,
    &Map002Archive, &MorphArchive,   &StringArchive, &SoundArchive, &Sound2Archive,   &CharacterArchive, &BaseArchive,
    &UIArchive,     &ReactorArchive, &EffectArchive, &SkillArchive, &Skill001Archive, &ItemArchive,      &EtcArchive,
};

}  // namespace

// Milliseconds are cut to 32 bits, so the count wraps about every 49.7 days; DoTick's unsigned
// difference allows for that.
std::uint32_t CurrentTickCount() {
  if (const auto& source = TickSource()) return source();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTickCountSource(std::function<std::uint32_t()> Source) { TickSource() = std::move(Source); }

void TTimers::Create() { TimerTicks.clear(); }

// A new timer has no stamp, so its first DoTick always runs Proc.
void TTimers::AddTimer(const std::string& Name) {
  if (!TimerTicks.emplace(Name, std::nullopt).second) throw BrackenmoorError("Duplicates not allowed");
}

void TTimers::DoTick(std::uint32_t Interval, const std::string& TimerName, const std::function<void()>& Proc) {
  const auto entry = TimerTicks.find(TimerName);
  if (entry == TimerTicks.end()) throw BrackenmoorError("Item not found");
  if (entry->second) {
    // Unsigned difference: right across the tick count's wrap.
    const std::uint32_t elapsed = CurrentTickCount() - *entry->second;
    // Proc runs only once strictly more than Interval has passed. With Interval 100, an elapsed
    // 100 skips and 101 runs.
    if (elapsed <= Interval) return;
  }
  if (Proc) Proc();
  // Stamped after Proc, so the interval counts from the end of Proc's run.
  TimerTicks[TimerName] = CurrentTickCount();
}

std::string IntToStrZeroPad(std::int32_t Value, int Digits) {
  if (Digits <= 0) return {};
  const std::string text = std::string(static_cast<std::size_t>(Digits), '0') + std::to_string(Value);
  // Pads with Digits zeros, then keeps the last Digits characters. 42 with 5 gives "0000042" and
  // then "00042"; 12345 with 3 gives "345".
  return text.substr(text.size() - static_cast<std::size_t>(Digits));
}

// Accepts an optional sign, digits with an optional fraction (at least one digit in all), and an
// optional exponent that has its own digits, with spaces trimmed. " -1.5e3 " passes; "", ".", "1e"
// and "+" fail.
bool IsNumeric(const std::string& Text) {
  std::size_t i = Text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  const std::size_t end = Text.find_last_not_of(' ') + 1;
  if (Text[i] == '+' || Text[i] == '-') ++i;
  bool digits = false;
  while (i < end && IsDigit(Text[i])) {
    ++i;
    digits = true;
  }
  if (i < end && Text[i] == '.') {
    ++i;
    while (i < end && IsDigit(Text[i])) {
      ++i;
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < end && (Text[i] == 'e' || Text[i] == 'E')) {
    ++i;
    if (i < end && (Text[i] == '+' || Text[i] == '-')) ++i;
    bool exponent = false;
    while (i < end && IsDigit(Text[i])) {
      ++i;
      exponent = true;
    }
    if (!exponent) return false;
  }
  return i == end;
}

// Gives the canonical form of a 32-bit integer: "+007" becomes "7". Values out of the int32 range,
// empty text and trailing characters throw.
std::string NormalizeIntText(const std::string& Text) {
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  if (first != last && *first == '+') ++first;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // from_chars takes a "-" only in front of digits, so "+-5" and "-+5" fail as they should.
  if (error != std::errc() || end != last || first == last || (*first == '-' && Text[0] == '+'))
    throw BrackenmoorError("'" + Text + "' is not a valid integer value");
  return std::to_string(value);
}

// Removes CR, LF, spaces, dots and slashes, so "12.3/4" becomes "1234".
std::string StripSeparators(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  for (char c : Text)
    if (c != '\r' && c != '\n' && c != ' ' && c != '.' && c != '/') result.push_back(c);
  return result;
}

// Only lengths 4 to 7 are padded ("1234" becomes "0001234"); any other length gives an empty
// string.
std::string PadIDTo7(const std::string& Text) {
  switch (Text.size()) {
    case 4: return "000" + Text;
    case 5: return "00" + Text;
    case 6: return "0" + Text;
    case 7: return Text;
    default: return {};
  }
}

// Only lengths 1, 5, 7 and 9 are accepted; others give an empty string.
std::string PadIDTo9(const std::string& Text) {
  switch (Text.size()) {
    case 1: return "00000000" + Text;
    case 5: return "0000" + Text;
    case 7: return "00" + Text;
    case 9: return Text;
    default: return {};
  }
}

std::unique_ptr<TXQArchive>& ArchiveObject(TArchiveKind Kind) {
  // at() throws std::out_of_range for a Kind outside the table.
  return *ArchiveSlots.at(static_cast<std::size_t>(Kind));
}

void SetArchive(TArchiveKind Kind, std::unique_ptr<TXQArchive> Archive) {
  ArchiveObject(Kind) = std::move(Archive);
  InstallImgEntryLookup();
}

// Opens each "<Name>.xq" found in Folder and leaves the slot null where the file is missing. All
// slots are replaced only after every open has finished, so a throwing open leaves the current set
// in place.
void OpenArchiveSet(const std::string& Folder, bool LoadToMem) {
  std::array<std::unique_ptr<TXQArchive>, ArchiveCount> opened;
  for (std::size_t i = 0; i < opened.size(); ++i) {
    const std::filesystem::path file = std::filesystem::path(Folder) / (std::string(ArchiveNames[i]) + ".xq");
    if (std::filesystem::is_regular_file(file)) opened[i] = std::make_unique<TXQArchive>(file.string(), LoadToMem);
  }
  for (std::size_t i = 0; i < opened.size(); ++i) *ArchiveSlots[i] = std::move(opened[i]);
  InstallImgEntryLookup();
}

void ResetArchives() {
  // The lookup is cleared before the archives it reads from are destroyed.
  SetImgEntryLookup({});
  for (auto* slot : ArchiveSlots) slot->reset();
}

void PlayArchiveSound(const std::string& ImgName, const std::string& NodePath) {
  if (!SoundArchive) return;
  TXQIMGFile* file = SoundArchive->GetImgFile(ImgName + ".img");
  if (!file || !file->Root()) return;
  TXQIMGEntry* node = file->Root()->Get(NodePath);
  // Follows at most two UOL links, each resolved from the linking node's parent. Any missing link,
  // file or sound plays nothing.
  for (int hop = 0; hop < 2 && node && node->DataType() == tdtUOL; ++hop)
    node = node->ParentNode() ? node->ParentNode()->Get(node->Text()) : nullptr;
  if (!node || !node->Sound()) return;
  const TMP3TolloSound& sound = *node->Sound();
  auto handler = std::make_unique<TBassHandler>(SoundArchive->Reader().Stream(), sound.Offset(), sound.DataLength());
  handler->Play();
  // The handler is kept in SoundList until that list is cleared.
  SoundList.push_back(std::move(handler));
}

void InitializeGlobal() {
  TTimers::Create();
  SoundList.clear();
  ImageEntries.clear();
  MapImageEntries.clear();
  AvatarData.clear();
  DropData.clear();
}

void FinalizeGlobal() {
  TimerTicks.clear();
  GameFolder.clear();
  SoundList.clear();
  AvatarData.clear();
  DropData.clear();
  ResetGlobal();
}

gfx::Device* GameDevice = nullptr;
gfx::Device* AvatarPreviewDevice = nullptr;
gfx::Device* AvatarCropDevice = nullptr;
TGameCanvas GameCanvas;
gfx::TextRenderer* GameTextRenderer = nullptr;
input::KeyboardState* GameKeyboard = nullptr;
std::unique_ptr<TSpriteEngine> SpriteEngine;
std::array<std::unique_ptr<TSpriteEngine>, 2> LayerEngines;

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

std::int32_t Random(std::int32_t Range) {
  // Gives 0 to Range - 1, or 0 when Range is below 1.
  if (Range < 1) return 0;
  return std::uniform_int_distribution<std::int32_t>(0, Range - 1)(Generator());
}

// Seeds from the tick count; RandomSeed gives a repeatable sequence instead.
void Randomize() { Generator().seed(CurrentTickCount()); }

void RandomSeed(std::uint32_t Seed) { Generator().seed(Seed); }

void ReleaseLoadedScene() {
  // Sprites hold pictures of the caches, and the caches nodes of the archives.
  for (auto* engine : {SpriteEngine.get(), LayerEngines[0].get(), LayerEngines[1].get()}) {
    if (!engine) continue;
    engine->ClearCurrent();
    for (std::int32_t group = 0; group < engine->GroupCount(); ++group) engine->ClearGroup(group);
    engine->Clear();
    engine->WorldX = 0;
    engine->WorldY = 0;
  }
  for (TTextureDict* cache : {&MapTextures, &ImageTextures}) {
    // Each cached texture is destroyed before its cache forgets it.
    for (auto& [node, texture] : *cache) gfx::DestroyTexture(texture);
    cache->clear();
  }
  ImageEntries.clear();
  MapImageEntries.clear();
  SoundList.clear();
  LastDamage = 0;
  CameraX = PrevCameraX = CameraDeltaX = 0;
  CameraY = PrevCameraY = CameraDeltaY = 0;
  AvatarData.clear();
  DropData.clear();
}

void ResetGlobal() {
  // The engines are destroyed first, so the engine loop in ReleaseLoadedScene skips them as null.
  // The devices below are only forgotten, not destroyed.
  SpriteEngine.reset();
  for (auto& engine : LayerEngines) engine.reset();
  ReleaseLoadedScene();
  GameDevice = nullptr;
  AvatarPreviewDevice = nullptr;
  AvatarCropDevice = nullptr;
  // A default TGameCanvas has no canvas, so every draw through GameCanvas does nothing until Init
  // is called again.
  GameCanvas = TGameCanvas{};
  GameTextRenderer = nullptr;
  GameKeyboard = nullptr;
  ResetArchives();
  TimerTicks.clear();
  GameFolder.clear();
  DisplaySize = {1024, 768};
  KoreanData = false;
  ViewMode = 0;
  SetTickCountSource({});
}
