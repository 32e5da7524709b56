// Mounts on the sample game's field: the saddle list, riding (the avatar's action, lift and hidden
// weapon), the saddle timed by the mount, mirroring, the jump's character action, the end of the
// ride, a mount whose pictures are missing, and a map load while riding; a saddle kept in step with a
// mount whose frames have no delay of their own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XqUtils.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/TamingMob.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

// Sample mounts (tools/sample-game/Companions.cpp).
constexpr const char* kMount = "01902990";
constexpr const char* kMountWithoutPictures = "01902991";

// Takes the mount and its module state down after each test.
class MountFixture : public worldtest::WorldFixture {
protected:
  void TearDown() override {
    if (Device) {
      TTamingMob::Delete();
      SpriteEngine->Dead();
      FinalizeTamingMob();
      CharacterAction.clear();
    }
    WorldFixture::TearDown();
  }
};

class MountTest : public MountFixture {
protected:
  void SetUp() override {
    MountFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    TTamingMob::LoadSaddleList();
    LoadMap(sample_game::FieldMapId);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    P->PlaceAtSpawn(0, 120);
    Step(80);
  }


  void Ride(const char* ID) {
    TTamingMob::Delete();
    ChairMount = false;
    TTamingMob::Create(ID, ceNone, 0);
    IsRiding = true;
  }

  TAvatarParts* Part(const std::string& Image) const {
    for (TAvatarParts* part : P->SpriteList)
      if (part->Image == Image) return part;
    return nullptr;
  }

  TPlayer* P = nullptr;
};

TEST_F(MountTest, TheSaddleListNamesTheMountsOfEachSaddleFile) {
  EXPECT_EQ(SaddleList.at("01902990"), "01912990");
  EXPECT_FALSE(SaddleList.contains(kMountWithoutPictures));
}

TEST_F(MountTest, RidingSeatsTheAvatarLiftsItAndHidesTheWeapon) {
  Ride(kMount);
  ASSERT_EQ(SpritesOf<TTamingMob>().size(), 2u);  // the saddle blanket and the ram
  Step(60);
  EXPECT_EQ(CharacterAction, "sit");
  EXPECT_EQ(P->Action, "sit");
  // The ram's navel (6, -50) less the seat's 17 and the unmirrored 4.
  EXPECT_EQ(NavelOffset, (TPoint{-10, 33}));
  TAvatarParts* weapon = Part("weapon");
  ASSERT_NE(weapon, nullptr);
  EXPECT_FALSE(weapon->Visible);

  for (TTamingMob* m : SpritesOf<TTamingMob>()) {
    SCOPED_TRACE(m->UpPath);
    EXPECT_EQ(m->State, "stand1");
    EXPECT_FLOAT_EQ(m->X(), 0);
    EXPECT_EQ(m->Tag, 1);
    EXPECT_TRUE(m->Visible);
  }
  // The saddle shows its own pictures at the ram's action and frame, timed by the ram.
  const auto sprites = SpritesOf<TTamingMob>();
  TTamingMob* saddle = sprites[0]->IsSaddle ? sprites[0] : sprites[1];
  TTamingMob* ram = sprites[0]->IsSaddle ? sprites[1] : sprites[0];
  ASSERT_TRUE(saddle->IsSaddle);
  EXPECT_NE(saddle->ImageEntry, ram->ImageEntry);
  EXPECT_EQ(saddle->Frame, ram->Frame);
  EXPECT_EQ(saddle->Delay, ram->Delay);
  EXPECT_TRUE(saddle->Path.starts_with("Character.xq/TamingMob/01912990.img/1902990/stand1/"));

  // Facing right mirrors every mount sprite and shifts it one unit.
  P->Flip = true;
  Step(1);
  for (TTamingMob* m : SpritesOf<TTamingMob>()) {
    EXPECT_TRUE(m->MirrorX);
    EXPECT_FLOAT_EQ(m->X(), 1);
    EXPECT_EQ(m->Flip, -1);
  }
  EXPECT_EQ(NavelOffset, (TPoint{6, 33}));

  // In the air the ram jumps; it lists no "jump" action for the rider, who takes walk1's.
  P->DoJump = true;
  Step(2);
  EXPECT_EQ(ram->State, "jump");
  EXPECT_EQ(CharacterAction, "stand1");
}

TEST_F(MountTest, OnTheGroundTheMountFollowsTheHeldKeysWithDownFirst) {
  constexpr int kDown = 208, kLeft = 203, kRight = 205;
  input::KeyboardState keys;
  GameKeyboard = &keys;
  Ride(kMount);
  Step(2);
  TTamingMob* ram = nullptr;
  for (TTamingMob* m : SpritesOf<TTamingMob>())
    if (!m->IsSaddle) ram = m;
  ASSERT_NE(ram, nullptr);
  struct Case {
    std::vector<int> held;
    const char* state;
  };
  const Case cases[] = {{{}, "stand1"},
                        {{kRight}, "walk1"},
                        {{kLeft}, "walk1"},
                        {{kDown}, "prone"},
                        {{kDown, kRight}, "prone"},
                        {{kLeft, kDown}, "prone"},
                        {{kRight}, "walk1"},
                        {{}, "stand1"}};
  for (const Case& c : cases) {
    for (int key : {kDown, kLeft, kRight}) keys.KeyUp(key);
    for (int key : c.held) keys.KeyDown(key);
    keys.Update();
    Step(1);
    ASSERT_EQ(P->JumpState(), jsNone);
    EXPECT_EQ(ram->State, c.state) << "case " << (&c - cases);
  }
  GameKeyboard = nullptr;
}

