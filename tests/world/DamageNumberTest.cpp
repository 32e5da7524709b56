// Damage numbers: the digit sets, placement, the rise and fade, and where the digits are drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/DamageNumber.h"
#include "world/Mob2.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

// Each test starts on the field map with the basic "NoRed1" digit set loaded and skins off; the
// tests change these shared globals themselves.
class DamageNumberTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    LoadMap(sample_game::FieldMapId);
    DamageSkinName = "NoRed1";
    UseDamageSkin = false;
    TDamageNumber::Load(DamageSkinName);
  }
};

TEST_F(DamageNumberTest, DigitSetsAreFoundByModeAndLoaded) {
  struct Case {
    bool skin;
    bool newLayout;
    const char* name;
    const char* path;
  };
  // Skins off look under BasicEff.img/<name>; skins on look under DamageSkin.img/<name> with the
  // new layout and under BasicEff.img/damageSkin/<name> with the old one.
  const Case cases[] = {
      {false, false, "NoCri0", "Effect.xq/BasicEff.img/NoCri0/7"},
      {true, true, "3", "Effect.xq/DamageSkin.img/3/7"},
      {true, false, "0", "Effect.xq/BasicEff.img/damageSkin/0/7"},
  };
  for (const Case& c : cases) {
    UseDamageSkin = c.skin;
    NewArchiveLayout = c.newLayout;
    DamageSkinName = c.name;
    EXPECT_EQ(TDamageNumber::DigitPath('7'), c.path);
  }
  // NewArchiveLayout is global, so it is put back before the loads below and before later tests.
  NewArchiveLayout = false;
  // Every basic set is loaded by the basic load; the older skin layout follows its links.
  for (const char* set : {"NoBlue0", "NoCri1", "NoRed1", "NoViolet1"})
    EXPECT_TRUE(ImageEntries.contains(std::string("Effect.xq/BasicEff.img/") + set + "/9")) << set;
  UseDamageSkin = true;
  DamageSkinName = "0";
  TDamageNumber::Load("0");
  ASSERT_TRUE(ImageEntries.contains("Effect.xq/BasicEff.img/damageSkin/0/4"));
  EXPECT_TRUE(ImageEntries.at("Effect.xq/BasicEff.img/damageSkin/0/4")->Canvas());
}

TEST_F(DamageNumberTest, ANumberRisesHoldsFadesAndGoes) {
  // Drawn at the depth of the avatar the load created.
  ASSERT_NE(LocalPlayer, nullptr);
  ASSERT_NE(LocalPlayer->Z(), NoPlayerZ);
  TDamageNumber* number = TDamageNumber::Create(500000, 100, 50);
  ASSERT_NE(number, nullptr);
  // Six digits of 28 units are centred on x = 100: 100 - 84 = 16.
  EXPECT_FLOAT_EQ(number->X(), 100 - 6 * 28 / 2);
  EXPECT_FLOAT_EQ(number->Y(), 50);
  EXPECT_EQ(number->Z(), LocalPlayer->Z());
  // The number holds full alpha for 30 steps, drops by 6 on step 31, and is dead after step 71,
  // having risen 0.5 a step (71 × 0.5 = 35.5).
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(number->Alpha, 255);
  Step();
  EXPECT_EQ(number->Alpha, 249);
  for (int i = 31; i < 70; ++i) Step();
  EXPECT_FALSE(number->IsDead());
  Step();  // step 71
  EXPECT_TRUE(number->IsDead());
  EXPECT_FLOAT_EQ(number->Y(), 50 - 35.5f);

  // Without an avatar a number is drawn above every foothold layer.
  LocalPlayer->Dead();
  // This step lets the engine free the dead avatar, which clears LocalPlayer.
  Step();
  ASSERT_EQ(LocalPlayer, nullptr);
  const TDamageNumber* alone = TDamageNumber::Create(1, 0, 0);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Z(), NoPlayerZ);
}

TEST_F(DamageNumberTest, DigitsAreDrawnOneStepRightOfTheCentringWidth) {
  // With the map layers hidden and a black frame, only the digit can light pixels.
  ShowBack = ShowFront = ShowTile = ShowObj = ShowPortal = false;
  SpriteEngine->WorldX = 0;
  SpriteEngine->WorldY = 0;
  const TXQIMGEntry* five = ImageEntries.at(TDamageNumber::DigitPath('5'));
  const TPoint origin = five->GetChild("origin") ? five->GetChild("origin")->AsVector() : TPoint{0, 0};
  const int width = five->Canvas()->Width();

  // One digit "5" centred on x = 300: X = 300 - 14, drawn 29 to the right of that.
  TDamageNumber::Create(5, 300, 200);
  // The picture's origin moves it left by origin.X and up by origin.Y from the drawing point.
  const int left = 300 - 14 + 29 - origin.X;
  const int top = 200 - origin.Y;
  const QImage frame = DrawScene({}, 0xFF000000u);
  // This counts non-black pixels in columns x0 to x1 over the digit's rows, with 5 rows of margin
  // above and below.
  auto lit = [&](int x0, int x1) {
    int n = 0;
    for (int y = std::max(0, top - 5); y < top + five->Canvas()->Height() + 5; ++y)
      for (int x = x0; x < x1; ++x)
        if ((frame.pixel(x, y) & 0xFFFFFF) != 0) ++n;
    return n;
  };
  EXPECT_GT(lit(left, left + width), 0);
  // The 30 columns on either side stay dark, so the digit sits 29 to the right and not at the bare
  // centring offset.
  EXPECT_EQ(lit(left - 30, left), 0);
  EXPECT_EQ(lit(left + width, left + width + 30), 0);
}

// FinalizeDamageNumber needs no fixture; it empties the global set name.
TEST(DamageNumberModule, ModuleEndEmptiesTheDigitSetName) {
  DamageSkinName = "NoRed1";
  FinalizeDamageNumber();
  EXPECT_EQ(DamageSkinName, "");
}

}  // namespace
