// The avatar's skinned name tags and its set and item effects on the sample game's town: each tag
// at its offset from the avatar and following it, the tag skins' sharpened alpha, the east piece's
// place, effects that follow the avatar's action, survive map loads and are removed by kind, and
// items whose skin or effect is missing.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <optional>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Texture.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/NameTag.h"
#include "world/TolloCharacter.h"
#include "world/TolloEffect.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

// Sample items (tools/sample-game/Adornments.cpp).
constexpr const char* kMedal = "01142990";
constexpr const char* kMedalWithoutSkin = "01142992";
constexpr const char* kTitle = "03700990";
constexpr const char* kLabelRing = "01112190";
constexpr const char* kCashByAction = "05010990";    // default and walk1 frames
constexpr const char* kConsumeByLayer = "02022991";  // layer "0" only
constexpr const char* kStarlitRing = "01112990";
constexpr const char* kSetRing = "01114990";
constexpr const char* kTotem = "01202990";

class AdornmentTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    InitializeTolloEffect();
    OpenSampleGame();
    TSetEffect::LoadList();
    TItemEffect::LoadList();
    LoadMap(sample_game::TownMapId);
    ASSERT_NE(LocalPlayer, nullptr);
    LocalPlayer->SetX(0);
    LocalPlayer->SetY(120);
    Step(3);
  }

  void TearDown() override {
    if (Device) {
      SpriteEngine->Clear();
      FinalizeTolloEffect();
      ResetNameTags();
      ShowNameBox = true;
      BodyRelMove = {0, 0};
    }
    WorldFixture::TearDown();
  }

  // The bounding box of the pixels that differ between the scene drawn with and without Sprite.
  QRect DrawnBox(TSprite& Sprite) {
    Sprite.Visible = false;
    const QImage without = DrawScene();
    Sprite.Visible = true;
    const QImage with = DrawScene();
    QRect box;
    for (int y = 0; y < with.height(); ++y)
      for (int x = 0; x < with.width(); ++x)
        if (with.pixel(x, y) != without.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }

  static int Rounded(float V) { return static_cast<int>(std::nearbyint(V)); }
};

TEST_F(AdornmentTest, EachTagDrawsAtItsOffsetFromTheAvatarAndFollowsIt) {
  TMedalTag::Create(kMedal);
  TNickNameTag::Create(kTitle);
  TLabelRingTag::Create(kLabelRing);
  ASSERT_NE(CurrentMedalTag, nullptr);
  ASSERT_NE(CurrentNickNameTag, nullptr);
  ASSERT_NE(CurrentLabelRingTag, nullptr);
  EXPECT_EQ(CurrentMedalTag->MedalName, "Moorland Walker");
  EXPECT_EQ(CurrentNickNameTag->MedalName, "Friend of Snails");
  EXPECT_EQ(CurrentLabelRingTag->MedalName, "SuperGM");
  for (TMedalTag* tag : {CurrentMedalTag, CurrentNickNameTag, CurrentLabelRingTag}) EXPECT_EQ(tag->Tag, 1);
  Step();

  const int px = Rounded(LocalPlayer->X()) - Rounded(SpriteEngine->WorldX);
  const int py = Rounded(LocalPlayer->Y()) - Rounded(SpriteEngine->WorldY);
  // The pieces' tops lie at 38 less their origin's 5 inside the target; the tag is centred on 150.
  const struct {
    TMedalTag* tag;
    int targetTop;
  } rows[] = {
      {CurrentMedalTag, py - 8},
      {CurrentLabelRingTag, py - 28},
      {CurrentNickNameTag, py + BodyRelMove.Y - LocalPlayer->BrowPos.Y - 110},
  };
  for (const auto& row : rows) {
    const QRect box = DrawnBox(*row.tag);
    ASSERT_FALSE(box.isEmpty()) << row.tag->MedalName;
    EXPECT_EQ(box.top(), row.targetTop + 33) << row.tag->MedalName;
    const int centre = row.tag == CurrentNickNameTag ? px + BodyRelMove.X - LocalPlayer->BrowPos.X : px;
    // Centred within the few pixels by which the east piece overlaps the last centre piece.
    EXPECT_NEAR(box.center().x(), centre, 4) << row.tag->MedalName;
  }

  // The tags follow the avatar.
  LocalPlayer->SetX(LocalPlayer->X() + 40);
  Step();
  for (TMedalTag* tag : {CurrentMedalTag, CurrentNickNameTag, CurrentLabelRingTag}) {
    EXPECT_EQ(tag->X(), LocalPlayer->X());
    EXPECT_EQ(tag->Y(), LocalPlayer->Y());
    EXPECT_EQ(tag->Z(), LocalPlayer->Z());
  }

  // Tags survive a map load; Delete ends each kind alone.
  LoadMap(sample_game::TownMapId);
  Step();
  EXPECT_EQ(SpritesOf<TMedalTag>().size(), 3u);
  TMedalTag::Delete();
  EXPECT_EQ(CurrentMedalTag, nullptr);
  Step();
  EXPECT_EQ(SpritesOf<TMedalTag>().size(), 2u);
  EXPECT_NE(CurrentNickNameTag, nullptr);
}

