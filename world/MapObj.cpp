/*
 * Builds the map's object sprites from MapRoot's layers and moves them each step. Create finds
 * each object's animation node in the Map, Map001 or Map2 archive and caches it into
 * MapImageEntries and MapTextures through DumpData. It then creates a TMapObj (flow 0) or a
 * TFlowSprite (positive flow) that points at frame 0. Both DoMove methods look up the current
 * frame as InfoPath plus the frame number in that cache and hand the frame clock to
 * AdvanceMapFrame, so Create must run before any DoMove can find pictures.
 */
#include "world/MapObj.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/MapFrames.h"
#include "world/TolloMap.h"

namespace {

// Turns the moveP period and the moveR turn time into radians.
constexpr double TwoPi = 2 * std::numbers::pi;

// A null frame, or one without an "origin" child, gives (0, 0), which leaves the sprite's offset
// at zero.
TPoint OriginOf(const TXQIMGEntry* Frame) {
  if (Frame)
    if (const TXQIMGEntry* o = Frame->Get("origin")) return o->AsVector();
  return {0, 0};
}

}  // namespace

TMapObj::TMapObj(TSprite* AParent) : TSpriteEx(AParent) {}

// Creates nothing when either the map or the sprite engine is missing.
void TMapObj::Create() {
  if (!MapRoot || !SpriteEngine) return;
  // Layers are the MapRoot children named "0" to "7"; a missing layer, or one with no "obj" node,
  // is skipped.
  for (std::int32_t L = 0; L <= 7; ++L) {
    const TXQIMGEntry* layer = MapRoot->Get(std::to_string(L));
    if (!layer) continue;
    const TXQIMGEntry* objs = layer->Get("obj");
    if (!objs) continue;
    for (const auto& child : objs->Children()) {
      const TXQIMGEntry& e = *child;
      const std::string oS = e.Get("oS", "");
      const std::string l0 = e.Get("l0", "");
      const std::string l1 = e.Get("l1", "");
      const std::string l2 = e.Get("l2", "");
      // Objects whose l1 is "cherryBlossom", and the guide/tutorial/key object, never get a
      // sprite.
      if (l1 == "cherryBlossom") continue;
      if (oS == "guide" && l0 == "tutorial" && l1 == "key") continue;

      // inner is the node path inside the archive: oS "acc1", l0 "grass", l1 "a", l2 "0" gives
      // "Obj/acc1.img/grass/a/0". The archive is the first of Map and Map001 that holds the .img
      // file; Map2 is used without a check.
      const std::string inner = "Obj/" + oS + ".img/" + l0 + "/" + l1 + "/" + l2;
      std::string path;
      if (HasImgFile("Map.xq/Obj/" + oS + ".img"))
        path = "Map.xq/" + inner;
      else if (HasImgFile("Map001.xq/Obj/" + oS + ".img"))
        path = "Map001.xq/" + inner;
      else
        path = "Map2.xq/" + inner;
      TXQIMGEntry* node = GetImgEntry(path, false);
      if (!node) continue;
      // The node's own path is the cache key, so the animation is dumped once and every object
      // sharing it reuses the same entries.
      const std::string infoPath = node->GetPath();
      if (!MapImageEntries.contains(infoPath)) DumpData(node, MapImageEntries, MapTextures, ceNone, 0);
      // Frames are the cache entries infoPath + "/0", "/1" and so on; an object with no frame 0
      // gets no sprite.
      const TXQIMGEntry* frame0 = CachedMapFrame(infoPath + "/0");
      if (!frame0) continue;

      const std::int32_t flow = e.Get("flow", 0);
      const std::int32_t x = e.Get("x", 0);
      const std::int32_t y = e.Get("y", 0);
      const std::int32_t z = e.Get("z", 0);
      const bool mirror = e.Get("f", 0) != 0;
      // Flow 0 makes a still or animated prop and any positive flow makes a flowing sprite; a
      // negative flow creates nothing.
      if (flow == 0) {
        TMapObj* o = NewSprite<TMapObj>(SpriteEngine.get());
        o->InfoPath = infoPath;
        o->ImageLib = &MapTextures;
        o->ImageEntry = frame0;
        o->SetX(static_cast<float>(x));
        o->SetY(static_cast<float>(y));
        // Z packs layer and z: layer 2 with z 35 gives 200035, so any object of a higher layer has
        // the larger Z while z stays below 100000.
        o->SetZ(L * 100000 + z);
        o->MirrorX = mirror;
        o->Width = o->ImageWidth();
        o->Height = o->ImageHeight();
        o->TruncMove = true;
        // Moved is cleared for an object with a single frame, and set again when frame 0 has
        // moveType or moveR, which DoMove animates.
        if (!MapImageEntries.contains(infoPath + "/1")) o->Moved = false;
        if (frame0->Get("moveType", 0) != 0) o->Moved = true;
        if (frame0->Get("moveR", 0) != 0) {
          o->Moved = true;
          o->SetDrawMode(1);
        }
        if (frame0->Get("blend", 0) != 0) o->BlendMode = 3;
        o->Origin = OriginOf(frame0);
        // The offset puts the origin at (X, Y); mirrored, the origin is measured from the right
        // edge. Width 80 and origin.X 30 give offset.X -50 mirrored and -30 otherwise.
        o->Offset = {mirror ? o->Origin.X - o->Width : -o->Origin.X, -o->Origin.Y};
      } else if (flow >= 1) {
        TFlowSprite* s = NewSprite<TFlowSprite>(SpriteEngine.get());
        s->InfoPath = infoPath;
        s->ImageLib = &MapTextures;
        s->ImageEntry = frame0;
        s->SetX(static_cast<float>(x));
        s->SetY(static_cast<float>(y));
        // Flowing sprites pack layer and z by 1000, not by 100000 as still objects do.
        s->SetZ(L * 1000 + z);
        s->MirrorX = mirror;
        s->RX = e.Get("rx", 0);
        s->RY = e.Get("ry", 0);
        s->CX = e.Get("cx", 0);
        s->CY = e.Get("cy", 0);
        s->Flow = flow;
        // A zero cx or cy makes the tiled area the whole map width or height, taken from the map
        // info.
        s->Width = s->CX != 0 ? s->CX : static_cast<std::int32_t>(MapInfoNumber("MapWidth"));
        s->Height = s->CY != 0 ? s->CY : static_cast<std::int32_t>(MapInfoNumber("MapHeight"));
        s->Offset = OriginOf(frame0);
        s->SetMapSize(1, 1);
        s->Tiled = true;
        // Flow 2 tiles vertically; any other positive flow tiles horizontally.
        s->TileMode = flow == 2 ? tmVertical : tmHorizontal;
      }
    }
  }
}

