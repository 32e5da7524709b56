// Item drops on the sample game's field: the leap, the fan, landing on the foothold below, the
// currency bag's animation, the fade, and drops with nothing below them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Global.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Footholds.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

class DropTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    SetTickCountSource([] { return 99u; });
    OpenSampleGame();
    LoadMap(sample_game::FieldMapId);
  }

  static std::vector<TMobDrop*> Drops() {
    std::vector<TMobDrop*> found;
    for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i)
      if (auto* d = dynamic_cast<TMobDrop*>(SpriteEngine->Items(i)); d && !d->IsDead()) found.push_back(d);
    return found;
  }
};

TEST_F(DropTest, ADropLeapsLandsUprightBobsAndFades) {
  // The ground is flat at y = 120 around x = 0.
  TMobDrop::Drop(0, 120, 0, std::string("02000003"));
  std::vector<TMobDrop*> drops = Drops();
  ASSERT_EQ(drops.size(), 1u);
  TMobDrop* drop = drops[0];
  ASSERT_NE(drop->ImageEntry, nullptr);
  EXPECT_EQ(drop->ImageEntry, ImageEntries.at("Item.xq/Consume/0200.img/02000003/info/iconRaw"));
  EXPECT_EQ(drop->DrawMode(), 1);          // spinning
  ASSERT_NE(LocalPlayer, nullptr);         // made by the load
  EXPECT_EQ(drop->Z(), LocalPlayer->Z());  // in the air at the avatar's depth
  EXPECT_FLOAT_EQ(drop->MoveX, 0);

  float highest = 120;
  int steps = 0;
  for (; steps < 200; ++steps) {
    Step();
    highest = std::min(highest, drop->Y());
    if (drop->JumpState() == jsNone && steps > 0) break;
  }
  ++steps;
  EXPECT_LT(highest, 120 - 100);  // a leap of 9 units a step slowed by 0.3: about 135 units high
  EXPECT_FLOAT_EQ(drop->X(), 0);  // straight up and back down
  EXPECT_NEAR(drop->Y(), 120, 0.2);
  EXPECT_EQ(drop->DrawMode(), 0);
  EXPECT_EQ(drop->Offset.X, -12);
  ASSERT_NE(drop->FH, nullptr);
  EXPECT_EQ(drop->Z(), drop->FH->Z() * 100000 + 6000);

  // Resting: a gentle bob around the landing height.
  for (; steps < 1000; ++steps) {
    Step();
    ASSERT_NEAR(drop->Y(), 120, 5.6);  // about 2.7 units either side of the bob's middle
  }
  EXPECT_EQ(drop->Alpha(), 255);
  Step();  // step 1001: the fade begins
  EXPECT_EQ(drop->Alpha(), 248);
  for (steps = 1001; steps < 1035; ++steps) Step();
  EXPECT_FALSE(drop->IsDead());
  Step();  // step 1036
  EXPECT_TRUE(drop->IsDead());
  Step();
  EXPECT_TRUE(Drops().empty());
}

TEST_F(DropTest, SeveralDropsFanOutAndLoadTheirPicturesOnce) {
  TMobDrop::Drop(0, 120, 4, std::string("02000001"));
  const std::vector<TMobDrop*> drops = Drops();
  ASSERT_EQ(drops.size(), 5u);
  const float fan[] = {1.0f, 0.5f, 0.0f, -0.5f, -1.0f};
  for (std::size_t i = 0; i < drops.size(); ++i) EXPECT_FLOAT_EQ(drops[i]->MoveX, fan[i]);
  EXPECT_EQ(std::get<std::string>(DropData.at("02000001/drop")), "0");

  const TXQIMGEntry* icon = ImageEntries.at("Item.xq/Consume/0200.img/02000001/info/iconRaw");
  const TTexture texture = ImageTextures.at(icon);
  TMobDrop::Drop(0, 120, 0, std::string("02000001"));
  EXPECT_EQ(ImageTextures.at(icon), texture);  // not cut again

  // Equipment has no drop picture and throws nothing; an empty list throws nothing.
  TMobDrop::Drop(0, 120, 0, std::string("01302030"));
  TMobDrop::Drop(0, 120, 2, std::vector<std::string>{});
  EXPECT_EQ(Drops().size(), 6u);
}

TEST_F(DropTest, CurrencyBagsCycleTheirFourFramesEvery100Milliseconds) {
  TMobDrop::Drop(0, 120, 0, std::vector<std::string>{"09000002"});
  std::vector<TMobDrop*> drops = Drops();
  ASSERT_EQ(drops.size(), 1u);
  TMobDrop* bag = drops[0];
  EXPECT_EQ(bag->DrawMode(), 0);
  EXPECT_EQ(bag->ParentPath, "Item.xq/Special/0900.img/09000002/iconRaw");
  std::vector<std::int32_t> frames;
  for (int i = 0; i < 30; ++i) {
    Step();
    frames.push_back(bag->Frame);
    EXPECT_EQ(bag->ImageEntry, ImageEntries.at(bag->ParentPath + "/" + std::to_string(i / 6 % 4)));
  }
  // 17 ms a step: the frame moves on every sixth step, back to 0 after 3.
  EXPECT_EQ(frames[4], 0);
  EXPECT_EQ(frames[5], 1);
  EXPECT_EQ(frames[11], 2);
  EXPECT_EQ(frames[17], 3);
  EXPECT_EQ(frames[23], 0);
}

TEST_F(DropTest, ADropOverNoGroundKeepsFallingAndFades) {
  TMobDrop::Drop(5000, 0, 0, std::string("02000000"));
  TMobDrop* drop = Drops().at(0);
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_EQ(drop->JumpState(), jsFalling);
  const float y = drop->Y();
  Step();
  EXPECT_FLOAT_EQ(drop->Y() - y, 8.0f);  // the fall speed cap
  for (int i = 201; i < 1036; ++i) Step();
  EXPECT_TRUE(drop->IsDead());
}

}  // namespace
