// The pet on the sample game's field: created beside the avatar, standing and walking after it,
// jumping, dropping and being put on it, hanging on a ladder, jumping off a platform's end, its
// equipment and tag following it, removal, and a map load and a portal with the pet present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Global.h"
#include "core/XqUtils.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

// Sample pets and equipment (tools/sample-game/Companions.cpp).
constexpr const char* kPet = "5000990";
constexpr const char* kPetWithoutPictures = "5000991";
constexpr const char* kPetHat = "01802990";
constexpr int kUp = 200;

bool InTree(const TFoothold* F) {
  if (!F || !FootholdTree) return false;
  return std::any_of(FootholdTree->FHs.begin(), FootholdTree->FHs.end(), [F](const auto& fh) { return fh.get() == F; });
}

class PetTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    PortalFading = false;
    FadeAlpha = FadeStep = 0;
    CurrentMapID = sample_game::FieldMapId;
    GameKeyboard = &Keys;
    LoadMap(CurrentMapID);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    Settle(0, 120);
  }

  void TearDown() override {
    if (Device) {
      TMonsterFamiliar::Delete();
      FinalizeMonsterFamiliar();
      TPetNameTag::Delete();
      TPetEquip::Delete();
      TPet::Delete();
      SpriteEngine->Dead();
      FinalizePet();
    }
    GameKeyboard = nullptr;
    PortalFading = false;
    FadeAlpha = FadeStep = 0;
    WorldFixture::TearDown();
  }

  // Frame steps as the frame loop runs them: a requested load, the main engine, the keyboard.
  void Run(int Count) {
    for (int i = 0; i < Count; ++i) {
      if (ReloadMap) {
        LoadMap(CurrentMapID);
        ReloadMap = false;
      }
      SpriteEngine->Dead();
      SpriteEngine->Move(1.0f);
      Keys.Update();
    }
  }

  // The avatar over (X, Y), landed and settled.
  void Settle(float X, float Y) {
    P->PlaceAtSpawn(X, Y);
    Run(80);
    ASSERT_EQ(P->JumpState(), jsNone);
  }

  TPet& MakePet() {
    TPet::Create(kPet);
    EXPECT_NE(CurrentPet, nullptr);
    return *CurrentPet;
  }

  // Puts the pet standing on the ground at (X, Y).
  void PutPet(TPet& Pet, float X, std::int32_t Y) {
    TFoothold* fh = nullptr;
    const TPoint ground = FootholdTree->FindBelow({static_cast<std::int32_t>(X), Y - 3}, fh);
    ASSERT_EQ(ground.Y, Y);
    Pet.FH = fh;
    Pet.SetX(X);
    Pet.SetY(static_cast<float>(Y));
    Pet.SetJumpState(jsNone);
  }

  input::KeyboardState Keys;
  TPlayer* P = nullptr;
};

TEST_F(PetTest, IsCreatedBesideTheAvatarOnTheGroundAndOnlyWithItsPictures) {
  TPet::Create(kPetWithoutPictures);
  EXPECT_EQ(CurrentPet, nullptr);
  EXPECT_TRUE(SpritesOf<TPet>().empty());

  TPet& pet = MakePet();
  EXPECT_FLOAT_EQ(pet.X(), -60);
  EXPECT_FLOAT_EQ(pet.Y(), 120);
  ASSERT_NE(pet.FH, nullptr);
  EXPECT_EQ(pet.FH->Y1(), 120);
  EXPECT_EQ(pet.Z(), P->Z());
  EXPECT_EQ(pet.Tag, 1);
  EXPECT_EQ(pet.State, "stand0");
  EXPECT_NE(pet.ImageEntry, nullptr);
  EXPECT_TRUE(HasCachedEntry("Item.xq/Pet/" + std::string(kPet) + ".img/move/1"));
}

TEST_F(PetTest, StartsAtTheAvatarNearTheMapsLeftEdge) {
  Settle(static_cast<float>(BoundLeft + 20), 120);
  TPet& pet = MakePet();
  EXPECT_FLOAT_EQ(pet.X(), P->X());
}

