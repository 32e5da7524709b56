#pragma once
// Mobs: the monsters of a map. Each is a sprite of the main engine that animates from the Mob
// archives, wanders along the footholds (walking, jumping or flying by what its image offers),
// turns and is pushed back when hit, loses hit points, shows damage numbers, plays its death and
// throws one item drop. Also the per-mob hit boxes of multi-hit skills, the skill hit animation
// shown over a hit mob, and the id lists of the module.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorUtils.h"
#include "core/PXT_Sprites.h"
#include "world/FootholdWalk.h"

class TFoothold;
class TXQIMGEntry;
class TMobCollision;

// Ids whose images are in the map image caches; emptied by every map load.
extern std::vector<std::string> MobImageIDs;
// One entry per mob dropped through the mob picker; emptied by every map load.
extern std::vector<std::string> DroppedMobIDs;
// The items a dying mob may throw: four currency bags and 22 consumables, filled by the first
// CreateMapMobs and kept for the whole run.
extern std::vector<std::string> MobDropItemIDs;
// Returns this module's variables to their declared defaults (all three lists empty).
void ResetMob2();


// What the scene's actors read of the local player (LocalPlayer). Present is false while there is
// no player: then X, Y are 0, Flip is false and Z is NoPlayerZ.
struct TLocalPlayerView {
  bool Present = false;
  float X = 0;
  float Y = 0;
  std::int32_t Z = 0;
  bool Flip = false;
};
// Draw order used in place of the player's Z while there is no player: above every foothold layer.
inline constexpr std::int32_t NoPlayerZ = 8 * 100000;
TLocalPlayerView LocalPlayerView();

// What a hit mob reads of the skill in use.
struct TSkillHitView {
  bool SkillAttack = false;    // the last attack was a cast
  bool SkillMultiHit = false;  // the skill hits through per-mob boxes
  TXQIMGEntry* CurrentSkillEntry = nullptr;
};
TSkillHitView CurrentSkillHitView();

class TMob : public TJumperSprite {
public:
  explicit TMob(TSprite* AParent);
  // Frees the name tag. Hit boxes and hit effects hold the mob's alive token, so they see it go.
  ~TMob() override;

  void DoMove(float MoveCount) override;
  void DoDraw() override;
  std::string_view ClassName() const override { return "TMob"; }
  void TargetEvent() {}

  // Creates one mob of image ID on the foothold below (PosX, PosY), roaming between aRX0 and aRX1,
  // its pictures cut with ColorEffect and Value. Nothing (none returned) for an id without an
  // image, an image with neither "stand/0" nor "fly/0", or a point with no foothold below it.
  static TMob* Drop(const std::string& ID, std::int32_t PosX, std::int32_t PosY, std::int32_t aRX0, std::int32_t aRX1,
                    TColorEffect ColorEffect, std::int32_t Value);
  // Drops every mob of the current map's "life" section and stores their number in MapMobCount.
  static void CreateMapMobs();

  // The hit rule shared by every hitter (skill boxes, per-mob boxes, the weapon after-image): on a
  // mob with hit points left, Damage goes to LastDamage and off the hit points, the hit waits to
  // be shown, the hit sound plays and the hit reaction starts; a hit that empties the hit points
  // starts the death. The hitter draws the damage and does its own part before or after.
  void TakeHit(std::int32_t Damage);

  // Properties.
  std::int32_t Frame() const { return FFrame; }
  const std::string& SelfID() const { return FID; }
  std::int64_t HP() const { return FHP; }
  void SetHP(std::int64_t Value) { FHP = Value; }
  bool Die() const { return FDie; }
  void SetDie(bool Value) { FDie = Value; }
  bool Hit() const { return FHit; }
  void SetHit(bool Value) { FHit = Value; }
  bool GetHit1() const { return FGetHit1; }
  void SetGetHit1(bool Value) { FGetHit1 = Value; }
  const std::string& MobName() const { return FMobName; }

  // Hit boxes and hit effects hold this to learn whether the mob still exists.
  std::weak_ptr<TMob*> AliveToken() const { return FAlive; }

