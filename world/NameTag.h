#pragma once
// The name box under the local avatar: the character name in white on a translucent black rounded
// box, rendered into a texture when the name changes and drawn below the avatar's feet.
#include <cstdint>
#include <functional>
#include <string>

#include "core/PXT_Sprites.h"

extern std::string NameTagText;
extern std::int32_t NameTagWidth;
extern TTexture NameTagTexture;
// Re-measure and re-render the box at the next step.
extern bool NameTagChanged;
// The box shows (a label ring replaces it while one is worn).
extern bool ShowNameBox;
// The character name as it stands typed in the shell's Display dialog, which a new label ring shows
// (the box takes it only when the dialog applies it). Unset, the ring shows NameTagText.
extern std::function<std::string()> TypedCharacterName;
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

// --- Skinned name tags -----------------------------------------------------------------------------
// A tag built from a skin of the UI archive's "NameTag.img": a west piece, as many centre pieces as
// the text needs and an east piece, with the text in the skin's colour. The picture is rendered
// into a 300 x 100 target only when asked (creation, ReDraw); the tag follows its owner every step
// and draws the target at its kind's offset from the owner. Every kind has one current tag; Create
// does not remove the current one (callers Delete first). Tags carry Tag 1 and survive map loads.
class QImage;
class TXQIMGEntry;

class TMedalTag : public TSpriteEx {
public:
  static constexpr int TargetWidth = 300;
  static constexpr int TargetHeight = 100;

  explicit TMedalTag(TSprite* AParent);
  // Destroys the target; a tag freed while it is its kind's current one clears that variable.
  ~TMedalTag() override;

  // Re-renders when IsReDraw is raised, then follows the owner.
  void DoMove(float MoveCount) override;
  // While ShowPlayer holds, the target at the owner's position plus TagOffset, less the camera;
  // then IsReDraw is cleared.
  void DoDraw() override;

  // Reads the skin's piece widths and text colour and renders the target again.
  void InitData();
  // Draws the tag into the current target.
  void TargetEvent();

  // The current medal: ReDraw raises its IsReDraw, Delete marks it dead and clears it, Create makes a
  // new one for an accessory whose "medalTag" names a skin that exists (nothing otherwise).
  static void ReDraw();
  static void Delete();
  static void Create(const std::string& ID);

  std::int32_t EastWidth = 0;
  std::int32_t WestWidth = 0;
  std::int32_t CenterWidth = 0;
  std::int32_t CenterLength = 0;
  std::int32_t TagWidth = 0;
  std::uint32_t FontColor = 0xFFFFFF;  // 0x00RRGGBB
  std::uint8_t R = 0xFF, G = 0xFF, B = 0xFF;
  std::string MedalName;
  std::int32_t TargetIndex = 0;
  bool IsReDraw = false;
  const TXQIMGEntry* Entry = nullptr;  // the skin node
  TTexture TargetTexture{};

  // How far left of the text area's end the east piece starts, for a centre piece CenterWidth
  // pixels wide and a text area CenterLength pixels long.
  static std::int32_t EastAdjust(std::int32_t CenterWidth, std::int32_t CenterLength);

protected:
  // Where the target goes relative to the owner's rounded position.
  virtual TPoint TagOffset() const;
  // The owner's position and Z; false while there is no owner.
  virtual bool OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const;
  // Owner's position and Z into AX, AY, AZ; false for no owner.
  static bool PlaceAt(const TSprite* Owner, float& AX, float& AY, std::int32_t& AZ);
  // The companion tag skin numbered Number ("UI.xq/NameTag.img/pet/<Number>", DefaultNumber when
  // Number is missing, else "pet/38"), or the skin its "c/_inlink" names; none when neither exists.
  static TXQIMGEntry* CompanionSkin(const TXQIMGEntry* Number, const char* DefaultNumber);
  // Makes a tag of class T with Skin as its skin and Name as its text, stored in Slot.
  template <class T>
  static T* MakeTag(TXQIMGEntry* Skin, const std::string& Name, TMedalTag*& Slot);
};

// The title above the head (from an install item's "nickTag"); follows the head and the seat.
class TNickNameTag : public TMedalTag {
public:
  using TMedalTag::TMedalTag;
  static void ReDraw();
  static void Delete();
  static void Create(const std::string& ID);

protected:
  TPoint TagOffset() const override;
};

// The label ring's tag in place of the name box, showing the character name.
class TLabelRingTag : public TMedalTag {
public:
  using TMedalTag::TMedalTag;
  static void ReDraw();
  static void Delete();
  static void Create(const std::string& ID);

protected:
  TPoint TagOffset() const override;
};

// The one tag of each kind, or none.
extern TMedalTag* CurrentMedalTag;
extern TMedalTag* CurrentNickNameTag;
extern TMedalTag* CurrentLabelRingTag;

// Makes every pixel of the picture whose alpha is above 150 fully opaque (straight-alpha ARGB32).
void SharpenTagAlpha(QImage& Picture);

// The skinned tags' variables back to their defaults (the sprites belong to the engine).
void ResetNameTags();
