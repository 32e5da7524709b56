/*
 * Creates the map's background sprites and moves them each step. Create reads each "back" entry
 * and loads its pictures once per node path. It also picks the layer engine, works out offset,
 * size, starting place and tiling, and stores the animation settings. DoMove shifts each
 * background by the camera's change scaled by rx/ry, or by a constant scroll. A placement from the
 * camera replaces that when RepositionBacks is set or on the first step, and Save Map mode
 * overrides it. DoMove then advances the animation, fade and swing.
 */
#include "world/MapBack.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/MapFrames.h"
#include "world/TolloMap.h"

bool RepositionBacks = false;
double SaveMapRatio = 1;
std::int32_t SaveMapReturnY = 0;

void ResetMapBack() {
  RepositionBacks = false;
  SaveMapRatio = 1;
  SaveMapReturnY = 0;
}

namespace {

// The node's name read as a decimal integer; 0 when it is none.
std::int32_t NameIndex(const std::string& Name) {
  std::int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(Name.data(), Name.data() + Name.size(), value);
  // Anything but a complete decimal number, such as "+3" or "4a", gives 0; the result becomes the
  // sprite's Z.
  if (ec != std::errc() || ptr != Name.data() + Name.size()) return 0;
  return value;
}

float CameraX0() { return SpriteEngine ? SpriteEngine->WorldX : 0.0f; }
float CameraY0() { return SpriteEngine ? SpriteEngine->WorldY : 0.0f; }

}  // namespace

TMapBack::TMapBack(TSprite* AParent) : TBackgroundSprite(AParent) {}

void TMapBack::Create() {
  if (!MapRoot) return;
  const TXQIMGEntry* back = MapRoot->Get("back");
  if (!back) return;
  std::set<std::string> dumped;
  for (const auto& child : back->Children()) {
    const TXQIMGEntry& e = *child;
    const std::string bS = e.Get("bS", "");
    const std::string no = e.Get("no", "0");
    const std::int32_t front = e.Get("front", 0);
    const std::int32_t f = e.Get("f", 0);
    std::int32_t ani = e.Get("ani", 0);
    const std::int32_t cx = e.Get("cx", 0);
    const std::int32_t cy = e.Get("cy", 0);
    // Only 0 and 1 are kept for ani; larger values are treated as still.
    if (ani > 1) ani = 0;
    const std::int32_t index = NameIndex(e.Name());
    if (bS.empty() || (bS == "lebenLab" && ani == 1)) continue;

    const std::string inner = "Back/" + bS + ".img/" + (ani == 1 ? "ani/" : "back/") + no;
    std::string path;
    // The set is looked for in Map, then in Map001; when neither has it, the path goes to Map2
    // without a check.
    if (HasImgFile("Map.xq/Back/" + bS + ".img"))
      path = "Map/" + inner;
    else if (HasImgFile("Map001.xq/Back/" + bS + ".img"))
      path = "Map001/" + inner;
    else
      path = "Map2/" + inner;
    TXQIMGEntry* node = GetImgEntry(path, false);
    if (!node) continue;
    const std::string nodePath = node->GetPath();
    // Each picture node is dumped into the caches once per Create, however many entries share it.
    if (dumped.insert(nodePath).second) DumpData(node, MapImageEntries, MapTextures, ceNone, 0);

    // A front value other than 1 goes to the back layer: there are only two layer engines.
    TSpriteEngine* engine = LayerEngines[front == 1 ? 1 : 0].get();
    if (!engine) continue;
    TMapBack* b = NewSprite<TMapBack>(engine);
    b->PosX = e.Get("x", 0);
    b->PosY = e.Get("y", 0);
    b->BackType = e.Get("type", 0);
    b->RX = e.Get("rx", 0);
    b->RY = e.Get("ry", 0);
    b->Front = front;
    b->MirrorX = f == 1;
    b->FHasAnim = ani == 1;
    b->FFrame = 0;
    b->ImageLib = &MapTextures;
    b->InfoPath = nodePath;
    if (!b->FHasAnim) {
      b->ImageEntry = node;
      if (node->Get("blend", 0) != 0) b->BlendMode = 3;
    } else {
      b->ImageEntry = CachedMapFrame(nodePath + "/0");
      b->MoveType = node->Get("0/moveType", 0);
      b->MoveR = node->Get("0/moveR", 0);
      b->MoveH = node->Get("0/moveH", 0);
    }

    const std::int32_t pw = b->ImageWidth();
    TPoint origin{0, 0};
    if (b->ImageEntry)
      if (const TXQIMGEntry* o = b->ImageEntry->Get("origin")) origin = o->AsVector();
    // The origin's X is clamped into 0 to picture width: origin.X -5 gives 0, and 300 on a
    // 200-wide picture gives 200.
    b->Offset = {std::clamp(origin.X, 0, std::max(pw, 0)), origin.Y};
    b->Width = cx != 0 ? cx : pw;
    b->Height = cy != 0 ? cy : b->ImageHeight();
    b->SetMapSize(1, 1);

    const double wx = CameraX0(), wy = CameraY0();
    const double W = DisplaySize.X, H = DisplaySize.Y;
    // Example: camera at 0, an 800-wide display, PosX 10 and RX 0 give X = 0 - 10 - 1 * 400 =
    // -410; RX -100 removes the camera term, giving -10.
    b->SetX(static_cast<float>(wx - b->PosX - (b->RX + 100) / 100.0 * (W / 2 + wx)));
    // Unlike DoMove's placement, this one leaves out DisplayOffsetY; the first step places the
    // sprite again anyway.
    b->SetY(static_cast<float>(wy - b->PosY - (b->RY + 100) / 100.0 * (H / 2 + wy)));
    b->SetZ(index);

    // Types 1 to 7 tile; 0 and any other value draw the picture once.
    switch (b->BackType) {
      case 1:
      case 4:
        b->Tiled = true;
        b->TileMode = tmHorizontal;
        break;
      case 2:
      case 5:
        b->Tiled = true;
        b->TileMode = tmVertical;
        break;
      case 3:
      case 6:
      case 7:
        b->Tiled = true;
        b->TileMode = tmFull;
        break;
      default: break;
    }
  }
}

