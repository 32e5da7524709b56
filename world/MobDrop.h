#pragma once
// Item drops: an item icon or a currency bag thrown into the air from a point. It leaps, drifts
// sideways while it spins, lands on the foothold below, bobs there and fades out after about 17
// seconds. Nothing picks drops up.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/PXT_Sprites.h"

class TFoothold;

class TMobDrop : public TJumperSprite {
public:
  // The jumper with the drop's leap: it jumps in its first step.
  explicit TMobDrop(TSprite* AParent);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TMobDrop"; }

  // Throws Num + 1 drops from (AX, AY), each of an id drawn at random from DropList (nothing for
  // an empty list), fanned out sideways.
  static void Drop(std::int32_t AX, std::int32_t AY, std::int32_t Num, const std::vector<std::string>& DropList);
  // Throws Num + 1 drops of item aID from (AX, AY).
  static void Drop(std::int32_t AX, std::int32_t AY, std::int32_t Num, const std::string& aID);

  TFoothold* FH = nullptr;
  std::int32_t Number = 0;
  std::string Style;
  std::int32_t TimeCount = 0;
  std::int32_t Frame = 0;
  std::int32_t FTime = 0;
  float MoveX = 0;
  float CosY = 0;
  std::string ParentPath;
  std::string ID;

private:
  static void ThrowOne(std::int32_t AX, std::int32_t AY, const std::string& ItemID);
};

// The fan position of the drop being thrown.
extern float DropSpread;
// Returns this module's variable to its declared default.
void ResetMobDrop();

// The item folder of an id by its value div 1000000: "Consume", "Install", "Etc", "Cash", "Special",
// else "" (no folder).
std::string ItemCategoryDir(const std::string& ID);
// Loads one item's pictures into the long-lived caches, once per run (equipment ids load nothing).
void LoadDropIcon(const std::string& ID);
