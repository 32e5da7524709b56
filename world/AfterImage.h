#pragma once
// The weapon-swing trail: started by the avatar's weapon part at the first step of an attack frame
// that has one, it plays once beside the avatar and, in its first step, hits the first mob its box
// touches.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PXT_Sprites.h"

class TAfterImage : public TSpriteEx {
public:
  explicit TAfterImage(TSprite* AParent);

  void DoMove(float MoveCount) override;
  void DoCollision(TSprite* Sprite) override;
  std::string_view ClassName() const override { return "TAfterImage"; }

  // Puts one trail set ("Character/Afterimage/<AfterImageStr>.img/<ColorType>") into the long-lived
  // caches, once. Nothing for an empty name or a set that is not there.
  static void Load(const std::string& AfterImageStr, const std::string& ColorType);
  // A trail of the main engine whose first picture is the cached PathName
  // ("Character.xq/Afterimage/<name>.img/0/<action>/<frame>/0"); none when that picture is not
  // cached or there is no engine.
  static TAfterImage* Create(const std::string& PathName);

  std::int32_t FTime = 0;
  std::int32_t Frame = 0;
  std::string ImagePath;
  std::string Path;
  TPoint LT{0, 0}, RB{0, 0};
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

private:
  bool FHasBox = false;
};
