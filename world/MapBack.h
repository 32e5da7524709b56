#pragma once
// Map backgrounds: one sprite per entry of the map's "back" section, placed in the back layer
// engine (drawn before the map) or the front layer engine (drawn after it). Each repeats its picture
// across the view in rows, columns or both, or draws it once, and follows the map camera by its
// parallax factors "rx" and "ry".
#include <cstdint>
#include <string>

#include "core/PXT_Sprites.h"

class TMapBack : public TBackgroundSprite {
public:
  explicit TMapBack(TSprite* AParent);

  // Creates every background of the current map (MapRoot's "back" node) in the layer engines.
  static void Create();

  // One 1/60 s step: parallax and scrolling, placement from the camera, animation and swing.
  void DoMove(float MoveCount) override;
  // Draws the cells, then clears RepositionBacks.
  void DoDraw() override;

  std::string InfoPath;  // picture node (still) or animation node (animated)
  std::int32_t FFrame = 0;
  bool FHasAnim = false;
  std::int32_t RX = 0, RY = 0;
  std::int32_t PosX = 0, PosY = 0;
  std::int32_t BackType = 0;
  std::int32_t FTime = 0;
  double FDelta = 0;
  std::int32_t Front = 0;
  std::int32_t MoveR = 0;
  std::int32_t MoveH = 0;
  std::int32_t MoveType = 0;
  TPoint Origin{0, 0};

  // The background has placed itself from the camera once. Its first step places it whatever
  // RepositionBacks says: the camera's change over that step may reach back to the previous map.
  bool FPlaced = false;

protected:
  // White at the opacity of Alpha's low byte, so that an animated background with "a0" and "a1"
  // fades (an Alpha of -1 is opaque).
  TColor4 CellColors() const override;
};

// Set when the backgrounds must place themselves from the camera in their next step; cleared by
// the first background that draws.
extern bool RepositionBacks;

// The Save Map choices read while SaveMapMode is set: the factor on the back layer's vertical
// parallax and its vertical shift.
extern double SaveMapRatio;          // 1, -1, -1.5 or -2
extern std::int32_t SaveMapReturnY;  // -1600 .. 200
// Returns this module's variables to their declared defaults.
void ResetMapBack();
