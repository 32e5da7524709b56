#pragma once
// Map objects: one sprite per object of the map's eight layers in the main sprite engine; still,
// animated, swinging or turning props (TMapObj), and objects that flow across the view
// repeated in rows or columns (TFlowSprite).
#include <cstdint>
#include <string>

#include "core/PXT_Sprites.h"

class TMapObj : public TSpriteEx {
public:
  explicit TMapObj(TSprite* AParent);

  // Creates an object or flowing-object sprite for every object of layers 0 to 7 of the current
  // map (MapRoot).
  static void Create();

  // One 1/60 s step of animation, fading, swinging and turning.
  void DoMove(float MoveCount) override;
  // Draws while the object display flag is set.
  void DoDraw() override;

  double FDelta = 0;
  std::int32_t FFrame = 0;
  std::int32_t FTime = 0;
  TPoint Origin{0, 0};
  std::string InfoPath;  // the animation node; its children "0", "1", ... are the frames
};

class TFlowSprite : public TBackgroundSprite {
public:
  explicit TFlowSprite(TSprite* AParent);

  // One 1/60 s step: flowing along its axis and animation.
  void DoMove(float MoveCount) override;

  std::int32_t FFrame = 0;
  bool FHasAnim = false;
  std::int32_t FTime = 0;
  std::int32_t RX = 0, RY = 0;
  std::int32_t CX = 0, CY = 0;
  std::int32_t Flow = 0;
  TPoint Origin{0, 0};
  std::string InfoPath;
};
