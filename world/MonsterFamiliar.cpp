/*
 * A monster familiar and its ring name tag. Create loads a mob image into the caches, makes a
 * TMonsterFamiliar that starts 130 pixels left of the local player, and keeps it in
 * CurrentFamiliar. Only that pointer is followed by PlaceAt, Delete and the name tag. Each step
 * checks the ground, moves the jumper, advances the frame, and then steers toward the player
 * through FollowFamiliar. TFamiliarNameTag is made from a ring's "nameTag" skin, kept in
 * CurrentFamiliarNameTag, and places itself on CurrentFamiliar. The destructors clear these
 * globals when they point at the dying object.
 */
#include "world/MonsterFamiliar.h"

#include <cmath>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/Footholds.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

TMonsterFamiliar* CurrentFamiliar = nullptr;
TFamiliarNameTag* CurrentFamiliarNameTag = nullptr;

namespace {

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// Foothold layer times 100000, plus 50000. Without a foothold the Z is 50000, the same offset used
// as layer 0.
std::int32_t FamiliarZ(const TFoothold* F) { return (F ? F->Z() : 0) * 100000 + 50000; }

// The mob image's root path: the Mob archive when it has the .img, else Mob001, else Mob2.
std::string FamiliarRoot(const std::string& ID) {
  const std::string file = ID + ".img";
  if (MobArchive && MobArchive->GetImgFile(file)) return "Mob.xq/" + file + "/";
  if (Mob001Archive && Mob001Archive->GetImgFile(file)) return "Mob001.xq/" + file + "/";
  // Mob2 is used without a check. GetImgEntry then finds nothing for an id in none of the
  // archives, and Create returns.
  return "Mob2.xq/" + file + "/";
}

}  // namespace

TMonsterFamiliar::TMonsterFamiliar(TSprite* AParent) : TPet(AParent) {}

TMonsterFamiliar::~TMonsterFamiliar() {
  if (CurrentFamiliar == this) CurrentFamiliar = nullptr;
}

void TMonsterFamiliar::Create(const std::string& ID) {
  if (ID.empty() || !SpriteEngine) return;
  TXQIMGEntry* root = GetImgEntry(FamiliarRoot(ID), false);
  if (!root) return;
  DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  // Of "stand" and "fly", the one that comes later among the image's actions.
  std::string start;
  TXQIMGEntry* first = nullptr;
  for (const auto& action : root->Children())
    if ((action->Name() == "stand" || action->Name() == "fly") && action->GetChild("0")) {
      start = action->Name();
      first = action->GetChild("0");
    }
  if (!first) return;

  auto* familiar = NewSprite<TMonsterFamiliar>(SpriteEngine.get());
  // The pointer is replaced without killing any familiar it pointed at before.
  CurrentFamiliar = familiar;
  familiar->State = start;
  familiar->Frame = 0;
  familiar->UpPath = GetEntryFullPath(root);
  familiar->ImageEntry = first;
  familiar->FollowDistance = 130;

  float px = 0, py = 0;
  if (LocalPlayer) {
    px = LocalPlayer->X();
    py = LocalPlayer->Y();
  }
  float x0 = px - 130;
  // If 130 pixels left of the player is past the map's left bound, the familiar starts at the
  // player's own x instead.
  if (x0 < static_cast<float>(BoundLeft)) x0 = px;
  familiar->SetX(x0);
  familiar->SetY(py);
  // The current FootholdGeneration is stamped next to the foothold pointers set just below.
  familiar->FHSerial = FootholdGeneration;
  if (FootholdTree) {
    TFoothold* below = nullptr;
    // The search starts 100 pixels above the player's feet, so a foothold up to that height above
    // the player still counts as ground.
    const TPoint ground = FootholdTree->FindBelow({RoundToInt(x0), RoundToInt(py - 100)}, below);
    if (below && ground.Y != NoFootholdBelow) {
      familiar->BelowFH = below;
      familiar->FH = below;
      familiar->SetX(static_cast<float>(ground.X));
      familiar->SetY(static_cast<float>(ground.Y));
    }
  }
  familiar->SetZ(FamiliarZ(familiar->FH));
  // Without ground below the start point the familiar falls until it finds some.
  if (!familiar->FH) familiar->SetJumpState(jsFalling);
  familiar->MoveType = mtJump;
  familiar->JumpSpeed = 0.6f;
  familiar->JumpHeight = 9.0f;
  familiar->MaxFallSpeed = 8.0f;
  familiar->MoveDirection = mdNone;
  familiar->MoveSpeed = 2.5f;
  familiar->PlacePicture();
}

void TMonsterFamiliar::Delete() {
  if (!CurrentFamiliar) return;
  CurrentFamiliar->Dead();
  CurrentFamiliar = nullptr;
  for (const char* prefix : {"Mob.xq/", "Mob001.xq/", "Mob2.xq/"}) DropCompanionTextures(prefix);
}

