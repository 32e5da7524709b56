#pragma once
// The in-map TV some NPCs stand beside: a frame picture ("UI/TolloTV.img/TVbasic/0") and a screen
// that plays the clips of "UI/TolloTV.img/TVmedia" one after another in random order.
#include <cstdint>
#include <memory>
#include <string>

#include "core/PXT_Sprites.h"

class TTolloTV : public TSpriteEx {
public:
  explicit TTolloTV(TSprite* AParent);

  // Places a TV frame and screen relative to an NPC at (PosX, PosY) standing at Z ZLayer; nothing
  // when the UI archive has no "TolloTV.img". With an owner token, both sprites die in the first
  // step after the token is gone. Returns the screen, or none.
  static TTolloTV* CreateSelf(std::int32_t PosX, std::int32_t PosY, std::int32_t msgX, std::int32_t msgY,
                              std::int32_t adX, std::int32_t adY, std::int32_t ZLayer,
                              std::weak_ptr<const bool> Owner = {});

  // One step of the clip playing; a new random clip after the last frame.
  void DoMove(float MoveCount) override;

  std::int32_t FTime = 0;
  std::int32_t AD = 0;       // the clip playing
  std::int32_t ADCount = 0;  // number of clips
  std::int32_t Frame = 0;
  std::string ImagePath;

private:
  bool FHasOwner = false;
  std::weak_ptr<const bool> FOwner;
};
