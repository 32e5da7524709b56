/*
 * Places reactors as main-engine sprites on the ground below the local player and loops the frames
 * of their state "0". Spawn caches the .img tree once, finds the foothold from 50 above the
 * player, sets the Z from that foothold's layer and decides how the picture hangs; DoMove then
 * steps the frames with the same fixed timing as the pet. Remove kills every TReactor in the
 * engine.
 */
#include "world/Reactor.h"

#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Footholds.h"
#include "world/Mob2.h"

namespace {

TXQIMGEntry* CachedEntry(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

}  // namespace

TReactor::TReactor(TSprite* AParent) : TSpriteEx(AParent) { ImageLib = &ImageTextures; }

std::string TReactor::FramePath(std::int32_t Index) const { return FEntryPath + "/0/" + std::to_string(Index); }

TReactor* TReactor::Spawn(const std::string& ID) {
  if (!SpriteEngine) return nullptr;
  TXQIMGEntry* root = GetImgEntry("Reactor.xq/" + ID + ".img/", false);
  if (!root || !root->GetChild("0")) return nullptr;
  const std::string rootPath = GetEntryFullPath(root);
  // The tree is dumped only the first time its path is missed.
  if (!ImageEntries.contains(rootPath)) DumpData(root, ImageEntries, ImageTextures, ceNone, 0);

  auto* reactor = NewSprite<TReactor>(SpriteEngine.get());
  reactor->Entry = root;
  reactor->FEntryPath = rootPath;
  reactor->ImageEntry = CachedEntry(reactor->FramePath(0));

  const TLocalPlayerView player = LocalPlayerView();
  TFoothold* below = nullptr;
  TPoint ground{NoFootholdBelow, NoFootholdBelow};
  // Without a foothold tree both coordinates stay NoFootholdBelow and BelowFH stays null.
  if (FootholdTree) ground = FootholdTree->FindBelow({RoundToInt(player.X), RoundToInt(player.Y - 50)}, below);
  reactor->SetX(static_cast<float>(ground.X));
  reactor->SetY(static_cast<float>(ground.Y));
  reactor->BelowFH = below;
  // A reactor on layer 2 gets 2 * 100000 + 6000 = 206000; without ground, 6000.
  reactor->SetZ((below ? below->Z() : 0) * 100000 + 6000);

  reactor->Width = reactor->ImageWidth();
  reactor->Height = reactor->ImageHeight();
  // OriginType 1 when state "0" has a second frame.
  reactor->OriginType = root->Get("0/1") ? 1 : 0;
  return reactor;
}

void TReactor::Remove() {
  if (!SpriteEngine) return;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
    if (auto* reactor = dynamic_cast<TReactor*>(SpriteEngine->Items(i))) reactor->Dead();
  }
}

void TReactor::DoMove(float MoveCount) {
  TSpriteEx::DoMove(MoveCount);
  ImageEntry = CachedEntry(FramePath(Frame));
  Delay = ImageEntry ? ImageEntry->Get("delay", std::int32_t{100}) : 100;

  // 17 per step: with a delay of 100 a frame lasts six steps, and a missing next frame wraps to 0.
  FTime += 17;
  if (FTime > Delay) {
    Frame += 1;
    if (!ImageEntries.contains(FramePath(Frame))) Frame = 0;
    FTime = 0;
  }

  if (const TXQIMGEntry* origin = ImageEntry ? ImageEntry->GetChild("origin") : nullptr) Origin = origin->AsVector();
  Offset.X = -Origin.X;
  // Type 1 hangs the picture by its origin; type 0 puts the bottom of a picture of Height (the
  // first frame's height) at Y.
  Offset.Y = OriginType == 1 ? -Origin.Y : -Height;
}

void TReactor::DoDraw() { TSpriteEx::DoDraw(); }
