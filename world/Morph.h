#pragma once
// A morph: a transformation picture from the Morph archive drawn in the avatar's place. It copies
// the avatar's position and follows the arrow keys and the avatar's jumping and climbing with its
// own "stand", "walk", "jump", "prone", "ladder" and "rope" animations. It survives map loads.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PXT_Sprites.h"

class TMorph : public TSpriteEx {
public:
  explicit TMorph(TSprite* AParent);

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TMorph"; }

  // Caches the pictures of the morph whose .img MorphNum names ("1000.img") and creates its sprite
  // in the main engine; none when the morph has no "walk/0". An existing morph is left alone:
  // callers Delete first.
  static TMorph* Create(const std::string& MorphNum);
  // Marks every morph dead and removes the morph pictures from the long-lived caches.
  static void Delete();

  std::string UpPath;
  std::string Path;
  std::string State = "walk";
  std::int32_t Frame = 0;
  std::string MorphNum;
  std::int32_t FTime = 0;
  std::int32_t Delay = 100;
  std::int32_t Flip = 1;  // -1 facing right, 1 facing left
  TPoint Origin{0, 0};
};
