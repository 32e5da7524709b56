#pragma once
// The name box under the local avatar: the character name in white on a translucent black rounded
// box, rendered into a texture when the name changes and drawn below the avatar's feet.
#include <cstdint>
#include <string>

#include "core/PXT_Sprites.h"

extern std::string NameTagText;
extern std::int32_t NameTagWidth;
extern TTexture NameTagTexture;
// Re-measure and re-render the box at the next step.
extern bool NameTagChanged;
// The box shows (a label ring replaces it while one is worn).
extern bool ShowNameBox;
// Returns this module's variables to their declared defaults; the box's texture is destroyed.
void ResetNameTag();

class TNameTag : public TSpriteEx {
public:
  explicit TNameTag(TSprite* AParent);
  // Frees the box texture.
  ~TNameTag() override;

  // Measures Name, renders the box and creates the name box sprite in the main engine (it survives
  // map loads).
  static void Create(const std::string& Name);

  // Re-renders when the name changed, then follows the local player.
  void DoMove(float MoveCount) override;
  // The box centred under the avatar's feet.
  void DoDraw() override;
};