// An animation with a "spine" child in the cache is left untouched by this step.
void TMapObj::DoMove(float /*MoveCount*/) {
  if (MapImageEntries.contains(InfoPath + "/spine")) return;
  // ImageEntry is taken for FFrame before AdvanceMapFrame moves FFrame on, so the new frame shows
  // on the next call. A missing frame leaves ImageEntry null and ends the step.
  const TXQIMGEntry* frame = CachedMapFrame(InfoPath + "/" + std::to_string(FFrame));
  ImageEntry = frame;
  if (!frame) return;
  // Defaults: a 100 ms delay, and -1 for both a0 and a1, which leaves the alpha alone.
  const std::int32_t delay = frame->Get("delay", 100);
  const std::int32_t a0 = frame->Get("a0", -1);
  const std::int32_t a1 = frame->Get("a1", -1);
  AdvanceMapFrame(InfoPath, delay, FFrame, FTime);
  ApplyMapFrameAlpha(*this, a0, a1, FTime, delay);

  const std::int32_t moveType = frame->Get("moveType", 0);
  const std::int32_t moveP = frame->Get("moveP", 0);
  const std::int32_t moveH = frame->Get("moveH", 0);
  const std::int32_t moveW = frame->Get("moveW", 0);
  const std::int32_t moveR = frame->Get("moveR", 0);
  if (moveType != 0) {
    // FDelta counts swing time in seconds, 0.017 a step. With moveP the cosine has a period of
    // moveP ms, so moveP 2000 completes one wave in about 118 steps; without moveP the period is
    // 2π seconds.
    FDelta += 0.017;
    const double wave = moveP != 0 ? std::cos(FDelta * 1000 * TwoPi / moveP) : std::cos(FDelta);
    // The swing moves the sprite by wave times -moveW/60 (or -moveH/60) from FX or FY: moveW 120
    // gives up to 2 px either way.
    if (moveType == 1) SetX(static_cast<float>(FX + wave * (-moveW) / 60));
    if (moveType == 2) SetY(static_cast<float>(FY + wave * (-moveH) / 60));
  }
  if (const TXQIMGEntry* o = frame->Get("origin")) Origin = o->AsVector();
  // The offset is recomputed every step because frames can carry different origins.
  Offset = {MirrorX ? Origin.X - ImageWidth() : -Origin.X, -Origin.Y};
  // Each step adds 17/moveR of 2π to the angle, so one full turn takes moveR ms: moveR 3400 needs
  // 200 steps. A turning sprite's offset is zero.
  if (moveR != 0) {
    Angle += static_cast<float>(17.0 / moveR * TwoPi);
    Offset = {0, 0};
  }
}

void TMapObj::DoDraw() {
  if (ShowObj) TSpriteEx::DoDraw();
}

TFlowSprite::TFlowSprite(TSprite* AParent) : TBackgroundSprite(AParent) {}

// Flow 1 lowers X and flow 2 lowers Y by rx*5/60 or ry*5/60 px a step: rx 12 gives 1 px.
void TFlowSprite::DoMove(float /*MoveCount*/) {
  if (Flow == 1) SetX(static_cast<float>(FX - (RX * 5) / 60.0));
  if (Flow == 2) SetY(static_cast<float>(FY - (RY * 5) / 60.0));
  // Uses the same frame clock as TMapObj, but with no alpha, swing or turn.
  const TXQIMGEntry* frame = CachedMapFrame(InfoPath + "/" + std::to_string(FFrame));
  ImageEntry = frame;
  if (!frame) return;
  AdvanceMapFrame(InfoPath, frame->Get("delay", 100), FFrame, FTime);
  if (const TXQIMGEntry* o = frame->Get("origin")) Origin = o->AsVector();
  // Unlike TMapObj, the offset here is the origin itself rather than its negation; mirrored, it is
  // the width minus origin.X.
  Offset = {MirrorX ? ImageWidth() - Origin.X : Origin.X, Origin.Y};
}
