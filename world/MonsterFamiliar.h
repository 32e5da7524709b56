#pragma once
// The monster familiar: a mob picture from the Mob archives that follows the local avatar like the
// pet, keeping a wider distance and testing for a platform above before it jumps, with a
// label-ring name tag. One of each exists at a time; both survive map loads and look their ground
// up again in the new map.
#include <cstdint>
#include <string>

#include "world/NameTag.h"
#include "world/Pet.h"

class TMonsterFamiliar : public TPet {
public:
  explicit TMonsterFamiliar(TSprite* AParent);
  ~TMonsterFamiliar() override;

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TMonsterFamiliar"; }

  // The familiar of mob ID (a 7-character id) beside the local player; nothing for an image with
  // neither "stand/0" nor "fly/0". Does not remove the current familiar.
  static void Create(const std::string& ID);
  // Removes the current familiar and drops its pictures' textures.
  static void Delete();
  // Puts the current familiar at (AX, AY), falling (after a map load or a portal).
  static void PlaceAt(float AX, float AY);

  std::int32_t FollowDistance = 130;

private:
  void FollowFamiliar();
};

class TFamiliarNameTag : public TLabelRingTag {
public:
  using TLabelRingTag::TLabelRingTag;
  ~TFamiliarNameTag() override;

  // Nothing while there is no familiar.
  void DoDraw() override;

  // The tag whose skin ring ItemID names ("info/nameTag" of the ring); the caller sets MedalName
  // and calls InitData. Nothing when the skin does not exist.
  static void Create(const std::string& ItemID);
  static void ReDraw();
  static void Delete();

  std::string TagName;

protected:
  bool OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const override;
};

extern TMonsterFamiliar* CurrentFamiliar;
extern TFamiliarNameTag* CurrentFamiliarNameTag;

// The module's variables back to their defaults (the sprites belong to the engine).
void FinalizeMonsterFamiliar();
