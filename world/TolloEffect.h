#pragma once
// Animated effects that hang on the local avatar: the sparkles of a worn equipment set (TSetEffect)
// and the effect of one item (TItemEffect) — a cash item's glow, a chair's decorations, a
// consumable's aura, a totem, a soul, a ring. Each follows the avatar every step, shows the
// avatar's current action when the effect has pictures for it, and is placed relative to the
// avatar's brow. They carry Tag 1 and so survive map loads. Item effects carry their kind, so that
// every picker removes only its own kind.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

enum class TEffectType { Cash, Chair, Equip, Consume, Totem, Soul, Ring };

class TSetEffect : public TSpriteEx {
public:
  explicit TSetEffect(TSprite* AParent);
  // Leaves SetEffects when it is the entry registered there.
  ~TSetEffect() override;

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TSetEffect"; }

  // Every set item of the Effect archive's "SetEff.img" into ItemSetIDs.
  static void LoadList();
  // The set effect of item ID (ItemSetIDs must hold ID; nothing otherwise, nor when the set's
  // effect node is missing).
  static void Create(const std::string& ID);
  // Removes the set effect of item ID (nothing when there is none).
  static void Delete(const std::string& ID);

  std::string Path;  // the node whose numbered children are the frames
  std::int32_t FFrame = 0;
  std::int32_t FTime = 0;
  std::int32_t Delay = 100;
  TPoint Origin{0, 0};
  std::int32_t Default = 0;  // which key form found the current frame
};

class TItemEffect : public TSpriteEx {
public:
  explicit TItemEffect(TSprite* AParent);
  // Leaves ItemEffects when it is the entry registered there.
  ~TItemEffect() override;

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TItemEffect"; }

  // Every item of the Effect archive's "ItemEff.img" into ItemEffectIDs.
  static void LoadList();
  // The effect sprites of item ID; their kinds follow from the id (a ring created as Equip becomes
  // Ring, a chair Chair). An item whose effect node is missing gets none.
  static void Create(const std::string& ID, TEffectType EffectType);
  // Removes the registered equipment effect of ID (nothing when there is none).
  static void Delete(const std::string& ID);
  // Marks dead every item effect of the kind.
  static void Delete(TEffectType EffectType);

  std::string Path;
  std::int32_t FFrame = 0;
  std::int32_t FTime = 0;
  std::int32_t Delay = 100;
  TPoint Origin{0, 0};
  std::int32_t Default = 0;
  bool IsCash = false;
  TEffectType EffType = TEffectType::Consume;
};

// Item id -> the name of the set it belongs to.
extern std::map<std::string, std::string> ItemSetIDs;
// Live set effects by item id.
extern std::map<std::string, TSetEffect*> SetEffects;
// Every item id that has an item effect.
extern std::vector<std::string> ItemEffectIDs;
// Live equipment effects by item id.
extern std::map<std::string, TItemEffect*> ItemEffects;

// Where the effects hang: the local player's position, Z, action, facing and head anchor, and the
// seated body shift.
struct TEffectAnchor {
  bool Present = false;
  float X = 0;
  float Y = 0;
  std::int32_t Z = 0;
  std::string Action;
  bool Flip = false;
  TPoint BrowPos{0, 0};
  TPoint BodyRelMove{0, 0};
};
TEffectAnchor EffectAnchor();

// Module start-up and shut-down: empty tables (the sprites belong to the engine).
void InitializeTolloEffect();
void FinalizeTolloEffect();
