#pragma once
// Portals of the current map: every portal in a plain list for the avatar's portal search, and an
// animated sprite on each visible one (type 2) in the main sprite engine.
#include <cstdint>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

struct TPortalInfo {
  std::string ToMap;       // target map id ("999999999": leads nowhere)
  std::string PortalName;  // this portal's name
  std::string ToName;      // the target portal's name in the target map
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t PortalType = 0;
};

// Every portal of the map loaded last, of every type, in node order.
extern std::vector<TPortalInfo> PortalList;
// Returns this module's variable to its declared default (no portals).
void ResetMapPortal();

class TMapPortal : public TSpriteEx {
public:
  explicit TMapPortal(TSprite* AParent);

  // Rebuilds PortalList from MapRoot's "portal" node, caches the portal animation into the map
  // caches and creates a sprite for every portal of type 2.
  static void Create();
  // The portal whose use box (X - 15 < P.X < X + 15, Y - 12 < P.Y < Y + 12) holds P; the last one in
  // list order when several do. OnPortal tells whether any does; the record means nothing otherwise.
  static TPortalInfo Find(TPoint P, bool& OnPortal);

  // Advances the animation: a fixed 100 ms a frame, whatever the frames' delays.
  void DoMove(float MoveCount) override;
  // The picture while ShowPortal is set; the name and target texts while ShowPortalInfo is set.
  void DoDraw() override;

  std::int32_t FTime = 0;
  std::int32_t FFrame = 0;
  std::string InfoPath;  // full path of the animation node; its children "0", "1", ... are the frames
  std::string FPortalName;
  std::int32_t FPortalType = 0;
  std::string FToName;
  std::int32_t FToMap = 0;
  TPoint Origin{0, 0};
};
