#pragma once
// The game-style mini map: the map's small picture at 1/16 in a frame built from pieces, with the
// map's mark, street and map names, NPC and portal marks rendered once per map, the avatar's mark
// moving every frame, and five buttons.
#include <cstdint>

#include "gui/AForm.h"

class TXQIMGEntry;

class TMiniMap : public TAForm {
public:
  TTexture TargetTexture{};
  std::int32_t TargetIndex = 0;
  std::int32_t PicWidth = 0, PicHeight = 0;
  std::int32_t OffX = 0, OffY = 0;
  std::int32_t cx = 0, cy = 0;
  std::int32_t LWidth = 0;
  TXQIMGEntry* PlayerMark = nullptr;
  bool HasMiniMap = false;

  ~TMiniMap() override;

  // Adapts the window to the current map and renders the texture.
  void ReDraw();
  // Draws the frame, the picture, the marks and the names into the texture being rendered.
  void TargetEvent();
  // The texture and the avatar's mark (while "Mini Map" is on and the map has a picture), then
  // the buttons.
  void Paint() override;
  // While the map has a mini map picture, whether or not "Mini Map" is on.
  bool TakesMouse() const override;
};

extern TMiniMap* MiniMapWindow;

// Creates the window at screen (150, 150) sized from the current mini map, once.
void CreateMiniMapWindow();
void ResetMiniMap();
