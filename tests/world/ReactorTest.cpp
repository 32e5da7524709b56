// Reactors on the sample game's town (flat ground at y = 120) from a Reactor archive made here:
// placement below the avatar by the frame count's rule, the looped animation of state "0",
// reactors without frames, without state "0" or without ground, removal and the next map load.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "core/Global.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/Reactor.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SolidCanvas;

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

class ReactorTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    xqwrite::ArchiveWriter& reactors = Writer("Reactor");
    // One frame: stands on its bottom edge whatever its origin.
    xqwrite::ImgNode crate;
    SolidCanvas(crate.Property("0"), "0", kMagenta, 30, 20, {3, 4});
    reactors.Root().AddFile("0001000.img", xqwrite::BuildImg(crate));
    // Three frames, placed by their origins; the middle one without "delay" (100).
    xqwrite::ImgNode plant;
    xqwrite::ImgNode& state = plant.Property("0");
    SolidCanvas(state, "0", 0xFF00FF00u, 10, 40, {5, 40}).Int("delay", 50);
    SolidCanvas(state, "1", 0xFF00C000u, 12, 42, {6, 41});
    SolidCanvas(state, "2", 0xFF008000u, 14, 44, {7, 42}).Int("delay", 30);
    SolidCanvas(plant.Property("1"), "0", 0xFF0000FFu, 8, 8);
    reactors.Root().AddFile("0002000.img", xqwrite::BuildImg(plant));
    // State "0" without frames; and an image without state "0".
    xqwrite::ImgNode empty;
    empty.Property("0");
    reactors.Root().AddFile("0003000.img", xqwrite::BuildImg(empty));
    xqwrite::ImgNode stateless;
    SolidCanvas(stateless.Property("1"), "0", kMagenta, 8, 8);
    reactors.Root().AddFile("0004000.img", xqwrite::BuildImg(stateless));

    OpenSampleGame();
    LoadMap(sample_game::TownMapId);
    ASSERT_NE(LocalPlayer, nullptr);
    PlaceAvatar(0, 120);
  }

  static void PlaceAvatar(float X, float Y) {
    LocalPlayer->SetX(X);
    LocalPlayer->SetY(Y);
  }
};

TEST_F(ReactorTest, OneFrameReactorStandsWithItsBottomEdgeOnTheFootholdBelowTheAvatar) {
  TReactor* reactor = TReactor::Spawn("0001000");
  ASSERT_NE(reactor, nullptr);
  EXPECT_EQ(reactor->Tag, 0);
  EXPECT_EQ(reactor->X(), 0);
  EXPECT_EQ(reactor->Y(), 120);
  ASSERT_NE(reactor->BelowFH, nullptr);
  EXPECT_EQ(reactor->Z(), reactor->BelowFH->Z() * 100000 + 6000);
  EXPECT_EQ(reactor->Entry, GetImgEntry("Reactor.xq/0001000.img/", false));
  ASSERT_NE(reactor->ImageEntry, nullptr);
  EXPECT_EQ(reactor->ImageEntry, ImageEntries.at("Reactor.xq/0001000.img/0/0"));
  EXPECT_TRUE(ImageTextures.contains(reactor->ImageEntry));
  EXPECT_EQ(reactor->Width, 30);
  EXPECT_EQ(reactor->Height, 20);
  EXPECT_EQ(reactor->OriginType, 0);

  // The avatar walks away; the reactor stays and is drawn with its bottom edge on the ground.
  PlaceAvatar(600, 120);
  Step();
  EXPECT_EQ(reactor->Offset.X, -3);
  EXPECT_EQ(reactor->Offset.Y, -20);
  EXPECT_EQ(reactor->Frame, 0);  // one frame loops on itself
  SpriteEngine->WorldX = -400;
  SpriteEngine->WorldY = -180;
  const QImage frame = DrawScene();
  // Screen: left edge 400 - 3, bottom edge 300.
  EXPECT_EQ(frame.pixel(397, 299), qRgb(255, 0, 255));
  EXPECT_EQ(frame.pixel(426, 280), qRgb(255, 0, 255));
  EXPECT_NE(frame.pixel(396, 290), qRgb(255, 0, 255));
  EXPECT_NE(frame.pixel(410, 300), qRgb(255, 0, 255));
}

