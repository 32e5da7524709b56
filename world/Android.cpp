/*
 * Keeps the current android and its name tag in two module globals, which each destructor clears
 * only when the dying sprite is the one recorded. SpawnNew makes the android in the main engine
 * and Spawn dresses it. Each DoMove step grounds it, chooses walking or standing from its
 * horizontal gap to the local player, and walks with rules that jump when level with or below the
 * player and fall otherwise. PlaceAt drops the foothold links so the ground is looked up again.
 * The tag draws only while an android exists and takes its place from that android.
 */
#include "world/Android.h"

#include <cmath>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "core/XqUtils.h"
#include "world/Footholds.h"
#include "world/TolloMap.h"

TAndroidPlayer* CurrentAndroid = nullptr;
TAndroidNameTag* CurrentAndroidNameTag = nullptr;

namespace {

// std::nearbyint rounds in the current rounding mode, to nearest with ties to even by default, so
// 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// The same Z band is handed to Land and to Walk in every step.
constexpr std::int32_t kAndroidZBand = 50000;

}  // namespace

// =============================================================================== TAndroidPlayer

TAndroidPlayer::TAndroidPlayer(TSprite* AParent) : TPlayerEx(AParent) {}

TAndroidPlayer::~TAndroidPlayer() {
  // The comparison keeps an older android that dies after a newer one was spawned from clearing
  // the newer one's pointer.
  if (CurrentAndroid == this) CurrentAndroid = nullptr;
}

TAndroidPlayer* TAndroidPlayer::SpawnNew() {
  if (!SpriteEngine) return nullptr;
  // The android follows the player from map to map: it is kept out of the extra avatars' list,
  // which the map loader empties.
  auto* android = NewSprite<TAndroidPlayer>(SpriteEngine.get());
  // Without a local player both coordinates are 0, so the android is prepared at (0, -80) above
  // (0, 0).
  const float px = LocalPlayer ? LocalPlayer->X() : 0, py = LocalPlayer ? LocalPlayer->Y() : 0;
  android->Prepare(px, py - 80, px, py);
  android->MoveSpeed = 2.1f;
  android->MoveDirection = mdLeft;
  android->FollowDistance = 100;
  CurrentAndroid = android;
  return android;
}

void TAndroidPlayer::Spawn(const std::string& IDList) {
  RemoveSprites();
  ShowHair = false;
  DressCap = false;
  Dress(IDList);
}

void TAndroidPlayer::Delete() {
  if (!CurrentAndroid) return;
  CurrentAndroid->RemoveSprites();
  CurrentAndroid->Dead();
  CurrentAndroid = nullptr;
}

void TAndroidPlayer::PlaceAt(float AX, float AY) {
  TAndroidPlayer* android = CurrentAndroid;
  if (!android) return;
  android->SetX(AX);
  android->SetY(AY);
  // All three foothold links are dropped and the generation stamp is set to the current one, so
  // while falling the android searches the footholds it is now among instead of keeping stale
  // ones.
  android->FH = android->WallFH = android->BelowFH = nullptr;
  android->FHGeneration = FootholdGeneration;
  android->SetJumpState(jsFalling);
}

void TAndroidPlayer::Follow() {
  if (!LocalPlayer) {
    MoveDirection = mdNone;
    return;
  }
  const float px = LocalPlayer->X(), py = LocalPlayer->Y();
  const bool playerOnGround = LocalPlayer->JumpState() == jsNone;
  // Absolute gaps, rounded. With the player at x 300 and the android at 150.4, X is 150, which is
  // over 100: it walks right and is mirrored.
  Distance = {RoundToInt(std::fabs(px - X())), RoundToInt(std::fabs(py - Y()))};
  if (Distance.X > FollowDistance) {
    Action = WalkType;
    const bool toRight = X() < px;
    MirrorX = toRight;
    MoveDirection = toRight ? mdRight : mdLeft;
  } else {
    Action = StandType;
    MoveDirection = mdNone;
  }

  // The vertical gap goes on with whether the player stands on ground and whether it is on a
  // ladder.
  FollowAvatarVertically(*this, Distance.Y, px, py, playerOnGround, LocalPlayer->InLadder);
}

void TAndroidPlayer::DoMove(float) {
  if (IsDead()) return;
  CheckGround();
  if (!FH) BelowFH = nullptr;
  UpdateJump();
  // The ends are taken before Follow and Land can change FH, so Walk gets the foothold the step
  // began on. Both are (0, 0) while airborne.
  const TPoint P1 = FH ? FH->P1 : TPoint{0, 0};
  const TPoint P2 = FH ? FH->P2 : TPoint{0, 0};
  Follow();
  Land(kAndroidZBand);
  // BelowFH keeps the last foothold stood on. It is cleared above once CheckGround finds none.
  if (JumpState() == jsNone) BelowFH = FH;

  const float py = LocalPlayer ? LocalPlayer->Y() : Y();
  TWalkRules rules;
  rules.Roams = false;
  // Y grows downward, so Y() >= py means level with or below the player. There the android jumps
  // at a fall edge; above the player it drops off instead.
  rules.PastFallEdge = [this, py] {
    if (Y() >= py)
      DoJump = true;
    else if (JumpState() == jsNone)
      SetJumpState(jsFalling);
  };
  rules.JumpNearWall = [this, py] { return Y() >= py; };
  Walk(rules, kAndroidZBand, P1, P2);
  // Airborne overrides whatever Action Follow chose.
  if (JumpState() != jsNone) Action = "jump";
}

// ============================================================================= TAndroidNameTag

TAndroidNameTag::~TAndroidNameTag() {
  if (CurrentAndroidNameTag == this) CurrentAndroidNameTag = nullptr;
}

void TAndroidNameTag::Create(const std::string& File) {
  if (!SpriteEngine) return;
  // The definition's own skin is tried first and "38" is the fallback.
  TXQIMGEntry* skin = CompanionSkin(GetImgEntry("Etc.xq/Android/" + File + "/info/nameTag", false), "38");
  // Without either skin there is nothing to draw the tag with.
  if (!skin) return;
  auto* tag = NewSprite<TAndroidNameTag>(SpriteEngine.get());
  // Tag 1 marks the tag as one that is kept over map loads.
  tag->Tag = 1;
  tag->TruncMove = true;
  CurrentAndroidNameTag = tag;
  tag->Entry = skin;
  // The pictures are cached only once per full entry path; later tags reuse them.
  if (!ImageEntries.contains(GetEntryFullPath(skin))) DumpData(skin, ImageEntries, ImageTextures, ceNone, 0);
  tag->InitData();
}

void TAndroidNameTag::ReDraw() {
  if (CurrentAndroidNameTag) CurrentAndroidNameTag->IsReDraw = true;
}

void TAndroidNameTag::Delete() {
  if (!CurrentAndroidNameTag) return;
  CurrentAndroidNameTag->Dead();
  CurrentAndroidNameTag = nullptr;
}

TPoint TAndroidNameTag::TagOffset() const { return {-150, -28}; }

bool TAndroidNameTag::OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const {
  return PlaceAt(CurrentAndroid, AX, AY, AZ);
}

void TAndroidNameTag::DoDraw() {
  if (CurrentAndroid) {
    TMedalTag::DoDraw();
  } else {
    // Without an android nothing is drawn, and a pending redraw request is dropped rather than
    // kept.
    IsReDraw = false;
  }
}

// Only the pointers are reset; the engine owns and frees the sprites.
void FinalizeAndroid() {
  CurrentAndroid = nullptr;
  CurrentAndroidNameTag = nullptr;
}
