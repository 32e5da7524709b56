/*
 * Keeps one pet, one piece of pet equipment and one pet name tag as sprites of the main engine,
 * each reachable through a global pointer that its own destructor clears. The pet loads its image
 * tree into the shared caches, starts beside the local player on the foothold below, and each step
 * re-checks its ground, runs the jumper physics, advances its animation, follows the player and
 * places its picture. The equipment needs an existing pet: each step it copies the pet's state,
 * frame, position and mirror and takes its pictures from the set keyed by PetID. Each Delete kills
 * its sprite and, for pet and equipment, drops the cached textures of that archive folder.
 */
#include "world/Pet.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "platform/gfx/Texture.h"
#include "world/Footholds.h"
#include "world/LadderRopes.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

// Each pointer is cleared by its own sprite's destructor, by the matching Delete and by
// FinalizePet.
TPet* CurrentPet = nullptr;
TPetNameTag* CurrentPetNameTag = nullptr;
TPetEquip* CurrentPetEquip = nullptr;
std::string PetID;

namespace {

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// Null for any path not yet dumped into ImageEntries; frame stepping relies on that null to find
// where an animation ends.
const TXQIMGEntry* CachedEntry(const std::string& Path) {
  const auto it = ImageEntries.find(Path);
  return it == ImageEntries.end() ? nullptr : it->second;
}

}  // namespace

// Drops from ImageTextures, and destroys, the textures of every cached node under Prefix. Nothing
// else draws these pictures, so a texture left alive without its cache entry would only leak.
void DropCompanionTextures(const std::string& Prefix) {
  // The nodes are collected first so that nothing is erased from ImageTextures while the range-for
  // is still walking it.
  std::vector<const TXQIMGEntry*> nodes;
  for (const auto& [node, texture] : ImageTextures)
    if (GetEntryFullPath(node).starts_with(Prefix)) nodes.push_back(node);
  for (const TXQIMGEntry* node : nodes) {
    const auto it = ImageTextures.find(node);
    // A null texture is only erased, not destroyed.
    if (it->second) gfx::DestroyTexture(it->second);
    ImageTextures.erase(it);
  }
}

// ===================================================================================== TPet

TPet::TPet(TSprite* AParent) : TJumperSprite(AParent) {
  ImageLib = &ImageTextures;
  TruncMove = true;
  // Tag 1, unlike the Tag 0 sprites that a map load removes, lets the pet outlive map loads.
  Tag = 1;
}

TPet::~TPet() {
  // Cleared only when this is still the current pet, so an older pet dying after a newer Create
  // leaves the newer pointer alone.
  if (CurrentPet == this) CurrentPet = nullptr;
}

void TPet::Create(const std::string& ID) {
  TXQIMGEntry* root = ID.empty() ? nullptr : GetImgEntry("Item.xq/Pet/" + ID + ".img/", false);
  if (!root || !SpriteEngine) return;
  // Fills ImageEntries and ImageTextures so that the frame paths StepFrame builds under UpPath
  // resolve.
  DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  TXQIMGEntry* first = root->Get("stand0/0");
  if (!first) return;

  auto* pet = NewSprite<TPet>(SpriteEngine.get());
  CurrentPet = pet;
  pet->State = "stand0";
  pet->Frame = 0;
  pet->UpPath = GetEntryFullPath(root);
  pet->ImageEntry = first;

  float px = 0, py = 0;
  std::int32_t pz = 8 * 100000;  // above every foothold layer while there is no player
  if (LocalPlayer) {
    px = LocalPlayer->X();
    py = LocalPlayer->Y();
    pz = LocalPlayer->Z();
  }
  // Starts 60 left of the player unless that passes BoundLeft: with the player at BoundLeft + 30,
  // x0 would be BoundLeft - 30, so the pet starts at the player's own X.
  float x0 = px - 60;
  if (x0 < static_cast<float>(BoundLeft)) x0 = px;
  pet->SetX(x0);
  pet->SetY(py);
  pet->SetZ(pz);
  // Marks the footholds as belonging to the current tree, so the first CheckGround keeps them.
  pet->FHSerial = FootholdGeneration;
  if (FootholdTree) {
    TFoothold* below = nullptr;
    // The search starts 3 above the start height.
    const TPoint ground = FootholdTree->FindBelow({RoundToInt(x0), RoundToInt(py - 3)}, below);
    if (below && ground.Y != NoFootholdBelow) {
      pet->BelowFH = below;
      pet->FH = below;
      pet->SetX(static_cast<float>(ground.X));
      pet->SetY(static_cast<float>(ground.Y));
    }
  }
  // Without ground below the start point the pet falls until it finds some.
  if (!pet->FH) pet->SetJumpState(jsFalling);
  pet->MoveType = mtJump;
  pet->JumpSpeed = 0.6f;
  pet->JumpHeight = 9.0f;
  pet->MaxFallSpeed = 8.0f;
  pet->MoveDirection = mdNone;
  pet->MoveSpeed = 2.5f;
  pet->PlacePicture();
}

