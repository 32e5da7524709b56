/*
 * Loads one map's .img from the map archive into the live sprite scene and keeps the module-wide
 * state that describes the loaded map. LoadMap first checks that the file exists, then clears the
 * old scene, fills MapInfo from the map's "info" and "miniMap" nodes, builds footholds, ladders,
 * portals, objects and tiles, places the camera bounds, adds mobs, bosses and NPCs, and finally
 * backgrounds and music. MapInfo holds int32, double or text values, and MapInfoNumber and
 * MapInfoText read them back in either form. ReleaseLoadedMap and ResetTolloMap return this state
 * to its defaults in two depths.
 */
#include "world/TolloMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/Tools.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "platform/Error.h"
#include "platform/gfx/Texture.h"
#include "world/Boss.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/MapBack.h"
#include "world/MapObj.h"
#include "world/MapPortal.h"
#include "world/MapTile.h"
#include "world/Mob2.h"
#include "world/MobInfo.h"
#include "world/NameTag.h"
#include "world/Npc.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"

std::unordered_map<std::string, TMapNameRec> MapNames;

std::string CurrentMapID;
std::string LoadedMapID;
TXQIMGEntry* MapRoot = nullptr;
TDataDict MapInfo;
std::int32_t BoundLeft = 0, BoundTop = 0, BoundRight = 0, BoundBottom = 0;
std::int32_t BoundBottomAlt = 0;
std::int32_t DisplayOffsetY = 0;
bool ReloadMap = false;
bool MapLoaded = false;
bool PortalFading = false;
std::int32_t FadeAlpha = 0;
std::int32_t FadeStep = 0;
bool SaveMapMode = false;
bool NewArchiveLayout = false;
bool MapHasMiniMap = false;
TXQIMGEntry* MiniMapEntry = nullptr;
std::int32_t MiniMapWidth = 0, MiniMapHeight = 0;
std::int32_t MapMobCount = 0;
std::string BgmName;
std::deque<std::string> BgmHistory;
std::unique_ptr<TBassHandler> BgmPlayer;
std::string BannerText;
std::int32_t UIStyle = 0;

// These defaults match the ones InitializeTolloMap and ResetTolloMap assign, so changing a flag's
// default means changing it in all three places.
bool ShowTile = true, ShowObj = true, ShowBack = true, ShowFront = true, ShowNpc = true, ShowMob = true,
     ShowPortal = true, ShowMobName = false, ShowID = false, ShowPortalInfo = false, ShowMobInfo = false,
     ShowPlayer = true, ShowFPS = false, ShowFoothold = false, ShowBgmName = false, ShowUI = true, ShowMiniMap = true,
     ShowNpcName = true, ShowNpcChat = true, ShowScrollingBar = false;

