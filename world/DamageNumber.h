#pragma once
// Damage numbers: the damage a mob took, shown as a row of digit pictures that rises above it and
// fades. The digits come from one of the basic damage fonts or from a damage skin.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PXT_Sprites.h"

// The digit set (a basic set such as "NoRed1") or the damage skin number in use.
extern std::string DamageSkinName;
// The digits come from a damage skin rather than a basic set.
extern bool UseDamageSkin;
// Returns this module's variables to their declared defaults.
void ResetDamageNumber();

// Module end: the digit set's name goes back to empty.
void FinalizeDamageNumber();

class TDamageNumber : public TSpriteEx {
public:
  explicit TDamageNumber(TSprite* AParent);

  void DoMove(float MoveCount) override;
  void DoDraw() override;
  std::string_view ClassName() const override { return "TDamageNumber"; }

  // Puts the digit pictures into the long-lived caches: the eight basic sets, or damage skin Num
  // (of the archive layout in use) while UseDamageSkin is set.
  static void Load(const std::string& Num);
  // A number of the main engine, centred on AX with its top at AY, drawn at the local player's Z.
  static TDamageNumber* Create(std::int32_t ANumber, std::int32_t AX, std::int32_t AY);

  // The cache key of digit C ('0' to '9') in the current set.
  static std::string DigitPath(char C);

  std::int32_t Number = 0;
  std::int32_t Counter = 0;
  std::int32_t Alpha = 255;  // opacity of the whole number
};