  TMob* Mob = nullptr;
  std::int32_t FFrame = 0;
  std::int32_t FTime = 0;
  std::string FID;
  std::string Action;
  TFoothold* FH = nullptr;
  TFoothold* WallFH = nullptr;
  TFoothold* BelowFH = nullptr;
  std::int32_t RX0 = 0, RX1 = 0;
  TMoveDirection MoveDirection = mdNone;
  float MoveSpeed = 0, FlySpeed = 0;
  std::string FMobName;
  std::string Level;
  std::int32_t FNameWidth = 0, FIDWidth = 0;
  std::int32_t FrameCount = 0;
  bool NoFlip = false;
  TMoveType MoveType = mtMove;
  std::int32_t FallEdge = 0, JumpEdge = 0;
  std::int32_t CosY = 0;
  std::int32_t SrcY = 0;
  bool FGetHit1 = false;
  bool FHit = false;
  bool AnimEnd = false;
  std::int32_t Value = 1;
  bool AnimRepeat = true;
  bool AnimZigzag = false;
  TPoint LT{0, 0}, RB{0, 0};
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  TPoint FHead{0, 0};
  TPoint Origin{0, 0};
  std::int64_t FHP = 0;
  bool FDie = false;
  std::string DieActionName;
  TTexture TargetTexture{};
  std::string FPathW;
  std::int32_t HitIndex = 0;
  std::int32_t HeadX = 0;
  TPoint Head{0, 0};
  std::string InfoID;
  // Slots 1 to 6 hold the boxes of a multi-hit cast; a box empties its slot when it goes.
  std::array<TMobCollision*, 7> MobCollision{};

private:
  // The cache path of the current image: FPathW + FID + ".img/" + Rest.
  std::string ImagePath(const std::string& Rest) const;
  bool HasImageEntry(const std::string& Rest) const;
  void DrawNameTag();
  void ShowHitNumber();
  void WalkFootholds(std::int32_t FX1, std::int32_t FY1, std::int32_t FX2, std::int32_t FY2);
  void Fly();
  void Face(bool Right);
  void StandOn(TFoothold* Foothold, float AX, float AY);

  std::shared_ptr<TMob*> FAlive;
};

// A per-mob hit box of a multi-hit skill: follows its mob's body box and, once its step count
// reaches StartTime, tests once against the main engine and goes; a skill box it meets hits the mob.
class TMobCollision : public TSpriteEx {
public:
  explicit TMobCollision(TSprite* AParent);
  ~TMobCollision() override;

  // A box of the main engine for AOwner, hit AIndex (0 to 5) of the cast, testing at AStartTime; it
  // takes slot AIndex + 1 of the mob's MobCollision.
  static TMobCollision* Create(TMob* AOwner, std::int32_t AIndex, std::int32_t AStartTime);

  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Sprite) override;
  std::string_view ClassName() const override { return "TMobCollision"; }

  // None once the mob is gone.
  TMob* Owner() const;
  void SetOwner(TMob* AOwner);

  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Counter = 0;
  std::int32_t Index = 0;
  std::int32_t StartTime = 0;

private:
  std::weak_ptr<TMob*> FOwner;
};

// The current skill's hit animation over one mob; it follows the mob and goes after its last frame.
class TSkillHitEffect : public TSpriteEx {
public:
  explicit TSkillHitEffect(TSprite* AParent);

  // None when the current skill has no "hit/0" pictures loaded.
  static TSkillHitEffect* Create(TMob* AOwner);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TSkillHitEffect"; }

  TMob* Owner() const;

  const TXQIMGEntry* Entry = nullptr;
  std::int32_t FTime = 0;
  std::int32_t Frame = 0;
  std::string EntryPath;
  std::int32_t AnimDelay = 0;
  bool AnimRepeat = false;
  bool AnimEnd = false;
  bool HitL1 = false;
  std::string HitPath;

private:
  std::weak_ptr<TMob*> FOwner;
};

// The respawn of the "DropMobTicks" timer: counts the mobs among the main engine's top-level
// sprites and drops the map's life mobs again when fewer than MapMobCount div 2 remain.
void RefillMapMobs();