namespace {

// A value of a property-tree node as the dictionary keeps it; nodes without value give "".
TDataValue NodeValue(const TXQIMGEntry& Node) {
  // Integers are tested first so that a node read as an integer is stored as int32 rather than as
  // double.
  if (Node.IsInteger()) return Node.AsInt();
  if (Node.IsNumber()) return Node.AsDouble();
  return Node.AsString();
}

// Rounded to the nearest integer (halves to even), held inside the 32-bit range; NaN gives 0.
std::int32_t ToInt32(double Value) {
  // NaN must be caught first because every comparison with NaN is false, so it would reach the
  // cast. Under the default rounding mode 2.5 gives 2, 3.5 gives 4, and 3e10 clamps to INT32_MAX.
  if (std::isnan(Value)) return 0;
  const double r = std::nearbyint(Value);
  if (r <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (r >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// A name missing from MapInfo gives 0 through MapInfoNumber's default.
std::int32_t InfoInt(const std::string& Name) { return ToInt32(MapInfoNumber(Name)); }

// std::abs(INT32_MIN) has no int32 result, so it maps to INT32_MAX, which keeps the width sum in
// PlaceBounds within int64.
std::int32_t Abs32(std::int32_t Value) {
  return Value == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : std::abs(Value);
}

// For example, "100000000" gives "Map/Map1/100000000.img", a path relative to the archive.
std::string MapFolderPath(const std::string& ID) { return "Map/Map" + ID.substr(0, 1) + "/" + ID + ".img"; }

// Step 1 of a load: everything of the previous map goes, except the sprites tagged 1.
void ClearScene() {
  // Only sprites with Tag 1, such as the avatar effects, outlive the load.
  if (SpriteEngine)
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
      TSprite* s = SpriteEngine->Items(i);
      if (s->Tag != 1) s->Dead();
    }
  // The extra avatars (and their parts) wear tag 1 but stay with their map.
  RemovePlayerExList();
  MobImageIDs.clear();
  DroppedMobIDs.clear();
  DroppedNpcIDs.clear();
  MapInfo.clear();
  MapImageEntries.clear();
  for (auto& engine : LayerEngines)
    if (engine) engine->Clear();
  // Textures are destroyed before the map is cleared, so no handle is lost.
  for (auto& [node, texture] : MapTextures) gfx::DestroyTexture(texture);
  MapTextures.clear();
}

void ReadMapInfo() {
  // Info children are copied first, so the four keys written below overwrite any info child that
  // has the same name.
  if (TXQIMGEntry* info = MapRoot->GetChild("info"))
    for (const auto& child : info->Children()) MapInfo[child->Name()] = NodeValue(*child);
  // A missing node or a node without a value yields Default.
  auto readOr = [](const char* Path, TDataValue Default) -> TDataValue {
    const TXQIMGEntry* node = MapRoot->Get(Path);
    return node && node->HasValue() ? NodeValue(*node) : Default;
  };
  MapInfo["MapWidth"] = readOr("miniMap/width", std::int32_t{0});
  MapInfo["MapHeight"] = readOr("miniMap/height", std::int32_t{0});
  // When miniMap has no centre, half the display is used. On an 800x600 display centerX becomes
  // 400.0 and centerY 300.0, stored as doubles.
  MapInfo["centerX"] = readOr("miniMap/centerX", static_cast<double>(DisplaySize.X) / 2);
  MapInfo["centerY"] = readOr("miniMap/centerY", static_cast<double>(DisplaySize.Y) / 2);
}

// The camera bounds and the provisional camera.
void PlaceBounds() {
  // Needs ReadMapInfo's values and, in the else branch, the foothold lists that
  // TFootholdTree::CreateFHs fills.
  const double mapHeight = MapInfoNumber("MapHeight");
  const double centerY = MapInfoNumber("centerY");
  // The provisional camera takes the raw VRBottom, before the mini-map check below can replace
  // BoundBottom.
  if (MapInfo.contains("VRLeft")) {
    BoundLeft = InfoInt("VRLeft");
    BoundBottom = InfoInt("VRBottom");
    if (SpriteEngine) {
      SpriteEngine->WorldX = static_cast<float>(BoundLeft);
      SpriteEngine->WorldY = static_cast<float>(BoundBottom);
    }
    if (MapRoot->GetChild("miniMap")) {
      // With MapHeight 800 and centerY 600, c is 145. A VRBottom of 300 differs by 155, which is
      // over 70, so it becomes 145. A VRBottom of 180 differs by 35 and is kept.
      const std::int32_t c = ToInt32(mapHeight - centerY - 55);
      if (std::abs(static_cast<std::int64_t>(BoundBottom) - c) > 70) BoundBottom = c;
    }
    BoundTop = InfoInt("VRTop");
    BoundRight = InfoInt("VRRight");
  } else {
    // Uses the first entry of FootholdX1List and the last of FootholdX2List as the horizontal
    // extent.
    if (!FootholdX1List.empty()) {
      BoundLeft = FootholdX1List.front();
      BoundRight = FootholdX2List.back();
    } else {
      // Neither viewport bounds nor footholds: the extent the mini map describes.
      const double centerX = MapInfoNumber("centerX");
      BoundLeft = ToInt32(-centerX);
      BoundRight = ToInt32(MapInfoNumber("MapWidth") - centerX);
    }
    // With MapHeight 800 and centerY 600, BoundBottom is 145, BoundBottomAlt is 90 and BoundTop is
    // -550. BoundBottomAlt is set only on this path, so the viewport-bounds path leaves its
    // previous value in place.
    BoundBottom = ToInt32(mapHeight - centerY - 55);
    BoundBottomAlt = ToInt32(static_cast<double>(BoundBottom) - 55);
    BoundTop = ToInt32(50 - centerY);
    if (SpriteEngine) {
      SpriteEngine->WorldX = static_cast<float>(BoundLeft);
      SpriteEngine->WorldY = static_cast<float>(BoundBottom);
    }
  }
  // MapWidth is replaced by |BoundLeft|+|BoundRight|, capped at INT32_MAX. Bounds of -500 and 1200
  // give 1700. MapHeight keeps the mini-map value.
  MapInfo["MapWidth"] = static_cast<std::int32_t>(std::min<std::int64_t>(
      std::int64_t{Abs32(BoundLeft)} + Abs32(BoundRight), std::numeric_limits<std::int32_t>::max()));
}

// Sizes the mini map of map ID (or of the map its info "link" names).
void SizeMiniMap(const std::string& ID) {
  // These paths carry the archive name, unlike MapFolderPath, and go through GetImgEntry.
  const std::string prefix = NewArchiveLayout ? "Map002.xq/Map/Map" : "Map.xq/Map/Map";
  std::string measured = ID;
  // When info/link is present, the linked map's mini map is measured instead. If the link text is
  // empty, no node is looked up and the map has no mini map.
  if (const TXQIMGEntry* link = GetImgEntry(prefix + ID.substr(0, 1) + "/" + ID + ".img/info/link", false))
    measured = link->AsString();
  TXQIMGEntry* node =
      measured.empty() ? nullptr : GetImgEntry(prefix + measured.substr(0, 1) + "/" + measured + ".img/miniMap", false);
  // The sizes are zeroed before any return, so stale values never survive a failed lookup.
  MiniMapWidth = 0;
  MiniMapHeight = 0;
  if (!node) {
    MapHasMiniMap = false;
    MiniMapEntry = nullptr;
    return;
  }
  MapHasMiniMap = true;
  const TXQIMGEntry* picture = nullptr;
  // The outlink text is split on "/" and its third to fifth parts are appended to the Map folder.
  // For example, "a/b/c/d/e" gives "Map.xq/Map/c/d/e". Fewer than five parts counts as a dead
  // link.
  if (const TXQIMGEntry* outlink = node->Get("canvas/_outlink")) {
    const TStringArray parts = Explode("/", outlink->AsString());
    MiniMapEntry = nullptr;
    if (parts.size() >= 5)
      MiniMapEntry = GetImgEntry(
          (NewArchiveLayout ? "Map002.xq/Map/" : "Map.xq/Map/") + parts[2] + "/" + parts[3] + "/" + parts[4], false);
    if (!MiniMapEntry) {
      // The link leads nowhere: the map shows no mini map rather than one without a node.
      MapHasMiniMap = false;
      return;
    }
    picture = MiniMapEntry->GetChild("canvas");
  } else {
    MiniMapEntry = node;
    picture = node->Get2("canvas");
  }
  // Without a canvas the map still counts as having a mini map, but its sizes stay 0.
  if (picture && picture->Canvas()) {
    MiniMapWidth = picture->Canvas()->Width();
    MiniMapHeight = picture->Canvas()->Height();
  }
}

}  // namespace

// Numeric text is parsed with strtod. For example, "12.5" gives 12.5, while "abc" gives Default,
// as does a missing name.
double MapInfoNumber(const std::string& Name, double Default) {
  const auto it = MapInfo.find(Name);
  if (it == MapInfo.end()) return Default;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  const std::string& text = std::get<std::string>(it->second);
  if (!IsNumeric(text)) return Default;
  return std::strtod(text.c_str(), nullptr);
}

// Doubles use %.15g, so 400.0 prints as "400" and 0.1 as "0.1".
std::string MapInfoText(const std::string& Name, const std::string& Default) {
  const auto it = MapInfo.find(Name);
  if (it == MapInfo.end()) return Default;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&it->second)) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", *d);
    return buffer;
  }
  return std::get<std::string>(it->second);
}