TEST_F(MountTest, TheEndOfTheRideLeavesNoMountAndNoLift) {
  Ride(kMount);
  Step(10);
  TTamingMob::Delete();
  Step(1);
  EXPECT_FALSE(IsRiding);
  EXPECT_EQ(NavelOffset, (TPoint{0, 0}));
  EXPECT_TRUE(SpritesOf<TTamingMob>().empty());
  for (const auto& [node, texture] : ImageTextures)
    EXPECT_FALSE(GetEntryFullPath(node).starts_with("Character.xq/TamingMob/019"));
  for (const auto& [path, node] : ImageEntries) EXPECT_FALSE(path.starts_with("Character.xq/TamingMob/019")) << path;

  // A mount without pictures shows nothing.
  Ride(kMountWithoutPictures);
  Step(5);
  EXPECT_TRUE(SpritesOf<TTamingMob>().empty());
  EXPECT_EQ(NavelOffset, (TPoint{0, 0}));
}

TEST_F(MountTest, TheRideGoesOnAcrossAMapLoad) {
  Ride(kMount);
  Step(5);
  LoadMap(sample_game::TownMapId);
  P->PlaceAtSpawn(-300, 120);
  Step(60);
  EXPECT_EQ(SpritesOf<TTamingMob>().size(), 2u);
  EXPECT_EQ(P->Action, "sit");
  for (TTamingMob* m : SpritesOf<TTamingMob>()) EXPECT_FLOAT_EQ(m->X(), -300);
}

// A mount of the test's own on a floor: its frames lack "delay" but one of each action, and a saddle
// file names it. The Character archive also holds the node that the link-following lookup answers a
// failed walk with, as game data does.
class SaddleTimingTest : public MountFixture {
protected:
  static constexpr const char* kMountId = "01902000";

  void SetUp() override {
    MountFixture::SetUp();
    if (IsSkipped()) return;
    AddMap("100000000", worldtest::FloorMap(-300, 300, 50));

    xqwrite::WriterDir& character = Writer("Character").Root();
    xqwrite::ImgNode body;
    worldtest::SolidCanvas(body.Property("alert").Property("0"), "arm", 0xFF808080u, 4, 4);
    character.AddFile("00002000.img", xqwrite::BuildImg(body));
    // Mount frame delays (0: none) and the saddle's own (0: none), by frame.
    const int mountDelays[] = {0, 60, 0};
    const int saddleDelays[] = {40, 0, 0};
    xqwrite::ImgNode mount, saddleFile;
    xqwrite::ImgNode& saddle = saddleFile.Property(std::string(kMountId).substr(1));
    for (const char* action : {"walk1", "stand1"}) {
      for (int f = 0; f < 3; ++f) {
        xqwrite::ImgNode& frame = mount.Property(action).Property(std::to_string(f));
        worldtest::SolidCanvas(frame, "0", 0xFF8040A0u, 30, 20, {15, 20});
        if (mountDelays[f]) frame.Int("delay", mountDelays[f]);
        xqwrite::ImgNode& blanket = saddle.Property(action).Property(std::to_string(f));
        worldtest::SolidCanvas(blanket, "0", 0xFFC02020u, 20, 8, {10, 14});
        if (saddleDelays[f]) blanket.Int("delay", saddleDelays[f]);
      }
    }
    xqwrite::WriterDir& taming = character.Dir("TamingMob");
    taming.AddFile(std::string(kMountId) + ".img", xqwrite::BuildImg(mount));
    taming.AddFile("01912000.img", xqwrite::BuildImg(saddleFile));
    OpenArchives();
    TTamingMob::LoadSaddleList();
    LoadMap("100000000");
    ASSERT_NE(LocalPlayer, nullptr);
    Step(30);
  }
};

TEST_F(SaddleTimingTest, MountFramesWithoutDelayTimeTheSaddleWithTheMountsDefault) {
  ASSERT_EQ(SaddleList.at(kMountId), "01912000");
  ChairMount = false;
  TTamingMob::Create(kMountId, ceNone, 0);
  IsRiding = true;
  const auto sprites = SpritesOf<TTamingMob>();
  ASSERT_EQ(sprites.size(), 2u);
  TTamingMob* saddle = sprites[0]->IsSaddle ? sprites[0] : sprites[1];
  TTamingMob* mount = sprites[0]->IsSaddle ? sprites[1] : sprites[0];
  ASSERT_TRUE(saddle->IsSaddle);
  ASSERT_FALSE(mount->IsSaddle);

  std::set<int> framesShown;
  for (int step = 1; step <= 300; ++step) {
    Step(1);
    ASSERT_EQ(saddle->State, mount->State) << "step " << step;
    ASSERT_EQ(saddle->Frame, mount->Frame) << "step " << step;
    ASSERT_EQ(saddle->Delay, mount->Delay) << "step " << step;
    framesShown.insert(mount->Frame);
  }
  // The mount stands and has gone round its frames, 100 ms on those without a delay.
  EXPECT_EQ(mount->State, "stand1");
  EXPECT_EQ(framesShown, (std::set<int>{0, 1, 2}));
}

}  // namespace
