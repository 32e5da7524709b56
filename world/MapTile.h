#pragma once
// Map tiles: one still sprite per tile of the map's eight layers, in the main sprite engine.
#include "core/PXT_Sprites.h"

class TMapTile : public TSpriteEx {
public:
  explicit TMapTile(TSprite* AParent);

  // Creates a sprite for every tile of layers 0 to 7 of the current map (MapRoot).
  static void Create();

  // Draws while the tile display flag is set.
  void DoDraw() override;
};
