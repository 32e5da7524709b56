#pragma once
// Skills: the trigger sprite that casts a bound skill while its key is held, the effect sprites that
// play a skill's animations around the avatar (effect, screen, ball, key-down and ground tiles), the
// hit boxes that damage mobs after the skill's hit delay, and the state of the skill in use that the
// avatar's parts and the mobs read.
//
// Most skills hit every mob in their box six times, through six per-mob boxes (TMobCollision) that
// test against the one skill box of the cast; three skills instead strike once each, up to six mobs,
// with six boxes of their own.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/PXT_Sprites.h"
#include "world/TolloCharacter.h"  // SkillReady, SkillCasting, SkillAttack, CurrentSkillID

class TXQIMGEntry;

// Keyboard scan code -> skill id; filled by the skill picker.
extern std::map<std::int32_t, std::string> SkillKeyMap;
// The skill ids loaded so far (each is loaded once).
extern std::vector<std::string> LoadedSkillIDs;
// The Skill001 archive exists (set when a game folder is opened).
extern bool HasSkill001;
// The skill in use: its node, whether it hits through per-mob boxes, its hit delay and the step at
// which its skill box goes.
extern TXQIMGEntry* CurrentSkillEntry;
extern bool SkillMultiHit;
extern std::int32_t CurrentHitDelay;
extern std::int32_t SkillHitEnd;

// The effect node names a cast looks for, in the order their sprites are made.
inline constexpr const char* SkillEffectNames[11] = {"effect",  "effect0", "effect1", "effect2",  "effect3",  "screen",
                                                     "screen0", "ball",    "keydown", "keydown0", "keydowned"};

// The node of skill ID: "Skill.xq/<book>.img/skill/<ID>", else the same in Skill001; none when
// neither holds it or the id is no number.
TXQIMGEntry* SkillEntry(const std::string& ID);
// The skill book of an id: id div 10000 in decimal ("1001005" -> "100"); "" for an id that is no
// number.
std::string SkillBookID(const std::string& ID);
// Steps between a cast of ID and its first hit.
std::int32_t SkillHitDelay(const std::string& ID);
// The three skills that strike once each for up to six mobs.
bool IsSingleHitSkill(const std::string& ID);

// The trigger: one sprite of the main engine that lives for the run (Tag 1).
class TSkill : public TSprite {
public:
  explicit TSkill(TSprite* AParent);

  // Every held key of SkillKeyMap casts its skill while a new cast may start and the avatar is not
  // climbing. A cast whose effects never end (it has none) gives readiness back after its hits.
  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TSkill"; }

  // Puts the skill's pictures into the long-lived caches and its action and tile count into
  // AvatarData. Nothing for an id without a node.
  static void Load(const std::string& ID);
  // Casts the skill: sound, state, hit boxes, effect sprites and ground tiles.
  static void Create(const std::string& ID);
};

// One of a cast's animations.
class TSkillSprite : public TSpriteEx {
public:
  explicit TSkillSprite(TSprite* AParent);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TSkillSprite"; }

  bool IsBall() const { return EffectName == "ball"; }

  std::int32_t FTime = 0;
  std::int32_t Frame = 0;
  TPoint Origin{0, 0};
  std::string FID;
  float BallSpeed = 0;
  std::string EffectName;
  std::string ParentPath;
  std::int32_t Counter = 0;
  bool AnimRepeat = false;
  bool AnimEnd = false;
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool MoveWithPlayer = false;
};

// A skill's hit box in front of the avatar.
class TSkillCollision : public TSpriteEx {
public:
  explicit TSkillCollision(TSprite* AParent);

  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Sprite) override;
  std::string_view ClassName() const override { return "TSkillCollision"; }

  std::string ID;
  const TXQIMGEntry* IDEntry = nullptr;
  TPoint LT{0, 0}, RB{0, 0};
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  std::int32_t Counter = 0;
  std::int32_t Num = 0;
  std::int32_t StartTime = 0;

private:
  bool FStruck = false;  // a single-hit box has hit its mob
};

// A cast ends: readiness back, no skill action pending (the map loader calls it after every load).
void EndSkillCast();
// Module start-up and shut-down: empty key map and id list, no skill in use, ready.
void InitializeSkill();
void FinalizeSkill();
// The same but for HasSkill001, which the folder opening decides.
void ReleaseSkillState();
