#pragma once
// Reactors: map props (boxes, plants, switches) that the user places by hand below the avatar. A
// reactor stands on the ground and loops the animation of its first state. Its pictures go into
// the long-lived caches (loaded once per run); the sprite itself carries tag 0 and goes with the
// next map load.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PXT_Sprites.h"

class TFoothold;
class TXQIMGEntry;

class TReactor : public TSpriteEx {
public:
  explicit TReactor(TSprite* AParent);

  void DoMove(float MoveCount) override;
  void DoDraw() override;
  std::string_view ClassName() const override { return "TReactor"; }

  // Places reactor ID ("Reactor.xq/" + ID + ".img") on the ground below the avatar, its pictures
  // cached first when they are not yet. Nothing (none returned) without a main engine or when the
  // image has no state "0". Where no ground lies below the avatar it stands at (99999, 99999).
  static TReactor* Spawn(const std::string& ID);
  // Marks every reactor of the main engine dead.
  static void Remove();

  std::string ID;                // not filled
  TXQIMGEntry* Entry = nullptr;  // the reactor's .img root
  TFoothold* BelowFH = nullptr;  // the foothold it was placed on
  TFoothold* FH = nullptr;       // not filled
  std::int32_t Frame = 0;        // frame of state "0" being shown
  std::int32_t Delay = 0;        // the current frame's "delay"
  std::int32_t FTime = 0;        // milliseconds into the frame
  TPoint Origin{0, 0};           // the frame's "origin"
  std::int32_t OriginType = 0;   // 1 when state "0" has more than one frame, else 0

private:
  // The cache path of frame Index of state "0".
  std::string FramePath(std::int32_t Index) const;

  std::string FEntryPath;  // the cache path of Entry
};