TEST_F(ReactorTest, SeveralFramesArePlacedByTheirOriginsAndLoopByTheirDelays) {
  PlaceAvatar(100.5f, 120);  // rounds to 100
  TReactor* reactor = TReactor::Spawn("0002000");
  ASSERT_NE(reactor, nullptr);
  EXPECT_EQ(reactor->X(), 100);
  EXPECT_EQ(reactor->Y(), 120);
  EXPECT_EQ(reactor->OriginType, 1);
  const std::string state = "Reactor.xq/0002000.img/0/";

  struct Shown {
    int Frame;
    int Delay;
    TPoint Offset;
  };
  // Each step shows the frame it starts on, then adds 17 ms: 50 ms last 3 steps, 100 ms 6, 30 ms 2.
  std::vector<Shown> seen;
  for (int i = 0; i < 13; ++i) {
    const int before = reactor->Frame;
    Step();
    ASSERT_EQ(reactor->ImageEntry, ImageEntries.at(state + std::to_string(before))) << "step " << i;
    seen.push_back({before, reactor->Delay, reactor->Offset});
  }
  const std::vector<int> frames = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 0, 0};
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(seen[i].Frame, frames[i]) << "step " << i;
  EXPECT_EQ(seen[0].Delay, 50);
  EXPECT_EQ(seen[3].Delay, 100);
  EXPECT_EQ(seen[9].Delay, 30);
  EXPECT_EQ(seen[0].Offset, (TPoint{-5, -40}));
  EXPECT_EQ(seen[3].Offset, (TPoint{-6, -41}));
  EXPECT_EQ(seen[9].Offset, (TPoint{-7, -42}));
}

TEST_F(ReactorTest, ReactorsWithoutFramesOrGroundDoNotBreakTheScene) {
  // No state "0", or no image at all: nothing.
  EXPECT_EQ(TReactor::Spawn("0004000"), nullptr);
  EXPECT_EQ(TReactor::Spawn("9999999"), nullptr);
  EXPECT_EQ(TReactor::Spawn(""), nullptr);
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());

  // State "0" without frames: a sprite with no picture.
  TReactor* empty = TReactor::Spawn("0003000");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ImageEntry, nullptr);
  EXPECT_EQ(empty->Width, 0);
  EXPECT_EQ(empty->Height, 0);

  // Nothing below the avatar: out of sight, on layer 0.
  PlaceAvatar(0, 500);
  TReactor* lost = TReactor::Spawn("0001000");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->X(), NoFootholdBelow);
  EXPECT_EQ(lost->Y(), NoFootholdBelow);
  EXPECT_EQ(lost->Z(), 6000);

  for (int i = 0; i < 20; ++i) Step();
  DrawScene();
  EXPECT_EQ(empty->Frame, 0);
  EXPECT_EQ(empty->ImageEntry, nullptr);
  EXPECT_EQ(empty->Delay, 100);
  EXPECT_EQ(worldtest::SpritesOf<TReactor>().size(), 2u);
}

TEST_F(ReactorTest, RemoveAndTheNextMapLoadTakeEveryReactorWhileThePicturesStayCached) {
  TReactor* first = TReactor::Spawn("0002000");
  TReactor* second = TReactor::Spawn("0002000");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->X(), second->X());
  EXPECT_EQ(first->Y(), second->Y());
  TReactor::Spawn("0001000");
  EXPECT_EQ(worldtest::SpritesOf<TReactor>().size(), 3u);

  TReactor::Remove();
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());
  EXPECT_FALSE(LocalPlayer->IsDead());
  Step();

  TReactor::Spawn("0002000");
  ASSERT_EQ(worldtest::SpritesOf<TReactor>().size(), 1u);
  const TXQIMGEntry* picture = ImageEntries.at("Reactor.xq/0002000.img/0/0");
  const TTexture texture = ImageTextures.at(picture);
  const std::size_t cached = ImageTextures.size();

  LoadMap(sample_game::TownMapId);
  Step();
  EXPECT_TRUE(worldtest::SpritesOf<TReactor>().empty());
  ASSERT_NE(LocalPlayer, nullptr);

  // The pictures survived the load: the next spawn makes no new texture.
  PlaceAvatar(0, 120);
  TReactor* again = TReactor::Spawn("0002000");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->ImageEntry, picture);
  EXPECT_EQ(ImageTextures.at(picture), texture);
  EXPECT_EQ(ImageTextures.size(), cached);
  EXPECT_EQ(again->Y(), 120);
}

}  // namespace
