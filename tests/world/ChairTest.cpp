// Chairs on the sample game's field: the bench's effect layers placed by the body offset and
// their positions, the avatar's sit action, the cushion's chair mount, standing up by walking,
// a map load while seated, and a chair that does not exist.
#include <gtest/gtest.h>

#include <string>

#include "core/Global.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TamingMob.h"
#include "world/TolloChair.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

// Sample chairs (tools/sample-game/Companions.cpp).
constexpr const char* kBench = "03010990";
constexpr const char* kCushion = "03010991";
constexpr int kLeft = 203;

class ChairTest : public worldtest::WorldFixture {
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
  }

  void TearDown() override {
    if (Device) {
      TTolloChair::Delete();
      TTamingMob::Delete();
      SpriteEngine->Dead();
      FinalizeTolloChair();
      FinalizeTamingMob();
      SitAction.clear();
      CharacterAction.clear();
    }
    GameKeyboard = nullptr;
    WorldFixture::TearDown();
  }

  void Sit(const char* ID) {
    TTolloChair::Delete();
    TTamingMob::Delete();
    TTolloChair::Create(ID, ceNone, 0);
    IsSitting = true;
  }

  TTolloChair* Layer(const std::string& Name) {
    for (TTolloChair* layer : SpritesOf<TTolloChair>())
      if (layer->Path.ends_with("/" + Name)) return layer;
    return nullptr;
  }

  TPlayer* P = nullptr;
};

TEST_F(ChairTest, TheBenchsLayersStandByItsBodyOffsetAndTheAvatarSits) {
  Sit(kBench);
  EXPECT_EQ(BodyRelMove, (TPoint{10, -5}));
  EXPECT_FALSE(HasSitAction);
  ASSERT_EQ(SpritesOf<TTolloChair>().size(), 2u);
  // pos -1 (the default): shifted by the body offset; pos 1: 50 higher still.
  TTolloChair* seat = Layer("effect");
  TTolloChair* fronds = Layer("effect2");
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(fronds, nullptr);
  EXPECT_FLOAT_EQ(seat->X(), 10);
  EXPECT_FLOAT_EQ(seat->Y(), 115);
  EXPECT_FLOAT_EQ(fronds->Y(), 65);
  EXPECT_EQ(seat->Z(), P->Z() - 1);
  Step(30);
  EXPECT_EQ(P->Action, "sit");
  EXPECT_FLOAT_EQ(seat->X(), 10);  // layers keep their place
  EXPECT_EQ(fronds->FFrame, 1);    // 300 ms frames: the second one after 18 steps

  // Facing right, the offset is mirrored.
  P->Flip = true;
  Sit(kBench);
  ASSERT_NE(Layer("effect"), nullptr);
  EXPECT_FLOAT_EQ(Layer("effect")->X(), -10);
  EXPECT_TRUE(Layer("effect")->MirrorX);
}

TEST_F(ChairTest, TheCushionSeatsTheAvatarOnItsChairMount) {
  Sit(kCushion);
  EXPECT_TRUE(ChairMount);
  EXPECT_TRUE(HasSitAction);
  EXPECT_EQ(SitAction, "sit");
  EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
  Step(3);
  const auto mounts = SpritesOf<TTamingMob>();
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0]->State, "sit");
  EXPECT_FLOAT_EQ(mounts[0]->X(), 0);
}

TEST_F(ChairTest, WalkingStandsUpAndLeavesNothingBehind) {
  input::KeyboardState keys;
  GameKeyboard = &keys;
  Sit(kCushion);
  Sit(kBench);
  TTamingMob::Create("01983990", ceNone, 0);  // a chair mount still there
  Step(2);
  StandUpFromChair();  // no key: still seated
  EXPECT_TRUE(IsSitting);

  keys.KeyDown(kLeft);
  keys.Update();
  StandUpFromChair();
  EXPECT_FALSE(IsSitting);
  EXPECT_FALSE(IsRiding);
  EXPECT_EQ(BodyRelMove, (TPoint{0, 0}));
  Step(1);
  EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
  EXPECT_TRUE(SpritesOf<TTamingMob>().empty());
  keys.KeyUp(kLeft);
  keys.Update();
}

TEST_F(ChairTest, AMapLoadTakesTheLayersAndAMissingChairMakesNothing) {
  Sit(kBench);
  LoadMap(sample_game::TownMapId);
  Step(1);
  EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
  EXPECT_TRUE(IsSitting);

  Sit("03019999");
  Sit("0301x990");
  EXPECT_TRUE(SpritesOf<TTolloChair>().empty());
  EXPECT_EQ(BodyRelMove, (TPoint{0, 0}));
}

}  // namespace
