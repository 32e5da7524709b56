/*
 * Opens the archives of a game folder into a TGameArchives set and records what it found in
 * TFolderSettings, then reads map names, map list rows, map nodes and minimaps from that set. A
 * TGameArchives either keeps its own array of 21 slots or routes every slot to the process-wide
 * archive objects through ArchiveObject and SetArchive; its reference members are bound once, in
 * the constructor, to whichever of the two it stands for. Map readers go through MapLocation,
 * which picks Map002 or Map by NewArchiveLayout, so the settings of the opening must be passed to
 * every later lookup. OpenGameArchives expects an empty set and empties it again on any failure.
 */
#include "app/GameArchives.h"

#include <algorithm>
#include <system_error>

#include <QString>

#include "core/Global.h"
#include "core/Tools.h"
#include "core/XQArchive.h"
#include "core/XQDirectory.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Texture.h"
#include "world/TolloCharacter.h"

namespace fs = std::filesystem;

// The opening order, which differs from the slot order; Put finds the slot by name, so reordering
// this list changes only which archive is opened first and which failure is reported.
const std::vector<TGameArchiveInfo> GameArchiveOrder = {
    {"String", false}, {"Map", false},   {"Map2", true},     {"Map001", true},  {"Mob", false},   {"Mob2", true},
    {"Mob001", true},  {"Map002", true}, {"Npc", false},     {"Sound", false},  {"Sound2", true}, {"Character", false},
    {"Base", false},   {"UI", false},    {"Reactor", false}, {"Effect", false}, {"Skill", false}, {"Skill001", true},
    {"Item", false},   {"Morph", false}, {"Etc", false},
};