void LoadMap(const std::string& ID) {
  // The map's .img is looked up before anything is cleared, so that a missing map leaves the scene.
  TXQArchive* archive = NewArchiveLayout ? Map002Archive.get() : MapArchive.get();
  // An empty ID, or a missing map archive, yields no file and therefore the error below.
  TXQIMGFile* file = archive && !ID.empty() ? archive->GetImgFile(MapFolderPath(ID)) : nullptr;
  if (!file || !file->Root()) {
    BrackenmoorError error("Map " + ID + " not found");
    // The error names the archive, falling back to the archive name the layout implies, and names
    // the path only when there is an ID.
    error.SetPlace(archive ? archive->Name() : std::string(NewArchiveLayout ? "Map002.xq" : "Map.xq"),
                   ID.empty() ? std::string() : MapFolderPath(ID));
    throw error;
  }

  // The scene is cleared only after the new map has been found.
  ClearScene();
  MapRoot = file->Root();
  ReadMapInfo();
  // The new map's sprites take their draw-list places in one pass at the end of the load.
  TDrawListBatch placing(SpriteEngine.get());

  // Footholds must exist before PlaceBounds, which reads FootholdX1List and FootholdX2List.
  TFootholdTree::CreateFHs();
  TLadderRope::Create();
  TMapPortal::Create();
  TMapObj::Create();
  TMapTile::Create();

  // Bounds are placed after the map's structure and before mobs, bosses and NPCs are added.
  PlaceBounds();

  TMob::CreateMapMobs();
  SpawnMapBosses();
  TNpc::Create();
  NpcLabelsDirty = true;

  // Runs on the first load only, because MapLoaded becomes true below and only ReleaseLoadedMap
  // clears it. Later loads keep the existing player.
  if (!MapLoaded) {
    TPlayer::SpawnNew();
    // Render-to-texture keeps its own target state, so the name box needs no surrounding frame.
    TNameTag::Create("SuperGM");
    if (SpriteEngine) SpriteEngine->Move(1.0f);
  }

  // Without ReloadMap the mini-map values of the previous map remain.
  if (ReloadMap) SizeMiniMap(ID);

  MapLoaded = true;
  TMapBack::Create();
  PlayMapBgm();
  RepositionBacks = true;
  EndSkillCast();
  TMobInfo::Create();
  TMobInfo::ReDrawTarget();
}

