/*
 * Moves a ground-bound actor one step along its foothold chain, and makes it keep up vertically
 * with the avatar. WalkFootholds slides the sprite along the slope between P1 and P2. It then sets
 * fall and jump edges where the chain ends or meets a wall, and keeps jumping walkers off walls
 * and inside their roaming bounds. Past a segment's end, it hands the walker to the neighbour
 * through Rules.StandOn. All writes go through TWalkBody's references, so the caller's own edges,
 * wall and direction change.
 */
#include "world/FootholdWalk.h"

#include <cmath>

#include "core/PXT_TypesEx.h"
#include "world/Footholds.h"

namespace {

// Nearest integer under the current rounding mode; in the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

}  // namespace

void WalkFootholds(const TWalkBody& Body, const TWalkRules& Rules, TPoint P1, TPoint P2) {
  TJumperSprite& s = Body.Sprite;
  TFoothold* const current = Body.FH;
  if (!current || (Body.MoveDirection != mdLeft && Body.MoveDirection != mdRight)) return;
  TFoothold* const prev = current->Prev();
  TFoothold* const nextFH = current->Next();
  const bool left = Body.MoveDirection == mdLeft;
  // A right walker swaps the end points, so the angle is taken the other way along the same
  // segment.
  const int angle = left ? Angle256(P1.X, P1.Y, P2.X, P2.Y) : Angle256(P2.X, P2.Y, P1.X, P1.Y);
  const double sinA = Sin256(angle), cosA = Cos256(angle);
  float x = s.X(), y = s.Y();
  if (Rules.Slide) {
    x += static_cast<float>(sinA * Body.MoveSpeed);
    y -= static_cast<float>(cosA * Body.MoveSpeed);
  }
  if (Rules.KnockBack) {
    x += static_cast<float>(sinA * -1.3);
    y -= static_cast<float>(cosA * -1.3);
  }
  s.SetX(x);
  s.SetY(y);
  // Edges this far out mean no edge. They are reset on each step, and the checks below pull them
  // to a segment's end only where the chain stops or meets a wall.
  Body.FallEdge = Body.JumpEdge = left ? -999999 : 999999;

  // The direction is updated even when no Face callback is given.
  const auto face = [&](bool ToRight) {
    if (Rules.Face) Rules.Face(ToRight);
    Body.MoveDirection = ToRight ? mdRight : mdLeft;
  };
  const auto pastFallEdge = [&] {
    if (Rules.PastFallEdge)
      Rules.PastFallEdge();
    else
      s.SetJumpState(jsFalling);
  };
  const auto jumpNearWall = [&] { return !Rules.JumpNearWall || Rules.JumpNearWall(); };
  const auto standOn = [&](TFoothold* F, float AX, float AY) {
    if (Rules.StandOn) Rules.StandOn(F, AX, AY);
  };

  // Walkers of type mtStand or mtFly skip both blocks and get only the slide and the hand-over
  // check.
  if (left) {
    if (Body.MoveType == mtMove) {
      // Walking off the left end is stopped only where there is no left neighbour or that
      // neighbour is a wall; the walker is held at P1.X and turned round.
      if (!prev || prev->IsWall()) Body.FallEdge = P1.X;
      if (s.X() < static_cast<float>(Body.FallEdge)) {
        s.SetX(static_cast<float>(Body.FallEdge));
        face(true);
      }
    } else if (Body.MoveType == mtJump) {
      if (Rules.Roams && s.X() <= static_cast<float>(Rules.RX0)) {
        s.SetX(static_cast<float>(Rules.RX0));
        face(true);
      }
      if (!prev) Body.JumpEdge = P1.X;
      if (prev && prev->IsWall() && s.Y() < static_cast<float>(prev->Y1())) Body.FallEdge = P1.X;
      if (s.X() < static_cast<float>(Body.FallEdge)) pastFallEdge();
      if (s.X() < static_cast<float>(Body.JumpEdge)) s.DoJump = true;
      // The probe, 4 right of and 4 above the sprite, finds the nearest wall at or left of it; a
      // wall on another layer is ignored.
      Body.WallFH = FootholdTree ? FootholdTree->FindWallR({RoundToInt(s.X() + 4), RoundToInt(s.Y() - 4)}) : nullptr;
      if (Body.WallFH && Body.WallFH->Z() == current->Z()) {
        if (s.X() < static_cast<float>(Body.WallFH->X1() + 30) && jumpNearWall()) s.DoJump = true;
        if (s.X() <= static_cast<float>(Body.WallFH->X1())) {
          // The walker is put one MoveSpeed right of the wall, and turns only when it is not
          // mid-jump.
          s.SetX(static_cast<float>(Body.WallFH->X1()) + Body.MoveSpeed);
          if (s.JumpState() == jsNone) face(true);
        }
      }
    }
    // Hand-over happens only on the ground, when neither segment is a wall: the walker is put on
    // prev's right end (X2, Y2).
    if (s.X() <= static_cast<float>(P1.X) && prev && !current->IsWall() && !prev->IsWall() && s.JumpState() == jsNone)
      standOn(prev, static_cast<float>(prev->X2()), static_cast<float>(prev->Y2()));
    return;
  }

  if (Body.MoveType == mtMove) {
    // On the right, an open end gets a 5-unit margin beyond P2.X, which the left end does not
    // have.
    if (!nextFH)
      Body.FallEdge = P2.X + 5;
    else if (nextFH->IsWall())
      Body.FallEdge = P2.X;
    if (s.X() > static_cast<float>(Body.FallEdge)) {
      s.SetX(static_cast<float>(Body.FallEdge));
      face(false);
    }
  } else if (Body.MoveType == mtJump) {
    if (Rules.Roams && s.X() >= static_cast<float>(Rules.RX1)) {
      s.SetX(static_cast<float>(Rules.RX1));
      face(false);
    }
    if (!nextFH) Body.JumpEdge = P2.X;
    if (nextFH && nextFH->IsWall() && s.Y() < static_cast<float>(nextFH->Y2())) Body.FallEdge = P2.X;
    if (s.X() > static_cast<float>(Body.FallEdge)) pastFallEdge();
    if (s.X() > static_cast<float>(Body.JumpEdge)) s.DoJump = true;
    Body.WallFH = FootholdTree ? FootholdTree->FindWallL({RoundToInt(s.X() - 4), RoundToInt(s.Y() - 4)}) : nullptr;
    if (Body.WallFH && Body.WallFH->Z() == current->Z()) {
      if (s.X() > static_cast<float>(Body.WallFH->X1() - 30) && jumpNearWall()) s.DoJump = true;
      if (s.X() >= static_cast<float>(Body.WallFH->X1())) {
        // For a wall X2 equals X1, so this puts the walker one MoveSpeed left of it.
        s.SetX(static_cast<float>(Body.WallFH->X2()) - Body.MoveSpeed);
        if (s.JumpState() == jsNone) face(false);
      }
    }
  }
  if (s.X() >= static_cast<float>(P2.X) && nextFH && !current->IsWall() && !nextFH->IsWall() && s.JumpState() == jsNone)
    standOn(nextFH, static_cast<float>(nextFH->X1()), static_cast<float>(nextFH->Y1()));
}

void FollowAvatarVertically(TJumperSprite& Self, std::int32_t DistanceY, float PX, float PY, bool PlayerOnGround,
                            bool PlayerInLadder) {
  if (Self.Y() > PY && !PlayerInLadder) {
    if (DistanceY >= 100 && DistanceY <= 150 && Self.JumpState() == jsNone && PlayerOnGround && FootholdTree) {
      TFoothold* above = nullptr;
      const TPoint ground = FootholdTree->FindBelow({RoundToInt(Self.X()), RoundToInt(Self.Y() - 80)}, above);
      // Example: Self at Y 500 probes from Y 420. A platform at Y 450 answers 450, not Self's own
      // 500, so the sprite jumps.
      if (above && ground.Y != NoFootholdBelow && static_cast<float>(ground.Y) != Self.Y()) Self.DoJump = true;
    }
    if (DistanceY >= 151 && DistanceY <= 2000 && PlayerOnGround) {
      Self.SetX(PX);
      Self.SetY(PY);
      Self.DoJump = true;
    }
  } else if (Self.Y() < PY && DistanceY >= 200 && DistanceY <= 2000) {
    Self.SetY(Self.Y() + 5);
    Self.SetJumpState(jsFalling);
  }
}
