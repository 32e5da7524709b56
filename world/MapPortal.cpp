/*
 * Loads the current map's portals and animates the visible ones. Create caches the shared portal
 * animation, fills PortalList with every portal node of MapRoot and creates a TMapPortal sprite
 * for each portal of type 2. Find reads only PortalList, so it also answers for portals that have
 * no sprite. Each sprite steps through the cached frames under InfoPath at a fixed pace and can
 * draw its name and target as text.
 */
#include "world/MapPortal.h"

#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/TextRenderer.h"
#include "world/TolloMap.h"

std::vector<TPortalInfo> PortalList;

void ResetMapPortal() { PortalList.clear(); }

namespace {

constexpr const char* kPortalAnimation = "Map/MapHelper.img/portal/game/pv";

// Returns null when the path was never dumped into MapImageEntries.
const TXQIMGEntry* CachedMapEntry(const std::string& Path) {
  const auto it = MapImageEntries.find(Path);
  return it == MapImageEntries.end() ? nullptr : it->second;
}

TPoint OriginOf(const TXQIMGEntry* Frame) {
  const TXQIMGEntry* origin = Frame ? Frame->GetChild("origin") : nullptr;
  return origin ? origin->Vector() : TPoint{0, 0};
}

}  // namespace

TMapPortal::TMapPortal(TSprite* AParent) : TSpriteEx(AParent) {}

void TMapPortal::Create() {
  // The list is cleared first, so a new map's Create keeps none of the old map's portals.
  PortalList.clear();

  // The animation is the "default" child of the portal path when present, else the path itself.
  // With neither, infoPath is still the bare path, so the sprites find no frames and keep a null
  // ImageEntry.
  TXQIMGEntry* animation = GetImgEntry(std::string(kPortalAnimation) + "/default", false);
  if (!animation) animation = GetImgEntry(kPortalAnimation, false);
  const std::string infoPath = animation ? GetEntryFullPath(animation) : std::string(kPortalAnimation);
  if (animation) DumpData(animation, MapImageEntries, MapTextures, ceNone, 0);

  TXQIMGEntry* section = MapRoot ? MapRoot->GetChild("portal") : nullptr;
  if (!section) return;
  for (const auto& node : section->Children()) {
    TPortalInfo info;
    // A missing pt, x or y reads as 0, and a missing tm, tn or pn as the text "0".
    info.PortalType = node->Get("pt", std::int32_t{0});
    info.X = node->Get("x", std::int32_t{0});
    info.Y = node->Get("y", std::int32_t{0});
    info.ToMap = node->Get("tm", "0");
    info.ToName = node->Get("tn", "0");
    info.PortalName = node->Get("pn", "0");
    PortalList.push_back(info);

    // Only type 2 gets a sprite; portals of every type stay in PortalList for Find.
    if (info.PortalType != 2 || !SpriteEngine) continue;
    auto* portal = NewSprite<TMapPortal>(SpriteEngine.get());
    portal->ImageLib = &MapTextures;
    portal->InfoPath = infoPath;
    portal->ImageEntry = CachedMapEntry(infoPath + "/0");
    portal->SetX(static_cast<float>(info.X));
    portal->SetY(static_cast<float>(info.Y));
    // A fixed Z of 1000000, above the layer-packed Z of layer 0 to 7 tiles and objects whose own z
    // stays small.
    portal->SetZ(1000000);
    portal->FPortalName = info.PortalName;
    // FToMap reads tm again as an integer, while info.ToMap keeps it as text.
    portal->FToMap = node->Get("tm", std::int32_t{0});
    portal->FToName = info.ToName;
    const TPNGTolloCanvas* picture = portal->ImageEntry ? portal->ImageEntry->Canvas() : nullptr;
    portal->Width = picture ? picture->Width() : 0;
    portal->Height = (picture ? picture->Height() : 0) + 100;
    portal->TruncMove = false;
    const TPoint origin = OriginOf(portal->ImageEntry);
    portal->Offset = {-origin.X, -origin.Y};
  }
}

// Coordinates are widened to 64 bits so x + 15 cannot overflow. The bounds are strict: for a
// portal at (100, 200), P = (114, 211) is inside and (115, 200) is not.
TPortalInfo TMapPortal::Find(TPoint P, bool& OnPortal) {
  OnPortal = false;
  TPortalInfo result;
  for (const TPortalInfo& info : PortalList) {
    const std::int64_t x = info.X, y = info.Y;
    if (x - 15 < P.X && P.X < x + 15 && y - 12 < P.Y && P.Y < y + 12) {
      OnPortal = true;
      result = info;
    }
  }
  return result;
}

void TMapPortal::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  // As with map objects, the frame shown is taken before the counter moves on. FTime rises 17 a
  // step and must pass 100, so the frame changes on every sixth step.
  const TXQIMGEntry* frame = CachedMapEntry(InfoPath + "/" + std::to_string(FFrame));
  ImageEntry = frame;
  FTime += 17;
  if (FTime > 100) {
    ++FFrame;
    if (!CachedMapEntry(InfoPath + "/" + std::to_string(FFrame))) FFrame = 0;
    FTime = 0;
  }
  // The origin comes from the frame shown, or (0, 0) when that frame has none.
  Origin = OriginOf(frame);
  Offset = {-Origin.X, -Origin.Y};
}

void TMapPortal::DoDraw() {
  if (ShowPortal) TSpriteEx::DoDraw();
  // The texts need ShowPortalInfo, the text renderer and an engine; without them only the picture
  // can be drawn.
  if (!ShowPortalInfo || !GameTextRenderer || !Engine()) return;
  // The screen position is the world position minus the engine's view origin, rounded to whole
  // pixels. The three lines sit 120, 105 and 90 px above it and 50 px to the left.
  const float sx = static_cast<float>(std::nearbyint(static_cast<double>(X()) - Engine()->WorldX));
  const float sy = static_cast<float>(std::nearbyint(static_cast<double>(Y()) - Engine()->WorldY));
  const gfx::ColorPair colour = gfx::SameColors(0xFFFF0000u);
  GameTextRenderer->Draw("Name:  " + FPortalName, sx - 50, sy - 120, colour);
  GameTextRenderer->Draw("ToMap:  " + std::to_string(FToMap), sx - 50, sy - 105, colour);
  GameTextRenderer->Draw("ToName:  " + FToName, sx - 50, sy - 90, colour);
}