void PlayMapBgm() {
  // Every ".img" is removed, so "Bgm00.img/Title" becomes "Bgm00/Title".
  BgmName = MapInfoText("bgm");
  for (std::size_t at; (at = BgmName.find(".img")) != std::string::npos;) BgmName.erase(at, 4);

  // Only the last two names are kept. Loading A twice gives [A,A], and the current music keeps
  // playing. Going from [A,A] to B gives [A,B] and B starts. The history stores the name before
  // the substitution below.
  BgmHistory.push_back(BgmName);
  if (BgmHistory.size() > 2) BgmHistory.pop_front();
  if (BgmHistory.size() == 2 && BgmHistory.front() == BgmName) return;

  if (BgmName == "Bgm20/Subway") BgmName = "Bgm03/Subway";

  // A name without a slash looks up the whole name plus ".img", with an empty node name.
  const std::size_t slash = BgmName.find('/');
  const std::string imgName = BgmName.substr(0, slash) + ".img";
  const std::string nodeName = slash == std::string::npos ? std::string() : BgmName.substr(slash + 1);

  // The first sound archive is searched first, and the second only when the first lacks the file.
  TXQIMGFile* file = SoundArchive ? SoundArchive->GetImgFile(imgName) : nullptr;
  if (!file && Sound2Archive) file = Sound2Archive->GetImgFile(imgName);
  if (!file || !file->Root()) return;
  const TXQIMGEntry* node = file->Root()->GetChild(nodeName);
  // Any failed check returns here and leaves the previous music playing.
  if (!node || node->DataType() != tdtSound || !node->Sound() || !node->Sound()->XQReader()) return;

  const TMP3TolloSound& sound = *node->Sound();
  // The old stream is released before the new one is built. Assigning directly would construct the
  // new handler while the old one still exists.
  BgmPlayer.reset();
  BgmPlayer = std::make_unique<TBassHandler>(sound.XQReader()->Stream(), sound.Offset(), sound.DataLength());
  BgmPlayer->PlayLoop();
}

void InitializeTolloMap() {
  // Sound output starts before anything can call PlayMapBgm.
  InitBass();
  MapNames.clear();
  BgmHistory.clear();
  MapInfo.clear();
  ShowTile = ShowObj = ShowBack = ShowFront = ShowNpc = ShowMob = ShowPortal = ShowPlayer = ShowUI = ShowMiniMap =
      ShowNpcName = ShowNpcChat = true;
  ShowMobName = ShowID = ShowPortalInfo = ShowMobInfo = ShowFPS = ShowFoothold = ShowBgmName = ShowScrollingBar = false;
  BannerText = "Welcome to Brackenmoor Client";
}

void FinalizeTolloMap() {
  // The stream goes before the sound output it plays on.
  BgmPlayer.reset();
  FreeBass();
  MapInfo.clear();
  BgmHistory.clear();
  MapNames.clear();
  // Clears the module state after the sound output is gone, so BgmPlayer is already empty at that
  // point.
  ResetTolloMap();
}

// Only the pointer to the map's nodes is dropped, and sprites are left alone. Setting MapLoaded to
// false makes the next LoadMap spawn the player again.
void ReleaseLoadedMap() {
  LoadedMapID.clear();
  MapRoot = nullptr;
  MapInfo.clear();
  BoundLeft = BoundTop = BoundRight = BoundBottom = 0;
  BoundBottomAlt = 0;
  ReloadMap = false;
  MapLoaded = false;
  PortalFading = false;
  FadeAlpha = 0;
  FadeStep = 0;
  SaveMapMode = false;
  MapMobCount = 0;
  BgmName.clear();
  BgmHistory.clear();
  BgmPlayer.reset();
}

// Goes further than ReleaseLoadedMap by also resetting folder-level state and the display flags.
void ResetTolloMap() {
  ReleaseLoadedMap();
  MapNames.clear();
  CurrentMapID.clear();
  DisplayOffsetY = 0;
  NewArchiveLayout = false;
  MapHasMiniMap = false;
  MiniMapEntry = nullptr;
  MiniMapWidth = MiniMapHeight = 0;
  BannerText.clear();
  UIStyle = 0;
  ShowTile = ShowObj = ShowBack = ShowFront = ShowNpc = ShowMob = ShowPortal = ShowPlayer = ShowUI = ShowMiniMap =
      ShowNpcName = ShowNpcChat = true;
  ShowMobName = ShowID = ShowPortalInfo = ShowMobInfo = ShowFPS = ShowFoothold = ShowBgmName = ShowScrollingBar = false;
}
