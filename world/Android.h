#pragma once
// The android: an avatar dressed from a list of item ids that follows the local player over the
// footholds (walking after it, jumping up to it, dropping down to it and put on it when it falls
// far behind), with a skinned name tag. One exists at a time; both survive map loads, and the
// android looks its ground up again in the new map.
#include <cstdint>
#include <string>

#include "world/NameTag.h"
#include "world/TolloCharacterEx.h"

class TAndroidPlayer : public TPlayerEx {
public:
  explicit TAndroidPlayer(TSprite* AParent);
  ~TAndroidPlayer() override;

  // A new android 80 above the local player, falling, undressed; it becomes CurrentAndroid. None
  // without the main engine. Does not remove the current android.
  static TAndroidPlayer* SpawnNew();
  // Dresses this android anew in the items of IDList (ids each followed by "-"), without hair or
  // cap unless the list wears them.
  void Spawn(const std::string& IDList);
  // Removes the current android with its parts.
  static void Delete();
  // Puts the current android at (AX, AY), falling (after a map load or a portal).
  static void PlaceAt(float AX, float AY);

  void DoMove(float MoveCount) override;

  TFoothold* BelowFH = nullptr;
  TPoint Distance{0, 0};
  std::int32_t FollowDistance = 100;

private:
  void Follow();
};

class TAndroidNameTag : public TMedalTag {
public:
  using TMedalTag::TMedalTag;
  ~TAndroidNameTag() override;

  // Nothing while there is no android.
  void DoDraw() override;

  // The tag of the android whose Etc definition is File ("0990.img"): skin "pet/<nameTag>" of the
  // UI archive's NameTag.img ("pet/38" when the definition names none or its skin is missing);
  // none when neither skin exists. The caller sets MedalName and calls InitData.
  static void Create(const std::string& File);
  static void ReDraw();
  static void Delete();

  std::string TagName;

protected:
  TPoint TagOffset() const override;
  bool OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const override;
};

extern TAndroidPlayer* CurrentAndroid;
extern TAndroidNameTag* CurrentAndroidNameTag;

// The module's variables back to their defaults (the sprites belong to the engine).
void FinalizeAndroid();