void TPet::Delete() {
  if (!CurrentPet) return;
  CurrentPet->Dead();
  CurrentPet = nullptr;
  DropCompanionTextures("Item.xq/Pet");
}

void TPet::PlaceAt(float AX, float AY) {
  // Moves the equipment as well; TPetEquip derives from TPet, so the cast is an upcast.
  for (TPet* pet : {CurrentPet, static_cast<TPet*>(CurrentPetEquip)}) {
    if (!pet) continue;
    pet->SetX(AX);
    pet->SetY(AY);
    // The old footholds are forgotten and the sprite falls, so the landing in LandAndWalk looks up
    // ground at the new place.
    pet->FH = pet->WallFH = pet->BelowFH = nullptr;
    pet->FHSerial = FootholdGeneration;
    pet->OnLadder = false;
    pet->SetJumpState(jsFalling);
  }
}

void TPet::CheckGround() {
  // Nothing changes while a tree exists and FHSerial matches; a new tree generation, or no tree at
  // all, wipes the stored footholds.
  if (FootholdTree && FHSerial == FootholdGeneration) return;
  FH = WallFH = BelowFH = nullptr;
  FHSerial = FootholdGeneration;
  // Landing is only tried while falling, so a standing pet is made to fall to find ground in the
  // new tree.
  if (JumpState() == jsNone) SetJumpState(jsFalling);
}

// FTime grows by 17 per step whatever MoveCount is. With a delay of 100 it reaches 102 on the
// sixth step, so the frame lasts six steps; a next frame that is not cached wraps Frame to 0. A
// missing frame keeps the previous Path and ImageEntry.
void TPet::StepFrame(const std::string& Prefix) {
  const std::string framePath = Prefix + "/" + State + "/" + std::to_string(Frame);
  const TXQIMGEntry* frame = CachedEntry(framePath);
  if (frame) {
    Path = framePath;
    ImageEntry = const_cast<TXQIMGEntry*>(frame);
  }
  Delay = frame ? frame->Get("delay", std::int32_t{100}) : 100;
  FTime += 17;
  if (FTime > Delay) {
    Frame += 1;
    if (!CachedEntry(Prefix + "/" + State + "/" + std::to_string(Frame))) Frame = 0;
    FTime = 0;
  }
}

// Origin keeps its last value when the shown picture has none. With width 40 and Origin.X 15 the
// offset is -15, or 15 - 40 = -25 when mirrored, so the origin point stays on X on both sides.
void TPet::PlacePicture() {
  std::int32_t width = 0;
  if (const TXQIMGEntry* shown = ImageEntry) {
    if (const TXQIMGEntry* origin = shown->GetChild("origin")) Origin = origin->AsVector();
    if (shown->Canvas()) width = shown->Canvas()->Width();
  }
  Width = width;
  Offset.X = MirrorX ? Origin.X - width : -Origin.X;
  Offset.Y = -Origin.Y;
}

