/*
 * Thrown item drops. ThrowOne builds one TMobDrop in the main engine, either a four-frame currency
 * bag or a spinning item icon, loading the item's pictures into the long-lived caches the first
 * time that id is thrown. The two Drop overloads call it Num + 1 times and step the shared
 * DropSpread between calls, which gives each drop its own sideways speed. In DoMove a drop flies
 * as a jumper until it meets a foothold, then rests on it, bobs, and fades out once its step count
 * passes 1000.
 */
#include "world/MobDrop.h"

#include <charconv>
#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "world/Footholds.h"
#include "world/Mob2.h"

float DropSpread = 0;

void ResetMobDrop() { DropSpread = 0; }

namespace {

bool IsCurrencyBag(const std::string& ID) { return ID.starts_with("0900"); }

const TXQIMGEntry* CachedEntry(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

TPoint OriginOf(const TXQIMGEntry* Picture) {
  const TXQIMGEntry* origin = Picture ? Picture->GetChild("origin") : nullptr;
  return origin ? origin->AsVector() : TPoint{0, 0};
}

// The item's node below the Item archive: folder + "/" + the id's first four characters + ".img/" + ID.
std::string ItemNodePath(const std::string& ID) { return ItemCategoryDir(ID) + "/" + ID.substr(0, 4) + ".img/" + ID; }

}  // namespace

// The whole id must parse as a number, or the result is "". Leading zeros parse, so "09000000" has
// the value 9000000, which divides to 9 and gives "Special". "2000000" gives 2 and "Consume".
std::string ItemCategoryDir(const std::string& ID) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(ID.data(), ID.data() + ID.size(), value);
  if (error != std::errc() || end != ID.data() + ID.size()) return "";
  switch (value / 1000000) {
    case 2: return "Consume";
    case 3: return "Install";
    case 4: return "Etc";
    case 5: return "Cash";
    case 9: return "Special";
    default: return "";
  }
}

void LoadDropIcon(const std::string& ID) {
  if (ID.starts_with("01")) return;
  // The marker is written before the load. ThrowOne checks it, so each id loads at most once per
  // run.
  DropData[ID + "/drop"] = std::string("0");
  DumpData(GetImgEntry("Item.xq/" + ItemNodePath(ID), false), ImageEntries, ImageTextures, ceNone, 0);
}

TMobDrop::TMobDrop(TSprite* AParent) : TJumperSprite(AParent) {
  ImageLib = &ImageTextures;
  DoJump = true;
  JumpSpeed = 0.3f;
  JumpHeight = 9.0f;
  MaxFallSpeed = 8.0f;
  CosY = static_cast<float>(Random(100));
}

void TMobDrop::Drop(std::int32_t AX, std::int32_t AY, std::int32_t Num, const std::vector<std::string>& DropList) {
  if (Num < 0 || DropList.empty()) return;
  // The spread starts at Num / 2 + 1 and drops by one before each throw. For Num = 2 it starts at
  // 2, and the three drops get 1, 0 and -1, so MoveX is 0.5, 0 and -0.5. Num = 0 gives a single
  // drop at 0, which goes straight up.
  DropSpread = static_cast<float>(Num / 2 + 1);
  for (std::int32_t i = 0; i <= Num; ++i) {
    DropSpread -= 1;
    ThrowOne(AX, AY, DropList[static_cast<std::size_t>(Random(static_cast<std::int32_t>(DropList.size())))]);
  }
}

void TMobDrop::Drop(std::int32_t AX, std::int32_t AY, std::int32_t Num, const std::string& aID) {
  if (Num < 0) return;
  DropSpread = static_cast<float>(Num / 2 + 1);
  for (std::int32_t i = 0; i <= Num; ++i) {
    DropSpread -= 1;
    ThrowOne(AX, AY, aID);
  }
}