TEST_F(AdornmentTest, TagPiecesGetSharpenedAlphaInTheirCachedTextures) {
  QImage picture(4, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(10, 20, 30, 150));
  picture.setPixel(1, 0, qRgba(10, 20, 30, 151));
  picture.setPixel(2, 0, qRgba(10, 20, 30, 0));
  picture.setPixel(3, 0, qRgba(10, 20, 30, 255));
  SharpenTagAlpha(picture);
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 150);
  EXPECT_EQ(picture.pixel(1, 0), qRgba(10, 20, 30, 255));
  EXPECT_EQ(qAlpha(picture.pixel(2, 0)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(3, 0)), 255);

  // The sample skin's rounded caps have soft edges; once drawn, the cached texture holds none
  // between 151 and 254.
  TMedalTag::Create(kMedal);
  ASSERT_NE(CurrentMedalTag, nullptr);
  const TXQIMGEntry* west = ImageEntries.at("UI.xq/NameTag.img/medal/moor/w");
  const QImage source = west->Canvas()->DumpPixels(ceNone, 0);
  bool soft = false;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      soft |= qAlpha(source.pixel(x, y)) > 150 && qAlpha(source.pixel(x, y)) < 255;
  ASSERT_TRUE(soft) << "the sample skin should have soft edges";
  const QImage texture = gfx::ReadTexture(ImageTextures.at(west));
  for (int y = 0; y < texture.height(); ++y)
    for (int x = 0; x < texture.width(); ++x) {
      const int a = qAlpha(texture.pixel(x, y));
      EXPECT_FALSE(a > 150 && a < 255) << x << "," << y << " alpha " << a;
    }
}

TEST(MedalTagLayoutTest, EastPieceStartsAfterTheCentrePieces) {
  // Listed centre widths, then widths the east piece is placed for by the covered length.
  const struct {
    int centreWidth, centreLength, adjust;
  } rows[] = {{1, 57, 0},   {2, 110, 1}, {4, 57, 4},  {13, 57, 5},  {14, 57, 12},
              {20, 57, 18}, {0, 57, 0},  {16, 57, 9}, {25, 60, 10}, {7, 60, 5}};
  for (const auto& row : rows)
    EXPECT_EQ(TMedalTag::EastAdjust(row.centreWidth, row.centreLength), row.adjust) << row.centreWidth;
}

TEST_F(AdornmentTest, ItemsWithoutSkinOrEffectMakeNothing) {
  TMedalTag::Create(kMedalWithoutSkin);
  TNickNameTag::Create("03700992");
  TLabelRingTag::Create("09999999");
  EXPECT_EQ(CurrentMedalTag, nullptr);
  EXPECT_EQ(CurrentNickNameTag, nullptr);
  EXPECT_EQ(CurrentLabelRingTag, nullptr);
  TItemEffect::Create("02022000", TEffectType::Consume);
  TItemEffect::Create("not a number", TEffectType::Totem);
  TItemEffect::Create("05019999", TEffectType::Cash);
  EXPECT_TRUE(SpritesOf<TItemEffect>().empty());
  Step();
}

TEST_F(AdornmentTest, ListsHoldTheSampleEffects) {
  EXPECT_EQ(ItemSetIDs.at(kSetRing), "90");
  for (const char* id : {kStarlitRing, "01113990", kTotem, "02022990", kConsumeByLayer})
    EXPECT_NE(std::find(ItemEffectIDs.begin(), ItemEffectIDs.end(), id), ItemEffectIDs.end()) << id;
  // Read again (another folder), the lists do not grow.
  const std::size_t count = ItemEffectIDs.size();
  TItemEffect::LoadList();
  EXPECT_EQ(ItemEffectIDs.size(), count);
}