void TPet::Follow() {
  if (!LocalPlayer) return;
  const float px = LocalPlayer->X(), py = LocalPlayer->Y();
  const bool playerOnGround = LocalPlayer->JumpState() == jsNone;
  // The foothold's end points are taken before any move of this step and handed to the walk.
  const TPoint p1 = FH ? FH->P1 : TPoint{0, 0};
  const TPoint p2 = FH ? FH->P2 : TPoint{0, 0};

  Distance = {RoundToInt(std::fabs(px - X())), RoundToInt(std::fabs(py - Y()))};
  // Within 70 on X the pet stands; otherwise it walks toward the player, mirrored when it walks
  // right.
  if (Distance.X < 71) {
    State = "stand0";
    MoveDirection = mdNone;
  } else {
    State = "move";
    const bool toRight = X() < px;
    MirrorX = toRight;
    MoveDirection = toRight ? mdRight : mdLeft;
  }

  // A larger Y is lower down. A pet 120 below a player at 380 (pet at 500) jumps when standing;
  // from 151 to 2000 below it is put on a grounded player; from 200 to 2000 above it is nudged
  // down 5 and falls.
  if (Y() > py) {
    if (Distance.Y >= 100 && Distance.Y <= 150 && JumpState() == jsNone) DoJump = true;
    if (Distance.Y >= 151 && Distance.Y <= 2000 && playerOnGround) {
      SetX(px);
      SetY(py);
    }
  } else if (Y() < py && Distance.Y >= 200 && Distance.Y <= 2000) {
    SetY(Y() + 5);
    SetJumpState(jsFalling);
  }

  if (LocalPlayer->InLadder) {
    // Find sets OnLadder; the pet hangs 20 below the player at a fixed Z of 760000.
    const TLadderRope ladder = TLadderRope::Find({RoundToInt(px), RoundToInt(py)}, OnLadder);
    State = "hang";
    SetX(px);
    SetY(py + 20);
    SetZ(760000);
    // Only a ladder that was found has ends to test against.
    if (OnLadder) {
      if (Y() > static_cast<float>(ladder.Y2 - 10)) SetJumpState(jsFalling);
      // Near the top of the ladder the pet is put on the foothold found from 100 above the player.
      if (Y() < static_cast<float>(ladder.Y1 + 30) && FootholdTree) {
        TFoothold* top = nullptr;
        const TPoint ground = FootholdTree->FindBelow({RoundToInt(px), RoundToInt(py - 100)}, top);
        if (top && ground.Y != NoFootholdBelow) {
          SetY(static_cast<float>(ground.Y));
          FH = top;
        }
      }
    }
  }

  // ZBand 70000 places the pet inside its foothold's layer band.
  LandAndWalk(py, 70000, p1, p2);
}

void TPet::LandAndWalk(float PlayerY, std::int32_t ZBand, TPoint P1, TPoint P2) {
  // A foothold on layer 3 gives 3 * 100000 + 70000 = 370000; without a foothold only ZBand is
  // used.
  const auto layerZ = [ZBand](const TFoothold* F) { return (F ? F->Z() : 0) * 100000 + ZBand; };
  // Landing: only on ground that was found.
  if (JumpState() == jsFalling && FootholdTree) {
    TFoothold* below = nullptr;
    // The search point is moved by VelocityY and 2 more, and the pet lands once it is no more than
    // 3 above the ground found.
    const TPoint ground = FootholdTree->FindBelow({RoundToInt(X()), RoundToInt(Y() - VelocityY - 2)}, below);
    if (below && ground.Y != NoFootholdBelow && Y() >= static_cast<float>(ground.Y - 3)) {
      SetY(static_cast<float>(ground.Y));
      SetJumpState(jsNone);
      FH = below;
      BelowFH = below;
      SetZ(layerZ(FH));
    }
  }

  TWalkRules rules;
  rules.Slide = FH && !FH->IsWall();
  rules.Roams = false;
  // Past a falling edge the pet jumps when it is level with or below the player, and otherwise
  // drops.
  rules.PastFallEdge = [this, PlayerY] {
    if (Y() >= PlayerY)
      DoJump = true;
    else if (JumpState() == jsNone)
      SetJumpState(jsFalling);
  };
  // Near a wall it jumps only when it is not above the player.
  rules.JumpNearWall = [this, PlayerY] { return Y() >= PlayerY; };
  rules.Face = [this](bool ToRight) { MirrorX = ToRight; };
  rules.StandOn = [this, layerZ](TFoothold* F, float AX, float AY) {
    FH = F;
    SetX(AX);
    SetY(AY);
    SetZ(layerZ(F));
  };
  WalkFootholds({*this, FH, WallFH, MoveDirection, MoveType, MoveSpeed, FallEdge, JumpEdge}, rules, P1, P2);

  // A standing pet is rounded to a whole X.
  if (MoveDirection == mdNone) SetX(static_cast<float>(RoundToInt(X())));
}

void TPet::DoMove(float MoveCount) {
  if (IsDead()) return;
  // Ground is checked before the physics so a new map's tree is noticed before the jumper moves;
  // Follow's new State is shown from the next StepFrame on.
  CheckGround();
  TJumperSprite::DoMove(MoveCount);
  StepFrame(UpPath);
  Follow();
  PlacePicture();
}

// ================================================================================ TPetEquip

TPetEquip::~TPetEquip() {
  if (CurrentPetEquip == this) CurrentPetEquip = nullptr;
}

