// The monster familiar on the sample game's field: created beside the avatar from a mob picture,
// standing within its follow distance and walking beyond it, jumping only toward a platform
// above, put on a standing avatar far above, its tag, removal, and a map load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/Global.h"
#include "core/XqUtils.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/MonsterFamiliar.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

constexpr const char* kMob = "0100100";  // the field's blue snail

bool InTree(const TFoothold* F) {
  if (!F || !FootholdTree) return false;
  return std::any_of(FootholdTree->FHs.begin(), FootholdTree->FHs.end(), [F](const auto& fh) { return fh.get() == F; });
}

class FamiliarTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    LoadMap(sample_game::FieldMapId);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    P->PlaceAtSpawn(0, 120);
    Step(80);
    TMonsterFamiliar::Create(kMob);
    ASSERT_NE(CurrentFamiliar, nullptr);
    F = CurrentFamiliar;
  }

  void TearDown() override {
    if (Device) {
      TFamiliarNameTag::Delete();
      TMonsterFamiliar::Delete();
      SpriteEngine->Dead();
      FinalizeMonsterFamiliar();
    }
    WorldFixture::TearDown();
  }

  // The familiar standing at (X, Y) on the foothold below (X, FootY).
  void Put(float X, float Y, std::int32_t FootY) {
    TFoothold* fh = nullptr;
    FootholdTree->FindBelow({static_cast<std::int32_t>(X), FootY - 3}, fh);
    F->FH = fh;
    F->SetX(X);
    F->SetY(Y);
    F->SetJumpState(jsNone);
    F->DoJump = false;
  }

  TPlayer* P = nullptr;
  TMonsterFamiliar* F = nullptr;
};

TEST_F(FamiliarTest, IsCreatedBesideTheAvatarOnItsLayerBand) {
  EXPECT_FLOAT_EQ(F->X(), -130);
  EXPECT_FLOAT_EQ(F->Y(), 120);
  ASSERT_NE(F->FH, nullptr);
  EXPECT_EQ(F->Z(), F->FH->Z() * 100000 + 50000);
  EXPECT_EQ(F->State, "stand");
  EXPECT_EQ(F->Tag, 1);
  // An id without a picture makes none.
  TMonsterFamiliar::Create("9999999");
  EXPECT_EQ(CurrentFamiliar, F);
}

TEST_F(FamiliarTest, StandsWithinItsFollowDistanceAndWalksBeyond) {
  struct Case {
    float x;
    const char* state;
    float after;
  };
  const Case cases[] = {{-130, "stand", -130}, {-131, "move", -128.5f}, {131, "move", 128.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Put(c.x, 120, 120);
    F->DoMove(1);
    EXPECT_EQ(F->State, c.state);
    EXPECT_FLOAT_EQ(F->X(), c.after);
  }
}

TEST_F(FamiliarTest, JumpsOnlyTowardAPlatformAboveAndIsPutOnAFarAvatar) {
  P->SetX(-300);
  // 120 below the avatar with no platform within 80 above: it stays.
  P->SetY(0);
  Put(-300, 120, 120);
  F->DoMove(1);
  EXPECT_FALSE(F->DoJump);
  // 110 below the avatar and 50 below the platform at -60: it jumps.
  P->SetY(-120);
  Put(-300, -10, 120);
  F->DoMove(1);
  EXPECT_TRUE(F->DoJump);
  // 400 below a standing avatar: put on it, jumping.
  P->SetY(-280);
  Put(-300, 120, 120);
  F->DoMove(1);
  EXPECT_FLOAT_EQ(F->X(), -300);
  EXPECT_FLOAT_EQ(F->Y(), -280);
  EXPECT_TRUE(F->DoJump);
}

TEST_F(FamiliarTest, TagFollowsRemovalLeavesNothingAndALoadKeepsIt) {
  TFamiliarNameTag::Create("01112146");
  ASSERT_NE(CurrentFamiliarNameTag, nullptr);
  Step(2);
  EXPECT_FLOAT_EQ(CurrentFamiliarNameTag->X(), F->X());

  LoadMap(sample_game::TownMapId);
  P->PlaceAtSpawn(-300, 120);
  TMonsterFamiliar::PlaceAt(P->X(), P->Y());
  Step(80);
  ASSERT_EQ(CurrentFamiliar, F);
  EXPECT_TRUE(InTree(F->FH));
  EXPECT_EQ(F->JumpState(), jsNone);

  F->DoJump = true;
  Step(2);
  TFamiliarNameTag::Delete();
  TMonsterFamiliar::Delete();
  Step(1);
  EXPECT_TRUE(SpritesOf<TMonsterFamiliar>().empty());
  EXPECT_TRUE(SpritesOf<TFamiliarNameTag>().empty());
  for (const auto& [node, texture] : ImageTextures) EXPECT_FALSE(GetEntryFullPath(node).starts_with("Mob.xq/"));
}

}  // namespace
