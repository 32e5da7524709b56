#pragma once
// The map module: loads one map into the living scene and holds the state that describes the
// current map, shared by the scene, the in-game windows and the desktop forms.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/BassHandler.h"
#include "core/Global.h"

class TXQIMGEntry;

struct TMapNameRec {
  std::string ID;
  std::string MapName;
  std::string StreetName;
};

// 9-digit map id text to its names; filled when a game folder is opened.
extern std::unordered_map<std::string, TMapNameRec> MapNames;

extern std::string CurrentMapID;
extern std::string LoadedMapID;
extern TXQIMGEntry* MapRoot;
// Every child of the map's "info" by name, plus "MapWidth", "MapHeight", "centerX", "centerY".
extern TDataDict MapInfo;
extern std::int32_t BoundLeft, BoundTop, BoundRight, BoundBottom;
extern std::int32_t BoundBottomAlt;
extern std::int32_t DisplayOffsetY;
extern bool ReloadMap;
extern bool MapLoaded;
extern bool PortalFading;
extern std::int32_t FadeAlpha;
extern std::int32_t FadeStep;
extern bool SaveMapMode;
extern bool NewArchiveLayout;
extern bool MapHasMiniMap;
extern TXQIMGEntry* MiniMapEntry;
extern std::int32_t MiniMapWidth, MiniMapHeight;
extern std::int32_t MapMobCount;
extern std::string BgmName;
extern std::deque<std::string> BgmHistory;
extern std::unique_ptr<TBassHandler> BgmPlayer;
extern std::string BannerText;
// The in-game UI style of the opened folder (3: the newer style).
extern std::int32_t UIStyle;

// The 20 display flags, in declaration order.
extern bool ShowTile, ShowObj, ShowBack, ShowFront, ShowNpc, ShowMob, ShowPortal, ShowMobName, ShowID, ShowPortalInfo,
    ShowMobInfo, ShowPlayer, ShowFPS, ShowFoothold, ShowBgmName, ShowUI, ShowMiniMap, ShowNpcName, ShowNpcChat,
    ShowScrollingBar;

// Builds the scene of map ID (a 9-digit id).
void LoadMap(const std::string& ID);
// Starts the music named by the map's "bgm".
void PlayMapBgm();
// Module start-up: sound up, dictionaries, flag defaults, banner. Shut-down: the reverse, then
// ResetTolloMap.
void InitializeTolloMap();
void FinalizeTolloMap();
// Returns every variable of this module to its declared default (the music stream stops; the map's
// nodes, owned by the archives, are only let go).
void ResetTolloMap();
// Lets the loaded map go, as before the first load: its nodes and info, the camera bounds, the fade,
// the music and its history. What the folder opening decided (map names, layout, UI style), the
// chosen map and its mini map, the display offset, the banner and the display flags stay.
void ReleaseLoadedMap();

// Number helpers for MapInfo values (numbers and numeric text convert; anything else gives Default).
double MapInfoNumber(const std::string& Name, double Default = 0);
std::string MapInfoText(const std::string& Name, const std::string& Default = "");