void TPetEquip::Create(const std::string& ID) {
  // Equipment is only put on an existing pet.
  if (!CurrentPet || !SpriteEngine || ID.empty()) return;
  TXQIMGEntry* root = GetImgEntry("Character.xq/PetEquip/" + ID + ".img/", false);
  if (!root) return;
  DumpData(root, ImageEntries, ImageTextures, ceNone, 0);
  const std::string upPath = GetEntryFullPath(root);
  // Equipment without pictures for the current pet is not put on it.
  const TXQIMGEntry* first =
      CachedEntry(upPath + "/" + PetID + "/" + CurrentPet->State + "/" + std::to_string(CurrentPet->Frame));
  // Falls back to the stand0/0 picture of PetID's set when the pet's current state and frame have
  // none.
  if (!first) first = CachedEntry(upPath + "/" + PetID + "/stand0/0");
  if (!first) return;

  auto* equip = NewSprite<TPetEquip>(SpriteEngine.get());
  CurrentPetEquip = equip;
  equip->State = CurrentPet->State;
  equip->Frame = CurrentPet->Frame;
  equip->UpPath = upPath;
  equip->ImageEntry = const_cast<TXQIMGEntry*>(first);
  equip->SetX(CurrentPet->X());
  equip->SetY(CurrentPet->Y());
  // Kept 100 above the pet's Z, here and in every step.
  equip->SetZ(CurrentPet->Z() + 100);
  equip->MirrorX = CurrentPet->MirrorX;
  equip->PlacePicture();
}

void TPetEquip::Delete() {
  if (!CurrentPetEquip) return;
  CurrentPetEquip->Dead();
  CurrentPetEquip = nullptr;
  DropCompanionTextures("Character.xq/PetEquip");
}

// Uses TSpriteEx::DoMove, not the jumper physics, so the equipment never walks or falls by itself;
// its own frame advance is overwritten by the pet's State and Frame, and the picture it picks
// belongs to the values copied in the step before.
void TPetEquip::DoMove(float MoveCount) {
  if (IsDead()) return;
  TSpriteEx::DoMove(MoveCount);
  StepFrame(UpPath + "/" + PetID);
  if (CurrentPet) {
    State = CurrentPet->State;
    Frame = CurrentPet->Frame;
    SetX(CurrentPet->X());
    SetY(CurrentPet->Y());
    SetZ(CurrentPet->Z() + 100);
    MirrorX = CurrentPet->MirrorX;
  }
  PlacePicture();
}

// ============================================================================== TPetNameTag

TPetNameTag::~TPetNameTag() {
  if (CurrentPetNameTag == this) CurrentPetNameTag = nullptr;
}

void TPetNameTag::Create(const std::string& ItemID) {
  if (!SpriteEngine) return;
  TXQIMGEntry* skin = CompanionSkin(GetImgEntry("Item.xq/Pet/" + ItemID + ".img/info/nameTag", false), "3");
  auto* tag = NewSprite<TPetNameTag>(SpriteEngine.get());
  tag->Tag = 1;
  tag->TruncMove = true;
  CurrentPetNameTag = tag;
  tag->Entry = skin;
  // The skin is dumped only when its path is not cached yet.
  if (skin && !ImageEntries.contains(GetEntryFullPath(skin))) DumpData(skin, ImageEntries, ImageTextures, ceNone, 0);
  tag->InitData();
}

void TPetNameTag::ReDraw() {
  // Only sets the flag; the redraw happens in the tag's own drawing.
  if (CurrentPetNameTag) CurrentPetNameTag->IsReDraw = true;
}

void TPetNameTag::Delete() {
  if (!CurrentPetNameTag) return;
  CurrentPetNameTag->Dead();
  CurrentPetNameTag = nullptr;
}

TPoint TPetNameTag::TagOffset() const { return {-150, -28}; }

bool TPetNameTag::OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const { return PlaceAt(CurrentPet, AX, AY, AZ); }

void TPetNameTag::DoDraw() {
  if (CurrentPet) {
    TMedalTag::DoDraw();
  } else {
    // Without a pet a pending redraw request is dropped rather than kept for a later pet.
    IsReDraw = false;
  }
}

void FinalizePet() {
  // Only the pointers and PetID are reset; the sprites are not killed here.
  CurrentPet = nullptr;
  CurrentPetNameTag = nullptr;
  CurrentPetEquip = nullptr;
  PetID.clear();
}