namespace {

// Linear, case-sensitive search of ArchiveNames: "Mob" gives 0 and "Map002" gives 7. An unknown
// name gives -1, which Slot turns into null and Put into an error.
int ArchiveIndex(const std::string& Name) {
  for (int i = 0; i < ArchiveCount; ++i) {
    if (Name == ArchiveNames[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

}  // namespace

// FOwn.at throws std::out_of_range for an index outside 0..20. FShared and FOwn are declared
// before the reference members, so they are ready when the constructor binds those members.
std::unique_ptr<TXQArchive>& TGameArchives::SlotAt(int I) {
  return FShared ? ArchiveObject(static_cast<TArchiveKind>(I)) : FOwn.at(static_cast<std::size_t>(I));
}

// The members follow TArchiveKind's order, as ArchiveNames does.
TGameArchives::TGameArchives(bool Shared)
    : FShared(Shared), MobArchive(SlotAt(0)), Mob2Archive(SlotAt(1)), Mob001Archive(SlotAt(2)), NpcArchive(SlotAt(3)),
      MapArchive(SlotAt(4)), Map2Archive(SlotAt(5)), Map001Archive(SlotAt(6)), Map002Archive(SlotAt(7)),
      MorphArchive(SlotAt(8)), StringArchive(SlotAt(9)), SoundArchive(SlotAt(10)), Sound2Archive(SlotAt(11)),
      CharacterArchive(SlotAt(12)), BaseArchive(SlotAt(13)), UIArchive(SlotAt(14)), ReactorArchive(SlotAt(15)),
      EffectArchive(SlotAt(16)), SkillArchive(SlotAt(17)), Skill001Archive(SlotAt(18)), ItemArchive(SlotAt(19)),
      EtcArchive(SlotAt(20)) {
  // Ties the 21 bindings above to the archive count, so adding a kind without a member fails to
  // compile.
  static_assert(ArchiveCount == 21);
}

TGameArchives::TGameArchives() : TGameArchives(false) {}

TGameArchives::TGameArchives(SharedSet) : TGameArchives(true) {}

// Only a set of its own frees its archives. The process-wide objects outlive this object.
TGameArchives::~TGameArchives() {
  if (!FShared) Clear();
}

// Returns the slot rather than the archive, so a caller can reset or replace it in place.
std::unique_ptr<TXQArchive>* TGameArchives::Slot(const std::string& Name) {
  const int index = ArchiveIndex(Name);
  return index < 0 ? nullptr : &SlotAt(index);
}

TXQArchive* TGameArchives::Get(const std::string& Name) {
  auto* slot = Slot(Name);
  return slot ? slot->get() : nullptr;
}

// On an unknown name the exception leaves Put with Archive still owned by the parameter, so that
// archive is destroyed.
void TGameArchives::Put(const std::string& Name, std::unique_ptr<TXQArchive> Archive) {
  const int index = ArchiveIndex(Name);
  if (index < 0) throw BrackenmoorError("Unknown archive " + Name);
  if (FShared) {
    SetArchive(static_cast<TArchiveKind>(index), std::move(Archive));
  } else {
    SlotAt(index) = std::move(Archive);
  }
}

void TGameArchives::Clear() {
  if (!FShared) {
    for (auto& archive : FOwn) archive.reset();
    return;
  }
  // The caches refer to nodes and canvases of the archives that go now; the avatar's items must be
  // read again from the next set.
  ImageEntries.clear();
  LoadedEquipIDs.clear();
  MapImageEntries.clear();
  // Each texture in both dictionaries is passed to DestroyTexture before its dictionary is
  // cleared.
  for (TTextureDict* cache : {&MapTextures, &ImageTextures}) {
    for (auto& [node, texture] : *cache) gfx::DestroyTexture(texture);
    cache->clear();
  }
  ResetArchives();
}

namespace {

// Folds A–Z only, so bytes of non-ASCII names compare as they are: "String.XQ" becomes
// "string.xq".
std::string LowerAscii(std::string Text) {
  for (char& c : Text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Text;
}

// Strips space and bytes 9..13 from both ends. A text of blanks alone becomes empty, since first
// meets last.
std::string Trim(const std::string& Text) {
  const auto isSpace = [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); };
  std::size_t first = 0;
  std::size_t last = Text.size();
  while (first < last && isSpace(static_cast<unsigned char>(Text[first]))) ++first;
  while (last > first && isSpace(static_cast<unsigned char>(Text[last - 1]))) --last;
  return Text.substr(first, last - first);
}

// The text of mob 100100 that tells the data's language.
constexpr const char* kEnglishSnail = "Snail";
constexpr const char* kKoreanSnail = "\xEB\x8B\xAC\xED\x8C\xBD\xEC\x9D\xB4";

}  // namespace

// symlink_status does not follow links, so even a dangling symlink of the exact name is returned.
// If the status query fails, the scan below runs instead. Errors opening or walking the folder end
// the scan with what was found so far, or an empty path.
fs::path FindFileNoCase(const fs::path& Folder, const std::string& Name) {
  std::error_code ec;
  const fs::path exact = Folder / Name;
  // Any entry of that name counts, whatever it is: opening it then says what is wrong with it (a
  // directory, a FIFO, a symlink loop, no permission) instead of "could not be found".
  if (fs::symlink_status(exact, ec).type() != fs::file_type::not_found && !ec) return exact;
  const std::string wanted = LowerAscii(Name);
  fs::path found;
  bool foundRegular = false;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (LowerAscii(it->path().filename().string()) != wanted) continue;
    std::error_code typeError;
    const bool regular = it->is_regular_file(typeError);
    // Several names differing only in case: a regular file first, then the first in name order, so
    // the choice is stable.
    if (found.empty() || (regular && !foundRegular) ||
        (regular == foundRegular && it->path().filename() < found.filename())) {
      found = it->path();
      foundRegular = regular;
    }
  }
  return found;
}

std::unique_ptr<TXQArchive> OpenArchiveCopy(const fs::path& Folder, const std::string& Name) {
  const std::string fileName = Name + ".xq";
  // With an empty folder nothing is searched, and the result is none.
  const fs::path path = Folder.empty() ? fs::path() : FindFileNoCase(Folder, fileName);
  if (path.empty()) return nullptr;
  return std::make_unique<TXQArchive>(path.string(), false, fileName);
}

bool IsGameFolder(const fs::path& Folder) { return !FindFileNoCase(Folder, "String.xq").empty(); }

TFolderSettings OpenGameArchives(const fs::path& Folder, TGameArchives& Archives) {
  TFolderSettings settings;
  try {
    for (const TGameArchiveInfo& info : GameArchiveOrder) {
      const std::string fileName = std::string(info.Name) + ".xq";
      const fs::path path = FindFileNoCase(Folder, fileName);
      if (path.empty()) {
        if (info.Optional) continue;
        throw BrackenmoorError("The archive " + fileName + " could not be found in " + Folder.string());
      }
      // Known by its own name whatever the spelling on disk: node paths start with it.
      auto archive = std::make_unique<TXQArchive>(path.string(), false, fileName);
      // Taken before the move, since archive is empty afterwards.
      TXQArchive& opened = *archive;
      Archives.Put(info.Name, std::move(archive));
      const std::string name = info.Name;
      if (name == "String") {
        std::string snail;
        if (TXQIMGFile* mob = opened.GetImgFile("Mob.img"); mob && mob->Root()) {
          // A missing Mob.img or name leaves snail empty, which gives font size 12 and not Korean.
          snail = mob->Root()->Get("100100/name", "");
        }
        // Font size 11 only for the exact text "Snail"; any other text, the Korean one included,
        // gives 12.
        settings.NpcFontSize = snail == kEnglishSnail ? 11 : 12;
        settings.KoreanData = snail == kKoreanSnail;
      } else if (name == "Map002") {
        settings.NewArchiveLayout = true;
      } else if (name == "UI") {
        if (opened.GetImgFile("UIWindow4.img")) settings.UIStyle = 3;
      } else if (name == "Skill001") {
        settings.HasSkill001 = true;
      }
    }
  } catch (...) {
    Archives.Clear();
    throw;
  }
  return settings;
}

TMapNameDict BuildMapNames(TXQArchive& StringArchive) {
  TMapNameDict names;
  TXQIMGFile* file = StringArchive.GetImgFile("Map.img");
  if (!file || !file->Root()) return names;
  // Two levels: regions, then maps. Missing streetName or mapName become empty strings.
  for (const auto& region : file->Root()->Children()) {
    for (const auto& map : region->Children()) {
      TMapNameRec rec;
      rec.ID = PadIDTo9(map->Name());
      rec.StreetName = map->Get("streetName", "");
      rec.MapName = map->Get("mapName", "");
      names[rec.ID] = rec;
    }
  }
  return names;
}

std::vector<std::string> BuildMapList(const TGameArchives& Archives, const TFolderSettings& Settings,
                                      const TMapNameDict& Names) {
  std::vector<std::string> rows;
  TXQArchive* archive = Settings.NewArchiveLayout ? Archives.Map002Archive.get() : Archives.MapArchive.get();
  if (!archive) return rows;
  // A "Map" entry that is missing or not a directory gives an empty list.
  auto* mapDir = dynamic_cast<TXQDirectory*>(archive->Root().GetEntry("Map"));
  if (!mapDir) return rows;
  for (TXQDirectory* sub : mapDir->SubDirs()) {
    for (TXQFile* file : sub->Files()) {
      // substr gives the whole name when it is shorter than 9 characters. "100000000.img" gives
      // "100000000", then "100000000  " followed by the map name when Names has it.
      const std::string id = file->Name().substr(0, 9);
      auto it = Names.find(id);
      rows.push_back(it != Names.end() ? id + "  " + it->second.MapName : id);
    }
  }
  // The same id can come from several sub-directories, and unique removes only adjacent repeats,
  // so sorting must come first.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<std::string> FilterMapList(const std::vector<std::string>& Rows, const std::string& Search) {
  // Qt's case-insensitive match folds Unicode letters, unlike the ASCII-only folding of file
  // names.
  const QString text = QString::fromStdString(Trim(Search));
  if (text.isEmpty()) return Rows;
  std::vector<std::string> result;
  for (const std::string& row : Rows) {
    if (QString::fromStdString(row).contains(text, Qt::CaseInsensitive)) result.push_back(row);
  }
  return result;
}

TMapLocation MapLocation(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID) {
  TMapLocation location;
  location.Archive = Settings.NewArchiveLayout ? Archives.Map002Archive.get() : Archives.MapArchive.get();
  // The sub-folder is "Map" plus the id's first character: "100000000" gives
  // "Map/Map1/100000000.img". An empty id leaves ImgPath empty, which ImgNode answers with none.
  if (!MapID.empty()) location.ImgPath = "Map/Map" + MapID.substr(0, 1) + "/" + MapID + ".img";
  return location;
}

namespace {

// A null archive, an empty path, or a missing file or root each give none.
TXQIMGEntry* ImgNode(TXQArchive* Archive, const std::string& ImgPath, const std::string& NodePath) {
  if (!Archive || ImgPath.empty()) return nullptr;
  TXQIMGFile* file = Archive->GetImgFile(ImgPath);
  if (!file || !file->Root()) return nullptr;
  return file->Root()->Get(NodePath);
}

}  // namespace

TXQIMGEntry* MapNode(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID,
                     const std::string& NodePath) {
  const TMapLocation location = MapLocation(Archives, Settings, MapID);
  return ImgNode(location.Archive, location.ImgPath, NodePath);
}

std::string ResolveMapLink(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID) {
  // Follows one link only. A linked map that links again is not followed further.
  if (TXQIMGEntry* link = MapNode(Archives, Settings, MapID, "info/link")) return link->AsString();
  return MapID;
}

TMiniMapPreview FindMiniMap(TGameArchives& Archives, const TFolderSettings& Settings, const std::string& MapID) {
  TMiniMapPreview result;
  TXQIMGEntry* miniMap = MapNode(Archives, Settings, MapID, "miniMap");
  if (!miniMap) return result;
  result.HasMiniMap = true;
  if (TXQIMGEntry* outlink = miniMap->Get("canvas/_outlink")) {
    // For the outlink "Map/Map/Map1/100000001.img/miniMap" the parts are "Map", "Map", "Map1",
    // "100000001.img" and "miniMap", giving the .img "Map/Map1/100000001.img" and the node
    // "miniMap".
    const TStringArray parts = Explode("/", outlink->AsString());
    if (parts.size() >= 5) {
      // The linked node lies in the map archive: "Map/" + parts 2, 3 and 4.
      const std::string img = "Map/" + parts[2] + "/" + parts[3];
      // Only the archive is taken from MapID's location; the linked .img is looked up in that same
      // archive.
      TMapLocation location = MapLocation(Archives, Settings, MapID);
      result.Entry = ImgNode(location.Archive, img, parts[4]);
      result.Canvas = result.Entry ? result.Entry->Get("canvas") : nullptr;
    }
    // With fewer than 5 parts, or a link that does not resolve, HasMiniMap stays true while Entry
    // and Canvas are none.
    return result;
  }
  result.Entry = miniMap;
  result.Canvas = miniMap->Get2("canvas");
  return result;
}