TEST_F(AdornmentTest, EffectsFollowTheActionWhenTheyHavePicturesForItAndTheirDefaultOtherwise) {
  TItemEffect::Create(kCashByAction, TEffectType::Cash);
  TItemEffect::Create(kConsumeByLayer, TEffectType::Consume);
  std::vector<TItemEffect*> effects = SpritesOf<TItemEffect>();
  ASSERT_EQ(effects.size(), 2u);
  TItemEffect* cash = effects[0];
  TItemEffect* consume = effects[1];
  EXPECT_EQ(cash->EffType, TEffectType::Cash);
  EXPECT_EQ(consume->EffType, TEffectType::Consume);

  const auto StepWith = [&](const std::string& Action) {
    LocalPlayer->Action = Action;
    for (TItemEffect* e : {cash, consume}) e->DoMove(1);
  };
  StepWith("walk1");
  EXPECT_EQ(cash->Default, 1);
  EXPECT_EQ(cash->ImageEntry, ImageEntries.at("Item.xq/Cash/0501.img/05010990/effect/walk1/0"));
  EXPECT_EQ(consume->Default, 2);
  StepWith("stand1");
  EXPECT_EQ(cash->Default, 0);
  EXPECT_EQ(cash->ImageEntry, ImageEntries.at("Item.xq/Cash/0501.img/05010990/effect/default/0"));
  EXPECT_TRUE(cash->Visible);

  // Frames advance past their delay and wrap; a frame beyond the new action's frames starts over.
  for (int i = 0; i < 60; ++i) StepWith("walk1");
  EXPECT_LT(cash->FFrame, 3);
  cash->FFrame = 5;  // beyond walk1's frames (0 to 3) and the default ones (0 to 3)
  StepWith("walk1");
  EXPECT_TRUE(cash->Visible);
  EXPECT_EQ(cash->Default, 1);
  EXPECT_EQ(cash->FFrame, 0);

  // Following the avatar: X 10 left of it, Y at its feet, Z its own, facing with it.
  LocalPlayer->Flip = true;
  StepWith("stand1");
  EXPECT_EQ(cash->X(), std::trunc(LocalPlayer->X() - 10));
  EXPECT_EQ(cash->Y(), std::trunc(LocalPlayer->Y()));
  EXPECT_EQ(cash->Z(), LocalPlayer->Z());
  EXPECT_TRUE(cash->MirrorX);

  // They survive a map load.
  LoadMap(sample_game::TownMapId);
  Step();
  EXPECT_EQ(SpritesOf<TItemEffect>().size(), 2u);
}

TEST_F(AdornmentTest, DeletingAKindLeavesTheOtherKinds) {
  TItemEffect::Create(kCashByAction, TEffectType::Cash);
  TItemEffect::Create(kConsumeByLayer, TEffectType::Consume);
  TItemEffect::Create(kTotem, TEffectType::Totem);
  TItemEffect::Create(kStarlitRing, TEffectType::Equip);  // a ring: the extra effect and its layer
  TItemEffect::Create("80001990", TEffectType::Soul);
  TSetEffect::Create(kSetRing);
  Step(2);
  const auto Count = [](TEffectType Kind) {
    int n = 0;
    for (TItemEffect* e : SpritesOf<TItemEffect>()) n += e->EffType == Kind;
    return n;
  };
  EXPECT_EQ(Count(TEffectType::Ring), 2);
  EXPECT_EQ(Count(TEffectType::Totem), 1);
  EXPECT_EQ(Count(TEffectType::Soul), 1);
  EXPECT_TRUE(ItemEffects.empty());  // rings are not registered as equipment effects
  ASSERT_EQ(SetEffects.size(), 1u);
  EXPECT_TRUE(SetEffects.at(kSetRing)->Visible);

  // The totem hangs 60 above the feet.
  TItemEffect* totem = nullptr;
  for (TItemEffect* e : SpritesOf<TItemEffect>())
    if (e->EffType == TEffectType::Totem) totem = e;
  ASSERT_NE(totem, nullptr);
  EXPECT_EQ(totem->Y(), std::trunc(LocalPlayer->Y()) - 60);

  TItemEffect::Delete(TEffectType::Cash);
  Step();
  EXPECT_EQ(Count(TEffectType::Cash), 0);
  EXPECT_EQ(Count(TEffectType::Consume), 1);
  EXPECT_EQ(Count(TEffectType::Ring), 2);
  TSetEffect::Delete(kSetRing);
  TSetEffect::Delete(kSetRing);
  Step();
  EXPECT_TRUE(SpritesOf<TSetEffect>().empty());
  EXPECT_TRUE(SetEffects.empty());
}

}  // namespace
