#include "world/TolloCharacterEx.h"

#include <algorithm>
#include <cmath>

#include "core/Global.h"
#include "core/Tools.h"
#include "world/Footholds.h"
#include "world/TolloMap.h"

std::vector<TPlayerEx*> PlayerExList;
std::int32_t PlayerExCount = 0;

namespace {

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

}  // namespace

// ==================================================================================== TPlayerEx

TPlayerEx::TPlayerEx(TSprite* AParent) : TPlayer(AParent) {
  OtherPlayer = true;
  ImageLib = &ImageTextures;
}

TPlayerEx::~TPlayerEx() { std::erase(PlayerExList, this); }

void TPlayerEx::Prepare(float AX, float AY, float GX, float GY) {
  NewZ = ++PlayerExCount;
  SetX(AX);
  SetY(AY);
  FH = nullptr;
  if (FootholdTree) {
    TFoothold* below = nullptr;
    const TPoint ground = FootholdTree->FindBelow({RoundToInt(GX), RoundToInt(GY) - 2}, below);
    if (ground.Y != NoFootholdBelow) FH = below;
  }
  FHGeneration = FootholdGeneration;
  JumpSpeed = 0.6f;
  JumpHeight = 9.5f;
  MaxFallSpeed = 8.0f;
  SetJumpState(jsFalling);
  MoveType = mtJump;
}

TPlayerEx* TPlayerEx::Spawn(const std::string& IDList) {
  if (!SpriteEngine) return nullptr;
  auto* avatar = NewSprite<TPlayerEx>(SpriteEngine.get());
  const float px = LocalPlayer ? LocalPlayer->X() : 0, py = LocalPlayer ? LocalPlayer->Y() : 0;
  avatar->Prepare(px, py - 100, px, py);
  avatar->MoveSpeed = 1.8f;
  avatar->MoveDirection = mdNone;
  PlayerExList.push_back(avatar);
  avatar->Dress(IDList);
  return avatar;
}

void TPlayerEx::Dress(const std::string& IDList) {
  TStringArray ids = Explode("-", IDList);
  std::sort(ids.begin(), ids.end());
  // Nothing follows the list's last "-"; an empty piece names no item.
  for (const std::string& id : ids)
    if (!id.empty()) CreateEquip(id, SpriteEngine.get());
}

void TPlayerEx::UpdateJump() { TJumperSprite::DoMove(1.0f); }

void TPlayerEx::CheckGround() {
  if (FootholdTree && FHGeneration == FootholdGeneration) return;
  FH = nullptr;
  WallFH = nullptr;
  FHGeneration = FootholdGeneration;
  if (JumpState() == jsNone) SetJumpState(jsFalling);
}

void TPlayerEx::ChooseAction() {
  if (JumpState() != jsNone)
    Action = "jump";
  else if (MoveDirection == mdLeft || MoveDirection == mdRight)
    Action = WalkType;
  else if (MoveDirection == mdNone)
    Action = StandType;
  else
    Action = "prone";
}

void TPlayerEx::Land(std::int32_t ZBand) {
  if (JumpState() != jsFalling || !FootholdTree) return;
  TFoothold* below = nullptr;
  const TPoint ground = FootholdTree->FindBelow({RoundToInt(X()), RoundToInt(Y() - VelocityY - 2)}, below);
  if (!below || ground.Y == NoFootholdBelow || Y() < static_cast<float>(ground.Y - 3)) return;
  SetY(static_cast<float>(ground.Y));
  SetJumpState(jsNone);
  FH = below;
  SetZ(below->Z() * 100000 + ZBand);
}

void TPlayerEx::Walk(TWalkRules Rules, std::int32_t ZBand, TPoint P1, TPoint P2) {
  Rules.Slide = FH && !FH->IsWall();
  Rules.Face = [this](bool ToRight) { MirrorX = ToRight; };
  Rules.StandOn = [this, ZBand](TFoothold* F, float AX, float AY) {
    FH = F;
    SetX(AX);
    SetY(AY);
    SetZ(F->Z() * 100000 + ZBand);
  };
  WalkFootholds({*this, FH, WallFH, MoveDirection, MoveType, MoveSpeed, FallEdge, JumpEdge}, Rules, P1, P2);
}

void TPlayerEx::DoMove(float) {
  if (IsDead()) return;
  CheckGround();
  UpdateJump();
  const TPoint P1 = FH ? FH->P1 : TPoint{0, 0};
  const TPoint P2 = FH ? FH->P2 : TPoint{0, 0};

  switch (Random(300)) {
    case 100:
      MirrorX = false;
      MoveDirection = mdLeft;
      break;
    case 150:
      MirrorX = true;
      MoveDirection = mdRight;
      break;
    case 200: MoveDirection = mdNone; break;
    case 290: DoJump = true; break;
    default: break;
  }
  ChooseAction();
  Land(6000);

  TWalkRules rules;
  rules.Roams = true;
  rules.RX0 = BoundLeft + 20;
  rules.RX1 = BoundRight - 20;
  Walk(rules, 6000, P1, P2);
}

// ================================================================================ TAvatarPartEx

void TAvatarPartEx::DoMove(float) {
  if (!Owner) return;
  // A part that shows nothing stays as it is; the hand is always kept up to date.
  if (Image != "hand" && (Alpha() == 0 || !Visible)) return;
  SetX(std::trunc(Owner->X()));
  SetY(std::trunc(Owner->Y()));
  MirrorX = Owner->MirrorX;
  State = Owner->Action;
  switch (Random(500)) {
    case 250:
      FaceFrame = 0;
      Expression = "smile";
      break;
    case 400: Expression = "blink"; break;
    default: break;
  }
  UpdateFrame();
}

void TAvatarPartEx::DoDraw() {
  if (Alpha() == 0 || !Visible) return;
  TAvatarParts::DoDraw();
}

// ================================================================================= module state

void RemovePlayerExList() {
  // Each avatar leaves the list as it is freed; the copy keeps this walk steady.
  const std::vector<TPlayerEx*> avatars = PlayerExList;
  for (TPlayerEx* avatar : avatars) {
    avatar->RemoveSprites();
    avatar->Dead();
  }
  PlayerExList.clear();
}

void ResetTolloCharacterEx() {
  PlayerExList.clear();
  PlayerExCount = 0;
}