void TMonsterFamiliar::PlaceAt(float AX, float AY) {
  if (!CurrentFamiliar) return;
  CurrentFamiliar->SetX(AX);
  CurrentFamiliar->SetY(AY);
  // After a jump to a new point, every foothold pointer from the old spot is cleared. The familiar
  // then falls until it finds ground.
  CurrentFamiliar->FH = CurrentFamiliar->WallFH = CurrentFamiliar->BelowFH = nullptr;
  CurrentFamiliar->FHSerial = FootholdGeneration;
  CurrentFamiliar->SetJumpState(jsFalling);
}

void TMonsterFamiliar::FollowFamiliar() {
  if (!LocalPlayer) return;
  const float px = LocalPlayer->X(), py = LocalPlayer->Y();
  const bool playerOnGround = LocalPlayer->JumpState() == jsNone;
  // The ends of the foothold are taken before this step's movement and passed to LandAndWalk.
  const TPoint p1 = FH ? FH->P1 : TPoint{0, 0};
  const TPoint p2 = FH ? FH->P2 : TPoint{0, 0};

  Distance = {RoundToInt(std::fabs(px - X())), RoundToInt(std::fabs(py - Y()))};
  // With the player at x = 300, a familiar at 100 is 200 away. That is more than 130, so it walks
  // right, mirrored. At x = 200 it is 100 away and stands.
  if (Distance.X > FollowDistance) {
    State = "move";
    const bool toRight = X() < px;
    MirrorX = toRight;
    MoveDirection = toRight ? mdRight : mdLeft;
  } else {
    State = "stand";
    MoveDirection = mdNone;
  }

  FollowAvatarVertically(*this, Distance.Y, px, py, playerOnGround, LocalPlayer->InLadder);

  // 50000 is the same offset FamiliarZ adds, so landing uses the familiar's usual depth within the
  // layer.
  LandAndWalk(py, 50000, p1, p2);
}

void TMonsterFamiliar::DoMove(float MoveCount) {
  if (IsDead()) return;
  // The ground is checked before the jumper moves. FollowFamiliar runs after the frame step, and
  // PlacePicture runs last so the picture matches the final position.
  CheckGround();
  TJumperSprite::DoMove(MoveCount);
  StepFrame(UpPath);
  FollowFamiliar();
  PlacePicture();
}

// ========================================================================== TFamiliarNameTag

TFamiliarNameTag::~TFamiliarNameTag() {
  if (CurrentFamiliarNameTag == this) CurrentFamiliarNameTag = nullptr;
}

void TFamiliarNameTag::Create(const std::string& ItemID) {
  if (!SpriteEngine) return;
  const TXQIMGEntry* skinName = GetImgEntry("Character.xq/Ring/" + ItemID + ".img/info/nameTag", false);
  // If the ring has no "nameTag" value, this path names the whole NameTag file. The check below
  // rejects it.
  TXQIMGEntry* skin = GetImgEntry("UI.xq/NameTag.img/" + (skinName ? skinName->AsString() : std::string()), false);
  // Without a skin of its own the path names the whole skin file: no tag.
  if (!skin || !skinName) return;
  auto* tag = NewSprite<TFamiliarNameTag>(SpriteEngine.get());
  tag->Tag = 1;
  tag->TruncMove = true;
  CurrentFamiliarNameTag = tag;
  tag->Entry = skin;
  // The skin is dumped into the caches only when its path is not cached yet.
  if (!ImageEntries.contains(GetEntryFullPath(skin))) DumpData(skin, ImageEntries, ImageTextures, ceNone, 0);
  tag->InitData();
}

void TFamiliarNameTag::ReDraw() {
  if (CurrentFamiliarNameTag) CurrentFamiliarNameTag->IsReDraw = true;
}

void TFamiliarNameTag::Delete() {
  if (!CurrentFamiliarNameTag) return;
  CurrentFamiliarNameTag->Dead();
  CurrentFamiliarNameTag = nullptr;
}

bool TFamiliarNameTag::OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const {
  // The tag takes its place from CurrentFamiliar through the shared PlaceAt helper.
  return PlaceAt(CurrentFamiliar, AX, AY, AZ);
}

void TFamiliarNameTag::DoDraw() {
  if (CurrentFamiliar) {
    TLabelRingTag::DoDraw();
  } else {
    // With no familiar, nothing is drawn and the pending redraw is dropped, so it does not wait
    // for a familiar that may never come.
    IsReDraw = false;
  }
}

void FinalizeMonsterFamiliar() {
  // Only the pointers are cleared. The sprites themselves are left to their engine.
  CurrentFamiliar = nullptr;
  CurrentFamiliarNameTag = nullptr;
}