TEST_F(PetTest, StandsWithinSeventyUnitsAndWalksAfterTheAvatarBeyond) {
  TPet& pet = MakePet();
  struct Case {
    float petX;
    const char* state;
    float afterStep;
    bool mirrored;
  };
  // The avatar stands at X 0.
  const Case cases[] = {
      {-70, "stand0", -70, false}, {-71, "move", -68.5f, true}, {71, "move", 68.5f, false}, {70, "stand0", 70, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.petX);
    PutPet(pet, c.petX, 120);
    pet.MirrorX = false;
    pet.DoMove(1);
    EXPECT_EQ(pet.State, c.state);
    EXPECT_FLOAT_EQ(pet.X(), c.afterStep);
    EXPECT_EQ(pet.MirrorX, c.mirrored);
  }
}

TEST_F(PetTest, JumpsUpDropsDownAndIsPutOnTheAvatar) {
  TPet& pet = MakePet();
  // Only the pet moves here; the avatar stands where it is put.
  P->SetX(-300);

  // 120 below the avatar: a jump.
  PutPet(pet, -300, 120);
  P->SetY(0);
  pet.DoMove(1);
  pet.DoMove(1);
  EXPECT_EQ(pet.JumpState(), jsJumping);

  // 300 below a standing avatar: put on it.
  P->SetY(120);
  PutPet(pet, -300, 120);
  pet.SetY(420);
  pet.DoMove(1);
  EXPECT_FLOAT_EQ(pet.X(), -300);
  EXPECT_FLOAT_EQ(pet.Y(), 120);

  // 250 above the avatar: drops through its foothold.
  PutPet(pet, -300, 120);
  pet.SetY(-130);
  pet.DoMove(1);
  EXPECT_FLOAT_EQ(pet.Y(), -125);
  EXPECT_EQ(pet.JumpState(), jsFalling);
}

TEST_F(PetTest, JumpsOffThePlatformsEndAndLandsByTheAvatar) {
  TPet& pet = MakePet();
  Settle(100, 120);
  PutPet(pet, -300, -60);  // the platform from -450 to -180
  Run(300);
  ASSERT_NE(pet.FH, nullptr);
  EXPECT_EQ(pet.FH->Y1(), 120);
  EXPECT_EQ(pet.JumpState(), jsNone);
  EXPECT_EQ(pet.State, "stand0");
  EXPECT_LT(std::fabs(pet.X() - P->X()), 71.0f);
  EXPECT_EQ(pet.Z(), pet.FH->Z() * 100000 + 70000);
}

TEST_F(PetTest, HangsBesideAClimbingAvatarAndLeavesTheLadderOntoThePlatform) {
  TPet& pet = MakePet();
  P->InLadder = true;
  P->SetX(-225);  // the ladder from -60 to 110
  P->SetY(40);
  pet.DoMove(1);
  pet.DoMove(1);  // the walk of the first step was decided before the pet took hold
  EXPECT_EQ(pet.State, "hang");
  EXPECT_FLOAT_EQ(pet.X(), -225);
  EXPECT_FLOAT_EQ(pet.Y(), 60);
  EXPECT_EQ(pet.Z(), 760000);
  EXPECT_TRUE(pet.OnLadder);

  // Near the top the pet goes onto the platform there.
  P->SetY(-55);
  pet.DoMove(1);
  ASSERT_NE(pet.FH, nullptr);
  EXPECT_EQ(pet.FH->Y1(), -60);
  EXPECT_FLOAT_EQ(pet.Y(), -60);

  // Away from any ladder (no record found) the pet hangs at the avatar and uses no ladder ends.
  P->SetX(1500);
  P->SetY(20);
  pet.DoMove(1);
  EXPECT_FALSE(pet.OnLadder);
  EXPECT_FLOAT_EQ(pet.Y(), 40);
  P->InLadder = false;
}

TEST_F(PetTest, EquipmentAndTagFollowThePet) {
  TPet& pet = MakePet();
  PetID = kPet;
  TPetEquip::Create(kPetHat);
  ASSERT_NE(CurrentPetEquip, nullptr);
  TPetNameTag::Create(kPet);
  ASSERT_NE(CurrentPetNameTag, nullptr);
  EXPECT_EQ(CurrentPetNameTag->Entry, GetImgEntry("UI.xq/NameTag.img/pet/990", false));

  Settle(300, 120);
  Run(2);
  EXPECT_FLOAT_EQ(CurrentPetEquip->X(), pet.X());
  EXPECT_FLOAT_EQ(CurrentPetEquip->Y(), pet.Y());
  EXPECT_EQ(CurrentPetEquip->Z(), pet.Z() + 100);
  EXPECT_EQ(CurrentPetEquip->MirrorX, pet.MirrorX);
  EXPECT_NE(CurrentPetEquip->ImageEntry, nullptr);
  EXPECT_FLOAT_EQ(CurrentPetNameTag->X(), pet.X());

  // Equipment without pictures for the current pet is not put on.
  TPetEquip::Delete();
  PetID = kPetWithoutPictures;
  TPetEquip::Create(kPetHat);
  EXPECT_EQ(CurrentPetEquip, nullptr);
}