void TMobDrop::ThrowOne(std::int32_t AX, std::int32_t AY, const std::string& ItemID) {
  // Equipment has no drop picture: such an id throws nothing.
  if (!SpriteEngine || ItemID.starts_with("01")) return;
  auto* drop = NewSprite<TMobDrop>(SpriteEngine.get());
  if (!DropData.contains(ItemID + "/drop")) LoadDropIcon(ItemID);
  drop->ID = ItemID;
  if (IsCurrencyBag(ItemID)) {
    // Bag frames are looked up by number under this path, both here and in DoMove.
    drop->ParentPath = "Item.xq/Special/0900.img/" + ItemID + "/iconRaw";
    drop->ImageEntry = CachedEntry(drop->ParentPath + "/0");
    drop->SetDrawMode(0);
  } else {
    drop->ImageEntry = CachedEntry("Item.xq/" + ItemNodePath(ItemID) + "/info/iconRaw");
    drop->SetDrawMode(1);
    // Icons are drawn with rotation from a random start angle. DoMove turns them while they are in
    // the air.
    drop->Angle = static_cast<float>(Random(100));
  }
  drop->SetX(static_cast<float>(AX));
  drop->SetY(static_cast<float>(AY));
  // While it flies, the drop is drawn at the player's depth, or at NoPlayerZ when there is no
  // player. Landing moves it to its foothold's layer.
  drop->SetZ(LocalPlayerView().Z);
  drop->MoveX = DropSpread * 0.5f;
  const TPoint origin = OriginOf(drop->ImageEntry);
  // Pictures are placed by their "origin" point. A picture without one uses (0, 0).
  drop->Offset = {-origin.X, 5 - origin.Y};
  if (drop->ImageEntry && drop->ImageEntry->Canvas()) {
    drop->Width = drop->ImageEntry->Canvas()->Width();
    drop->Height = drop->ImageEntry->Canvas()->Height();
  }
}

void TMobDrop::DoMove(float MoveCount) {
  TJumperSprite::DoMove(MoveCount);
  SetX(X() + MoveX);
  if (JumpState() != jsNone) Angle += 0.5f;

  if (JumpState() == jsFalling && FootholdTree) {
    TFoothold* below = FH;
    // The search starts just above where the drop was at the start of this step. A fast fall that
    // has already passed through the foothold still finds it.
    const TPoint ground = FootholdTree->FindBelow({static_cast<std::int32_t>(std::nearbyint(X())),
                                                   static_cast<std::int32_t>(std::nearbyint(Y() - VelocityY - 2))},
                                                  below);
    // A drop lands when it is less than 10 pixels above the ground or anywhere below it. It then
    // snaps onto the ground and stops rotating.
    if (ground.Y != NoFootholdBelow && below && Y() >= static_cast<float>(ground.Y - 10)) {
      SetY(static_cast<float>(ground.Y));
      SetJumpState(jsNone);
      SetDrawMode(0);
      Offset.X = -12;
      FH = below;
      // Foothold layer times 100000, plus 6000, puts the drop inside its foothold's layer.
      const std::int32_t z = FH->Z() * 100000 + 6000;
      if (z != Z()) SetZ(z);
    }
  }

  if (IsCurrencyBag(ID)) {
    ImageEntry = CachedEntry(ParentPath + "/" + std::to_string(Frame));
    // The bag advances one frame each time FTime passes 100, which is every 6 steps (6 × 17 =
    // 102). It cycles through frames 0 to 3.
    FTime += 17;
    if (FTime > 100) {
      Frame = Frame >= 3 ? 0 : Frame + 1;
      FTime = 0;
    }
    const TPoint origin = OriginOf(ImageEntry);
    Offset = {-origin.X, 3 - origin.Y};
  }

  if (JumpState() == jsNone) {
    MoveX = 0;
    // Each drop starts from a random CosY, so resting drops bob out of step with each other.
    CosY += 0.055f;
    SetY(Y() - static_cast<float>(std::cos(CosY) * 0.15));
  }

  ++TimeCount;
  // After 1000 steps the drop loses 7 alpha per step and goes once alpha falls below 10.
  if (TimeCount > 1000) {
    SetAlpha(Alpha() - 7);
    if (Alpha() < 10) Dead();
  }
}
