#pragma once
// Non-player characters of the map: each stands on the foothold below its spot, plays its actions in
// turn, shows a name label (with its function when it has one), says one of its lines now and then
// in a speech balloon and shows an id label on request. All are sprites of the main engine with
// Tag 0, so the next map load removes them.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

class TChatBalloon;
class TFoothold;

class TNpc : public TSpriteEx {
public:
  explicit TNpc(TSprite* AParent);
  // Destroys the label texture. Its balloon and TV sprites die in their next step.
  ~TNpc() override;

  // Places every NPC of the current map's "life" section.
  static void Create();
  // Places NPC ID on the foothold below (PosX, PosY); Flip 1 mirrors it. Returns the NPC, or none
  // when nothing was placed (ignored id, no String entry, no playable action).
  static TNpc* Drop(const std::string& ID, std::int32_t PosX, std::int32_t PosY, std::int32_t Flip);

  // Label refresh, animation and action changes.
  void DoMove(float MoveCount) override;
  // The NPC, its name label, its speech cycle and its id label, by the display flags.
  void DoDraw() override;
  // Paints the name label into the current target.
  void TargetEvent();

  std::string SpriteID;  // the id whose pictures and lines are used (the "info/link" value or the own id)
  std::string Action;    // the action being played
  std::int32_t FTime = 0;
  std::int32_t Frame = 0;
  std::int32_t RandMsg = 0;
  std::int32_t Counter = 0;  // speech cycle, +1 per drawn frame
  std::string NpcName, NpcFunc;
  bool HasFunc = false;
  std::int32_t FNameWidth = 0;
  std::string ImagePath;
  TPoint Origin{0, 0};
  std::int32_t FFuncWidth = 0;
  std::int32_t FIDWidth = 0;
  TFoothold* FH = nullptr;
  std::vector<std::string> Actions;
  TChatBalloon* Balloon = nullptr;  // a sprite of the engine, not owned
  std::vector<std::string> Msgs;
  TTexture TargetTexture{};
  std::int32_t TargetWidth = 0, TargetHeight = 0;
  std::string LocalID;  // the NPC's own id as placed

  // Alive while the NPC is: its balloon and TV watch it.
  const std::shared_ptr<const bool>& LifeToken() const { return FLifeToken; }

private:
  void RenderLabel();

  std::shared_ptr<const bool> FLifeToken = std::make_shared<const bool>(true);
};

// Every NPC re-renders its label in its next step; cleared by the first NPC drawn.
extern bool NpcLabelsDirty;
// The label font size, set when a game folder is opened.
extern std::int32_t NpcFontSize;
// Ids placed through the NPC picker since the last map load.
extern std::vector<std::string> DroppedNpcIDs;
// Returns this module's variables to their declared defaults.
void ResetNpc();
