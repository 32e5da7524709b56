#pragma once
// The walk along foothold chains shared by every actor that follows the ground on its own (mobs,
// pets, familiars): one step left or right along the current segment, the fall and jump edges at
// the chain's ends and walls, and the hand-over to the neighbouring segment. What differs between
// the actors (who slides, who is held by roaming bounds, what happens past an edge or near a wall)
// comes in through TWalkRules.
#include <cstdint>
#include <functional>

#include "core/PXT_Sprites.h"

class TFoothold;

// mdNone2: lying down in place.
enum TMoveDirection { mdLeft, mdRight, mdNone, mdNone2 };
enum TMoveType { mtStand, mtMove, mtJump, mtFly };

// The walker's own state that the step reads and writes.
struct TWalkBody {
  TJumperSprite& Sprite;
  TFoothold*& FH;
  TFoothold*& WallFH;
  TMoveDirection& MoveDirection;
  TMoveType MoveType;
  float MoveSpeed;
  std::int32_t& FallEdge;
  std::int32_t& JumpEdge;
};

struct TWalkRules {
  bool Slide = true;       // moves MoveSpeed along the segment this step
  bool KnockBack = false;  // pushed 1.3 units back along the segment this step
  bool Roams = true;       // mtJump: held between RX0 and RX1
  std::int32_t RX0 = 0, RX1 = 0;
  // Past the fall edge of an mtJump walker; none: it starts falling.
  std::function<void()> PastFallEdge;
  // Within 30 units of a wall on its layer, an mtJump walker asks to jump when this allows (none: always).
  std::function<bool()> JumpNearWall;
  // Turns the walker to face right (true) or left.
  std::function<void(bool)> Face;
  // Puts the walker on Foothold at (X, Y), its Z taken from the foothold's layer.
  std::function<void(TFoothold*, float, float)> StandOn;
};

// One step of the walk along FH; P1 and P2 are FH's end points remembered at the step's start.
// Nothing without a foothold or while the direction is neither left nor right.
void WalkFootholds(const TWalkBody& Body, const TWalkRules& Rules, TPoint P1, TPoint P2);

// The vertical half of following the avatar standing at (PX, PY), DistanceY away up or down: below a
// climbing avatar nothing; 100 to 150 below it a jump from the ground toward a platform within 80 units
// above; 151 to 2000 below an avatar on the ground, put on it with a jump; 200 to 2000 above it, a
// drop of 5 units into a fall.
void FollowAvatarVertically(TJumperSprite& Self, std::int32_t DistanceY, float PX, float PY, bool PlayerOnGround,
                            bool PlayerInLadder);
