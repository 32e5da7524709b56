#pragma once
// The pet: a small companion from the Item archive's "Pet" folder that follows the local avatar
// along footholds, jumps up to it, drops down to it, hangs beside it on ladders and ropes and is
// put on it when it falls too far behind. Its equipment (a hat or accessory from the Character
// archive's "PetEquip" folder) is glued to it, and its name tag is a skinned tag that follows it.
// One of each exists at a time; all three survive map loads and look their ground up again in the
// new map.
#include <cstdint>
#include <string>

#include "core/PXT_Sprites.h"
#include "world/FootholdWalk.h"
#include "world/NameTag.h"

class TFoothold;

class TPet : public TJumperSprite {
public:
  explicit TPet(TSprite* AParent);
  ~TPet() override;

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TPet"; }

  // The pet of item ID (Item.xq/Pet/<ID>.img) beside the local player; nothing for an image
  // without "stand0/0". Does not remove the current pet.
  static void Create(const std::string& ID);
  // Removes the current pet and drops its pictures' textures.
  static void Delete();
  // Puts the current pet at (AX, AY), falling (after a map load or a portal).
  static void PlaceAt(float AX, float AY);

  std::int32_t FTime = 0;
  TFoothold* WallFH = nullptr;
  TFoothold* BelowFH = nullptr;
  TMoveDirection MoveDirection = mdNone;
  float MoveSpeed = 2.5f;
  std::string FPetName;
  std::int32_t FNameWidth = 0, FIDWidth = 0;
  TMoveType MoveType = mtJump;
  std::int32_t FallEdge = 0, JumpEdge = 0;
  TPoint Origin{0, 0};
  std::string Path;
  std::string UpPath;
  std::string State = "stand0";
  std::int32_t Frame = 0;
  std::int32_t Delay = 100;
  TPoint Distance{0, 0};
  bool OnLadder = false;
  TFoothold* FH = nullptr;
  // The foothold tree FH (and WallFH, BelowFH) belong to; see FootholdGeneration.
  std::uint32_t FHSerial = 0;

protected:
  // The frame of State at Frame from Prefix (+ "/" + State + "/" + Frame), then the frame timing.
  void StepFrame(const std::string& Prefix);
  // Origin and offset of the shown picture.
  void PlacePicture();
  // Forgets the ground of a previous map: finds the foothold below again, or falls.
  void CheckGround();
  // The walk, landing and catch-up rules toward the local player.
  void Follow();
  // Landing on found ground, then the walk along FH (end points P1, P2 at the step's start) with
  // the pet's edge and wall rules toward a player at PlayerY; Z from the foothold's layer + ZBand.
  void LandAndWalk(float PlayerY, std::int32_t ZBand, TPoint P1, TPoint P2);
};

class TPetEquip : public TPet {
public:
  using TPet::TPet;
  ~TPetEquip() override;

  void DoMove(float MoveCount) override;
  std::string_view ClassName() const override { return "TPetEquip"; }

  // Equipment ID (Character.xq/PetEquip/<ID>.img) on the current pet, showing its picture set for
  // PetID; nothing without a pet or without such a picture set.
  static void Create(const std::string& ID);
  static void Delete();
};

class TPetNameTag : public TMedalTag {
public:
  using TMedalTag::TMedalTag;
  ~TPetNameTag() override;

  // Nothing while there is no pet.
  void DoDraw() override;

  // The tag of pet ItemID (skin "pet/<nameTag>" of the UI archive's NameTag.img, "pet/38" when that
  // is missing); the caller sets MedalName and calls InitData.
  static void Create(const std::string& ItemID);
  static void ReDraw();
  static void Delete();

  std::string TagName;

protected:
  TPoint TagOffset() const override;
  bool OwnerPlace(float& AX, float& AY, std::int32_t& AZ) const override;
};

extern TPet* CurrentPet;
extern TPetNameTag* CurrentPetNameTag;
extern TPetEquip* CurrentPetEquip;
// The current pet's id, written by the pet picker; the equipment's picture sets are keyed by it.
extern std::string PetID;

// Drops from ImageTextures, and destroys, the textures of every cached node whose path begins
// with Prefix.
void DropCompanionTextures(const std::string& Prefix);

// The module's variables back to their defaults (the sprites belong to the engine).
void FinalizePet();
