#pragma once
// The 21 archives of an opened game folder, the decisions taken while opening it (layout, UI style,
// language), the map-name dictionary and the map list.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "world/TolloMap.h"

class TXQArchive;
class TXQIMGEntry;

// One archive of a game folder, in opening order.
struct TGameArchiveInfo {
  const char* Name;  // file name without ".xq"
  bool Optional;
};
// The 21 archives in the order they are opened.
extern const std::vector<TGameArchiveInfo> GameArchiveOrder;

// A set of the 21 archives: either a set of its own, or the process-wide archive objects that the
// map loader, the path lookup and every other reader of the program use (SharedSet). The members
// name the slots in either case.
class TGameArchives {
  std::array<std::unique_ptr<TXQArchive>, 21> FOwn;
  bool FShared;
  explicit TGameArchives(bool Shared);
  // Slot I (TArchiveKind order) of the set this object stands for.
  std::unique_ptr<TXQArchive>& SlotAt(int I);

public:
  struct SharedSet {};

  std::unique_ptr<TXQArchive>&MobArchive, &Mob2Archive, &Mob001Archive, &NpcArchive, &MapArchive, &Map2Archive,
      &Map001Archive, &Map002Archive, &MorphArchive, &StringArchive, &SoundArchive, &Sound2Archive, &CharacterArchive,
      &BaseArchive, &UIArchive, &ReactorArchive, &EffectArchive, &SkillArchive, &Skill001Archive, &ItemArchive,
      &EtcArchive;

  // An empty set of its own.
  TGameArchives();
  // The process-wide archive objects.
  explicit TGameArchives(SharedSet);
  // A set of its own frees its archives; the process-wide set stays as it is.
  ~TGameArchives();
  TGameArchives(const TGameArchives&) = delete;
  TGameArchives& operator=(const TGameArchives&) = delete;

  bool IsShared() const { return FShared; }
  // The slot of an archive by its name ("Map002"); null for an unknown name.
  std::unique_ptr<TXQArchive>* Slot(const std::string& Name);
  // The archive named Name, or none.
  TXQArchive* Get(const std::string& Name);
  // Puts Archive into the slot named Name (an unknown name fails). In the process-wide set, links
  // in property trees then resolve through the set.
  void Put(const std::string& Name, std::unique_ptr<TXQArchive> Archive);
  // Frees every archive, in declaration order. For the process-wide set the path and texture
  // caches are emptied first, as their entries belong to the archives, and the link lookup goes.
  void Clear();
};

// What opening a folder decided.
struct TFolderSettings {
  bool NewArchiveLayout = false;  // Map002 present: maps are read from it
  bool HasSkill001 = false;
  std::uint8_t UIStyle = 0;  // 3: the newer in-game UI ("UIWindow4.img" in UI)
  bool KoreanData = false;
  std::int32_t NpcFontSize = 12;
};

// The map names by 9-digit id, of the map module's type (TMapNameRec, MapNames).
using TMapNameDict = std::remove_cvref_t<decltype(MapNames)>;

// The entry Folder/Name in the folder, its name compared without regard to letter case (an exact
// match wins, then a regular file); empty when there is none. An entry that is no readable file is
// found all the same, so that opening it reports what it is.
std::filesystem::path FindFileNoCase(const std::filesystem::path& Folder, const std::string& Name);

// A private copy of the archive Name ("Character") of Folder, opened as OpenGameArchives opens it:
// found in any letter case and known by its canonical name ("Character.xq"), so that node paths
// and links of its trees route as those of the shared archive do. None when the folder has no such
// file.
std::unique_ptr<TXQArchive> OpenArchiveCopy(const std::filesystem::path& Folder, const std::string& Name);

// The folder holds a "String.xq" (any letter case).
bool IsGameFolder(const std::filesystem::path& Folder);

// Opens the archives of Folder into Archives (which must be empty) in GameArchiveOrder, the optional
// ones only when their file exists, and takes the layout, UI style and language decisions. Each
// archive is known by its canonical name ("Map.xq"), whatever the letter case on disk. A
// required archive that is missing or unreadable stops the opening with BrackenmoorError; Archives
// is then left empty (Clear).
TFolderSettings OpenGameArchives(const std::filesystem::path& Folder, TGameArchives& Archives);

// The map names of the String archive's "Map.img": every map under every region, keyed by the map's
// name padded to 9 digits; a later duplicate replaces an earlier one.
TMapNameDict BuildMapNames(TXQArchive& StringArchive);

// The rows of the map list: for every file of every sub-directory of the "Map" directory (of Map002
// with the new layout, else of Map), its first 9 characters, followed by two spaces and the map name
// when known; equal rows once, sorted ascending.
std::vector<std::string> BuildMapList(const TGameArchives& Archives, const TFolderSettings& Settings,
                                      const TMapNameDict& Names);

// The rows that contain the trimmed search text, whatever the letter case (all rows for an empty text).
std::vector<std::string> FilterMapList(const std::vector<std::string>& Rows, const std::string& Search);

// The archive-relative path of a map's .img ("Map/Map1/100000000.img") and its archive.
struct TMapLocation {
  TXQArchive* Archive = nullptr;
  std::string ImgPath;
};
TMapLocation MapLocation(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID);

// The node at NodePath of map MapID, without following links; none when the map or node is missing.
TXQIMGEntry* MapNode(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID,
                     const std::string& NodePath);

// The map whose contents MapID shows: the value of its "info/link" when present, else MapID.
std::string ResolveMapLink(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID);

// The minimap of a map: the node whose "canvas" is the picture (none without a minimap). A minimap
// with "canvas/_outlink" names its picture in another map's .img of the same archive.
struct TMiniMapPreview {
  bool HasMiniMap = false;
  TXQIMGEntry* Entry = nullptr;   // the minimap entry (MiniMapEntry)
  TXQIMGEntry* Canvas = nullptr;  // the picture's canvas node, or none
};
TMiniMapPreview FindMiniMap(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID);