TEST_F(PetTest, RemovalMidJumpLeavesNothingBehind) {
  TPet& pet = MakePet();
  PetID = kPet;
  TPetEquip::Create(kPetHat);
  TPetNameTag::Create(kPet);
  pet.DoJump = true;
  Run(3);
  ASSERT_EQ(pet.JumpState(), jsJumping);

  TPetNameTag::Delete();
  TPet::Delete();
  TPetEquip::Delete();
  Run(1);
  EXPECT_TRUE(SpritesOf<TPet>().empty());
  EXPECT_TRUE(SpritesOf<TPetNameTag>().empty());
  EXPECT_EQ(CurrentPet, nullptr);
  EXPECT_EQ(CurrentPetEquip, nullptr);
  EXPECT_EQ(CurrentPetNameTag, nullptr);
  for (const auto& [node, texture] : ImageTextures) {
    const std::string path = GetEntryFullPath(node);
    EXPECT_FALSE(path.starts_with("Item.xq/Pet") || path.starts_with("Character.xq/PetEquip")) << path;
  }
  // A new pet shows its pictures again.
  TPet::Create(kPet);
  ASSERT_NE(CurrentPet, nullptr);
  EXPECT_TRUE(ImageTextures.contains(CurrentPet->ImageEntry));
}

TEST_F(PetTest, AMapLoadKeepsThePetWhichFindsItsGroundInTheNewMap) {
  TPet& pet = MakePet();
  PetID = kPet;
  TPetEquip::Create(kPetHat);
  TPetNameTag::Create(kPet);
  Run(5);
  LoadMap(sample_game::TownMapId);
  ASSERT_EQ(CurrentPet, &pet);
  ASSERT_NE(CurrentPetEquip, nullptr);
  ASSERT_NE(CurrentPetNameTag, nullptr);
  // LOAD MAP puts the companions at the avatar, falling.
  P->PlaceAtSpawn(-300, 120);
  TPet::PlaceAt(P->X(), P->Y());
  EXPECT_EQ(pet.FH, nullptr);
  Run(80);
  EXPECT_EQ(pet.JumpState(), jsNone);
  EXPECT_TRUE(InTree(pet.FH));
  EXPECT_FLOAT_EQ(pet.Y(), 120);

  // Even unplaced, the pet forgets the previous map's footholds.
  LoadMap(sample_game::FieldMapId);
  Run(1);
  EXPECT_TRUE(pet.FH == nullptr || InTree(pet.FH));
  Run(120);
  EXPECT_TRUE(InTree(pet.FH));
}

TEST_F(PetTest, APortalPutsThePetAndTheFamiliarAboveTheArrivingAvatar) {
  TPet& pet = MakePet();
  TMonsterFamiliar::Create("0100100");
  ASSERT_NE(CurrentFamiliar, nullptr);
  Settle(1560, 60);  // "east00" to the town's "west00"
  Keys.KeyDown(kUp);
  Keys.Update();
  Run(1);
  Keys.KeyUp(kUp);
  Keys.Update();
  ASSERT_TRUE(PortalFading);
  for (int i = 0; i < 100 && !ReloadMap; ++i) Run(1);
  ASSERT_TRUE(ReloadMap);
  Run(1);  // the load, then the arrival
  for (TPet* companion : {&pet, static_cast<TPet*>(CurrentFamiliar)}) {
    EXPECT_FLOAT_EQ(companion->X(), P->X());
    EXPECT_LT(companion->Y(), P->Y() - 40);
  }
  Run(60);
  for (TPet* companion : {&pet, static_cast<TPet*>(CurrentFamiliar)}) {
    EXPECT_TRUE(InTree(companion->FH));
    EXPECT_EQ(companion->JumpState(), jsNone);
  }
}

}  // namespace
