#pragma once
// Avatars besides the local player: dressed from a list of item ids with the same assembly as the
// local player, but with their parts in the main engine (each part draws itself) and with walking
// and jump physics of their own instead of the keyboard. An extra avatar wanders the footholds at
// random until the next map load; the android (world/Android.h) follows the local player.
#include <cstdint>
#include <string>
#include <vector>

#include "world/FootholdWalk.h"
#include "world/TolloCharacter.h"

class TFoothold;

class TPlayerEx : public TPlayer {
public:
  explicit TPlayerEx(TSprite* AParent);
  // Leaves PlayerExList.
  ~TPlayerEx() override;

  // A new extra avatar 100 above the local player, falling, dressed in the items of IDList (ids
  // each followed by "-"); none without the main engine.
  static TPlayerEx* Spawn(const std::string& IDList);

  // The jump physics of one step: rising, falling with its cap, a requested jump from the ground.
  void UpdateJump();
  // Wandering: a random turn, stop or jump now and then, the walk along the footholds, landing.
  void DoMove(float MoveCount) override;

  float MoveSpeed = 1.8f;
  TMoveDirection MoveDirection = mdNone;
  TMoveType MoveType = mtJump;
  std::int32_t JumpEdge = 0;
  std::int32_t FallEdge = 0;
  TFoothold* WallFH = nullptr;

protected:
  // The common set-up of a new avatar at (AX, AY) over the foothold below (GX, GY), falling.
  void Prepare(float AX, float AY, float GX, float GY);
  // Part sprites for every id of IDList (each id followed by "-"), in the ids' text order.
  void Dress(const std::string& IDList);
  // Landing while falling on the ground found below, Z from the foothold's layer + ZBand.
  void Land(std::int32_t ZBand);
  // The walk along FH with Rules, standing on a next foothold with Z from its layer + ZBand.
  void Walk(TWalkRules Rules, std::int32_t ZBand, TPoint P1, TPoint P2);
  // Forgets the ground of a previous map (its footholds are gone): falls until it finds new ground.
  void CheckGround();
  // The shown action for the jump state and the direction.
  void ChooseAction();
};

// The part sprite of an extra avatar or the android: follows its owner's position, facing and
// action, makes a face now and then, and draws itself while it shows a picture.
class TAvatarPartEx : public TAvatarParts {
public:
  using TAvatarParts::TAvatarParts;

  void DoMove(float MoveCount) override;
  void DoDraw() override;
};

// Every extra avatar of the current map.
extern std::vector<TPlayerEx*> PlayerExList;
// Extra avatars and androids made so far; each new one draws above the earlier ones.
extern std::int32_t PlayerExCount;

// Removes every extra avatar with its parts (the map loader, at every load).
void RemovePlayerExList();
// The module's variables back to their defaults (the sprites belong to the engine).
void ResetTolloCharacterEx();