void TMapBack::DoMove(float /*MoveCount*/) {
  const double dX = CameraDeltaX, dY = CameraDeltaY;
  double x = FX, y = FY;
  switch (BackType) {
    case 0:
    case 1:
    case 2:
    case 3:
      // Parallax: RX 50 and a camera move of 10 shift the background by 5 against the move.
      if (dX != 0) x -= RX * dX / 100;
      if (dY != 0) y -= RY * dY / 100;
      break;
    case 4:
    case 6:
      // Types 4 and 6 follow the camera horizontally and also drift by RX*5/60 per step: RX 12
      // moves 1 unit toward smaller X each step.
      if (dX != 0) x += dX;
      if (dY != 0) y -= RY * dY / 100;
      x -= (RX * 5) / 60.0;
      break;
    case 5:
    case 7:
      if (dX != 0) x -= RX * dX / 100;
      // Types 5 and 7 do the same vertically, driven by RY.
      if (dY != 0) y += dY;
      y -= (RY * 5) / 60.0;
      break;
    default: break;
  }

  const double wx = CameraX0(), wy = CameraY0();
  const double W = DisplaySize.X, H = DisplaySize.Y;
  // A new background stands where its creation put it, for the camera of that moment; a frame drawn
  // before its first step may have taken the placing request away already.
  if (RepositionBacks || !FPlaced) {
    FPlaced = true;
    // The placement replaces the delta-shifted position entirely.
    x = wx - PosX - (RX + 100) / 100.0 * (W / 2 + wx);
    y = wy - PosY - (RY + 100) / 100.0 * (H / 2 + wy + DisplayOffsetY);
  }
  if (SaveMapMode) {
    // The whole-map picture places backs against the map bounds instead of the display:
    // horizontally with a fixed 683 in place of half the display width, vertically by B measured
    // from BoundTop.
    x = wx - PosX - (RX + 100) / 100.0 * (wx + 683);
    // Maps whose info holds "VRLeft" take B from BoundBottom, all others from BoundBottomAlt.
    const double B = MapInfo.contains("VRLeft") ? BoundBottom - 300 : BoundBottomAlt - 400;
    if (Front == 1)
      y = BoundTop - PosY - (RY + 100) / 100.0 * B;
    else {
      y = BoundTop - PosY - (SaveMapRatio * RY + 100) / 100.0 * B;
      // A back that holds still on the screen vertically (a sky) shows above every part of the map
      // in the live view, so in the whole-map picture it starts at the picture's top edge at the
      // latest: placed for the map's bottom it would leave a band above it where backs glued to
      // the map (an earth backdrop) show through.
      const bool stillVertically = RY == 0 && BackType >= 0 && BackType <= 6 && BackType != 5;
      // Example: Offset.Y 50 and y -80 give -y - 50 = 30 > 0, so y becomes -50.
      if (stillVertically && -y - Offset.Y > 0) y = -Offset.Y;
      // The vertical shift applies only to the back layer.
      y -= SaveMapReturnY;
    }
  }

  if (FHasAnim) {
    const TXQIMGEntry* frame = CachedMapFrame(InfoPath + "/" + std::to_string(FFrame));
    ImageEntry = frame;
    // When the frame is missing or lacks the keys, the delay defaults to 100 and a0 and a1 to -1.
    const std::int32_t delay = frame ? frame->Get("delay", 100) : 100;
    const std::int32_t a0 = frame ? frame->Get("a0", -1) : -1;
    const std::int32_t a1 = frame ? frame->Get("a1", -1) : -1;
    AdvanceMapFrame(InfoPath, delay, FFrame, FTime);
    ApplyMapFrameAlpha(*this, a0, a1, FTime, delay);

    const std::int32_t moveP = frame ? frame->Get("moveP", 0) : 0;
    const std::int32_t moveW = frame ? frame->Get("moveW", 0) : 0;
    if (MoveType != 0) {
      // FDelta grows by 0.017 each step, so FDelta*1000 advances by 17 per step; with moveP 1700
      // one swing period lasts 100 steps.
      FDelta += 0.017;
      constexpr double TwoPi = 2 * std::numbers::pi;
      switch (MoveType) {
        case 1: x += (moveP != 0 ? std::cos(FDelta * 1000 * TwoPi / moveP) : std::cos(FDelta)) * (-moveW) / 60; break;
        // The vertical swing uses MoveH, read from frame 0 at creation, while the horizontal one
        // reads moveW from the current frame.
        case 2: y += (moveP != 0 ? std::cos(FDelta * 1000 * TwoPi / moveP) : std::cos(FDelta)) * (-MoveH) / 60; break;
        case 3:
          // A rotation period of 0 would turn by an infinite angle: such a background stays upright.
          if (MoveR != 0) {
            SetDrawMode(1);
            // Each step turns by 17/MoveR of a full turn: MoveR 17000 completes one turn every
            // 1000 steps.
            Angle += static_cast<float>(17.0 / MoveR * TwoPi);
          }
          break;
        default: break;
      }
    }
    if (frame)
      if (const TXQIMGEntry* o = frame->Get("origin")) Origin = o->AsVector();
    // When mirrored, the offset is measured from the right edge: width 100 and origin 30 give 70.
    Offset.X = MirrorX ? ImageWidth() - Origin.X : Origin.X;
    Offset.Y = Origin.Y;
  }
  SetX(static_cast<float>(x));
  SetY(static_cast<float>(y));
}

TColor4 TMapBack::CellColors() const {
  // Alpha's low byte becomes the colour's top byte over white: 128 gives 0x80FFFFFF, and -1 gives
  // 0xFFFFFFFF.
  return gfx::SameColor4((static_cast<std::uint32_t>(Alpha()) & 0xFFu) << 24 | 0x00FFFFFFu);
}

void TMapBack::DoDraw() {
  TBackgroundSprite::DoDraw();
  RepositionBacks = false;
}
