// Fighting on the sample game's field: the weapon swing's after-image and bound skills hitting mobs,
// kills with their drop and the respawn, skill readiness, the morph in the avatar's place, the
// damage-skin digits and the mob info panels.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/AfterImage.h"
#include "world/DamageNumber.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/MobInfo.h"
#include "world/Morph.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

constexpr int kAlt = 56, kCtrl = 29, kRight = 205, kKeyA = 30;
constexpr std::int64_t kTough = 100000000;  // hit points that six hits cannot take

class CombatTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    InitializeSkill();
    SetTickCountSource([] { return 4242u; });
    // A skill with a ball that has no speed, and one with no pictures and no box, in a second
    // skill archive.
    xqwrite::ImgNode stillBall;
    xqwrite::ImgNode& ball = stillBall.Property("skill").Property("2321008");
    ball.Property("action").String("0", "alert");
    ball.Property("common").Int("bulletSpeed", 0).Vector("lt", -50, -50).Vector("rb", 0, 0);
    worldtest::SolidCanvas(ball.Property("ball"), "0", 0xFFFFFFFFu, 8, 8).Int("delay", 60);
    worldtest::SolidCanvas(ball.Property("effect"), "0", 0xFFFFFFFFu, 8, 8).Int("delay", 60);
    Writer("Skill001").Root().AddFile("232.img", xqwrite::BuildImg(stillBall));
    xqwrite::ImgNode bare;
    bare.Property("skill").Property("2301005").Property("action").String("0", "alert");
    Writer("Skill001").Root().AddFile("230.img", xqwrite::BuildImg(bare));
    // A slime kind with every captioned info value, in an archive of its own.
    xqwrite::ImgNode full;
    xqwrite::ImgNode& info = full.Property("info");
    info.String("link", "0310190");
    for (const char* key : {"level", "exp", "maxMP", "maxHP", "speed", "acc", "pushed", "eva", "MADamage", "MDDamage",
                            "PADamage", "PDDamage", "PDRate", "MDRate", "boss", "firstAttack", "charismaEXP",
                            "hpRecovery", "mpRecovery"})
      info.Int(key, 7);
    info.String("category", "2").String("elemAttr", "F2I3");
    Writer("Mob001").Root().AddFile("0310191.img", xqwrite::BuildImg(full));
    OpenSampleGame();
    PortalFading = false;
    CurrentMapID = sample_game::FieldMapId;
    GameKeyboard = &Keys;
    LoadMap(CurrentMapID);
    RandomSeed(11);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    P->PlaceAtSpawn(-300, 120);
    Run(80);
    ASSERT_EQ(P->JumpState(), jsNone);
    ClearMobs();
  }

  void TearDown() override {
    GameKeyboard = nullptr;
    SetTickCountSource({});
    PortalFading = false;
    ShowMobInfo = false;
    UseDamageSkin = false;
    Morphed = false;
    FinalizeMobInfo();
    FinalizeSkill();
    WorldFixture::TearDown();
  }

  void Run(int Count) {
    for (int i = 0; i < Count; ++i) {
      SpriteEngine->Dead();
      SpriteEngine->Move(1.0f);
      Keys.Update();
    }
  }
  void Press(int Code) {
    Keys.KeyDown(Code);
    Keys.Update();
  }
  void Lift(int Code) {
    Keys.KeyUp(Code);
    Keys.Update();
  }

  void ClearMobs() {
    for (TMob* mob : SpritesOf<TMob>()) mob->Dead();
    Run(1);
    ASSERT_TRUE(SpritesOf<TMob>().empty());
  }

  // A slime that stands still DX units right of the avatar (left is in front of it).
  TMob* BubbleAt(float DX) {
    TMob* mob = TMob::Drop("0310190", static_cast<std::int32_t>(P->X() + DX), static_cast<std::int32_t>(P->Y()) - 5,
                           -2000, 2000, ceNone, 0);
    if (!mob) return nullptr;
    mob->MoveType = mtStand;
    mob->MoveDirection = mdNone;
    return mob;
  }

  // A trigger with key A bound to ID, the skill loaded.
  void BindToA(const std::string& ID) {
    SkillKeyMap[kKeyA] = ID;
    TSkill::Load(ID);
    auto* trigger = NewSprite<TSkill>(SpriteEngine.get());
    trigger->Tag = 1;
  }

  void Cast() {
    Press(kKeyA);
    Run(1);
    Lift(kKeyA);
  }

  // Steps (counted from 1 after the cast's step) at which each mob lost hit points.
  std::map<TMob*, std::vector<int>> WatchHits(const std::vector<TMob*>& Mobs, int Steps) {
    std::map<TMob*, std::vector<int>> hits;
    std::map<TMob*, std::int64_t> hp;
    for (TMob* mob : Mobs) hp[mob] = mob->HP();
    for (int step = 1; step <= Steps; ++step) {
      Run(1);
      for (TMob* mob : Mobs) {
        if (mob->HP() < hp[mob]) hits[mob].push_back(step);
        hp[mob] = mob->HP();
      }
    }
    return hits;
  }

  input::KeyboardState Keys;
  TPlayer* P = nullptr;
};

TEST_F(CombatTest, ACtrlSwingHitsTheFirstMobInFrontAndShowsItsNumber) {
  ASSERT_FALSE(P->Flip) << "the avatar faces left";
  TMob* first = BubbleAt(-50);
  TMob* second = BubbleAt(-45);
  TMob* behind = BubbleAt(120);
  ASSERT_TRUE(first && second && behind);
  Run(1);
  Press(kCtrl);
  Run(1);
  Lift(kCtrl);
  bool trailSeen = false;
  for (int i = 0; i < 40; ++i) {
    Run(1);
    trailSeen = trailSeen || !SpritesOf<TAfterImage>().empty();
  }
  EXPECT_TRUE(trailSeen) << "the swing leaves its trail";
  EXPECT_EQ(first->HP(), 2000000 - LastDamage) << "one hit on the first mob in the engine's order";
  EXPECT_GE(LastDamage, 500000);
  EXPECT_LT(LastDamage, 1200000);
  EXPECT_EQ(second->HP(), 2000000) << "one swing hits one mob";
  EXPECT_EQ(behind->HP(), 2000000) << "the mob behind the avatar is out of the box";
  EXPECT_FALSE(SpritesOf<TDamageNumber>().empty());
  EXPECT_TRUE(SpritesOf<TSkillHitEffect>().empty()) << "a plain attack shows no skill effect";
}

TEST_F(CombatTest, AKilledMobDropsAndTheFieldRespawns) {
  TMob* mob = BubbleAt(-50);
  ASSERT_NE(mob, nullptr);
  mob->SetHP(1);
  Run(1);
  Press(kCtrl);
  Run(1);
  Lift(kCtrl);
  for (int i = 0; i < 20 && !mob->Die(); ++i) Run(1);
  ASSERT_TRUE(mob->Die());
  EXPECT_FALSE(mob->Collisioned) << "a killing swing leaves the mob out of later hits";
  bool dropped = false;
  for (int i = 0; i < 200 && !SpritesOf<TMob>().empty(); ++i) {
    Run(1);
    dropped = dropped || !SpritesOf<TMobDrop>().empty();
  }
  EXPECT_TRUE(SpritesOf<TMob>().empty()) << "the death plays out and the mob goes";
  EXPECT_TRUE(dropped) << "with one drop";
  ASSERT_GT(MapMobCount, 0);
  RefillMapMobs();
  EXPECT_GE(static_cast<std::int32_t>(SpritesOf<TMob>().size()), MapMobCount) << "the field's mobs come back";
}

TEST_F(CombatTest, AMultiHitSkillHitsEveryMobInItsBoxSixTimesAfterItsDelay) {
  // Hit delay 70 and a box 260 units to either side: wide enough that the mobs' knock-back keeps
  // them inside for all six hits.
  BindToA(sample_game::TileSkillId);
  std::vector<TMob*> inBox = {BubbleAt(-30), BubbleAt(-60), BubbleAt(-90)};
  TMob* outside = BubbleAt(-400);
  for (TMob* mob : inBox) {
    ASSERT_NE(mob, nullptr);
    mob->SetHP(kTough);
  }
  ASSERT_NE(outside, nullptr);
  outside->SetHP(kTough);
  Run(1);
  Cast();
  EXPECT_FALSE(SkillReady);
  EXPECT_TRUE(SkillAttack);
  EXPECT_EQ(SpritesOf<TMobCollision>().size(), 24u) << "six boxes for each of the four mobs";
  EXPECT_EQ(SpritesOf<TSkillCollision>().size(), 1u);
  std::vector<TMob*> all = inBox;
  all.push_back(outside);
  const auto hits = WatchHits(all, 130);
  // The k-th box tests once its count reaches 7k + 70; boxes made in a step move from the next.
  const std::vector<int> expected = {77, 84, 91, 98, 105, 112};
  for (TMob* mob : inBox) EXPECT_EQ(hits.count(mob) ? hits.at(mob) : std::vector<int>{}, expected);
  EXPECT_FALSE(hits.count(outside));
  EXPECT_FALSE(SpritesOf<TSkillHitEffect>().empty() && SpritesOf<TDamageNumber>().empty());
  EXPECT_TRUE(SkillReady) << "the effect has ended";
  EXPECT_TRUE(SpritesOf<TMobCollision>().empty());
  EXPECT_TRUE(SpritesOf<TSkillCollision>().empty());
}

TEST_F(CombatTest, ASingleHitSkillStrikesSixOfEightMobsOnceEach) {
  BindToA(sample_game::SingleHitSkillId);  // hit delay 25, six boxes 6 steps apart
  std::vector<TMob*> mobs;
  for (int i = 0; i < 8; ++i) mobs.push_back(BubbleAt(-20.0f - 10.0f * static_cast<float>(i)));
  for (TMob* mob : mobs) {
    ASSERT_NE(mob, nullptr);
    mob->SetHP(kTough);
  }
  Run(1);
  Cast();
  EXPECT_EQ(SpritesOf<TSkillCollision>().size(), 6u);
  EXPECT_TRUE(SpritesOf<TMobCollision>().empty());
  const auto hits = WatchHits(mobs, 80);
  std::vector<int> strikes;
  for (const auto& [mob, steps] : hits) {
    EXPECT_EQ(steps.size(), 1u);
    strikes.insert(strikes.end(), steps.begin(), steps.end());
    EXPECT_FALSE(mob->Collisioned);
  }
  std::sort(strikes.begin(), strikes.end());
  // Each box strikes in the step its count first exceeds 6k + 25.
  EXPECT_EQ(strikes, (std::vector<int>{32, 38, 44, 50, 56, 62}));

  // A swing cannot reach a mob struck by the cast until the next cast.
  TMob* struck = hits.begin()->first;
  const std::int64_t before = struck->HP();
  Press(kCtrl);
  Run(1);
  Lift(kCtrl);
  Run(30);
  EXPECT_EQ(struck->HP(), before);
}

TEST_F(CombatTest, AHeldKeyCastsOnceUntilTheCastHasPlayed) {
  BindToA(sample_game::PlainSkillId);
  Press(kKeyA);
  Run(1);
  EXPECT_FALSE(SkillReady);
  const std::size_t boxes = SpritesOf<TSkillCollision>().size();
  Run(3);
  EXPECT_EQ(SpritesOf<TSkillCollision>().size(), boxes) << "no second cast while the first plays";
  Lift(kKeyA);
}

TEST_F(CombatTest, ABallFliesOnAfterTheEffectHasGivenReadinessBack) {
  BindToA(sample_game::BallSkillId);
  Run(1);
  Cast();
  TSkillSprite* ball = nullptr;
  for (TSkillSprite* s : SpritesOf<TSkillSprite>())
    if (s->IsBall()) ball = s;
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->Y(), P->Y() - 27);
  EXPECT_EQ(ball->BallSpeed, -4.0f) << "1000 / bulletSpeed 250, to the left";
  const float start = ball->X();
  Run(40);
  EXPECT_TRUE(SkillReady);
  EXPECT_FALSE(ball->IsDead());
  EXPECT_LT(ball->X(), start - 50);
}

TEST_F(CombatTest, BadSkillsCastNothingVisibleAndNeverCrash) {
  // A ball with bullet speed 0 stays where it appeared.
  BindToA("2321008");
  Run(1);
  Cast();
  TSkillSprite* ball = nullptr;
  for (TSkillSprite* s : SpritesOf<TSkillSprite>())
    if (s->IsBall()) ball = s;
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->BallSpeed, 0.0f);
  const float start = ball->X();
  Run(30);
  EXPECT_EQ(ball->X(), start);
  for (int i = 0; i < 200 && !SkillReady; ++i) Run(1);
  ASSERT_TRUE(SkillReady);
  for (int i = 0; i < 200 && !SpritesOf<TSkillCollision>().empty(); ++i) Run(1);

  // A skill without pictures or box: no sprite shows, no mob is hit, and readiness comes back
  // after its hits would have ended.
  SkillKeyMap.clear();
  BindToA("2301005");
  TMob* mob = BubbleAt(-30);
  ASSERT_NE(mob, nullptr);
  Run(1);
  Cast();
  EXPECT_FALSE(SkillReady);
  for (TSkillSprite* s : SpritesOf<TSkillSprite>()) EXPECT_TRUE(s->IsBall() || s->IsDead());
  Run(SkillHitDelay("2301005") + 50);
  EXPECT_EQ(mob->HP(), 2000000);
  EXPECT_TRUE(SkillReady) << "a cast with nothing to end it does not block the next";

  // An id that no archive holds.
  TSkill::Load("99999999");
  TSkill::Create("99999999");
  Run(5);
  EXPECT_EQ(mob->HP(), 2000000);
}

TEST_F(CombatTest, MobsFreedMidCastAndAMapLoadMidCastLeaveNothingStuck) {
  BindToA(sample_game::PlainSkillId);
  TMob* mob = BubbleAt(-30);
  ASSERT_NE(mob, nullptr);
  Run(1);
  Cast();
  mob->Dead();
  Run(60);  // the mob's boxes see it go; the skill box finds nothing
  EXPECT_TRUE(SpritesOf<TMobCollision>().empty());

  Cast();
  Run(2);
  ASSERT_FALSE(SkillReady);
  ASSERT_TRUE(SkillCasting);
  LoadMap(CurrentMapID);
  EXPECT_TRUE(SkillReady);
  EXPECT_FALSE(SkillCasting);
  Run(3);  // the last map's effect sprites are freed, not moved
  EXPECT_TRUE(SkillReady);
  EXPECT_TRUE(SpritesOf<TSkillSprite>().empty());
}

TEST_F(CombatTest, GroundTilesUseEveryVariantAndSkipPointsWithoutGround) {
  BindToA(sample_game::TileSkillId);
  EXPECT_EQ(std::get<std::int32_t>(AvatarData[std::string(sample_game::TileSkillId) + "/tileCount"]), 2);
  std::set<char> variants;
  for (int cast = 0; cast < 12; ++cast) {
    Run(1);
    TSkill::Create(sample_game::TileSkillId);
    std::size_t tiles = 0;
    for (TSkillSprite* s : SpritesOf<TSkillSprite>())
      if (s->EffectName == "tile") {
        ++tiles;
        variants.insert(s->ParentPath.back());
        EXPECT_NE(s->ImageEntry, nullptr);
      }
    EXPECT_LE(tiles, 7u);
    for (int i = 0; i < 400 && !SkillReady; ++i) Run(1);
    ASSERT_TRUE(SkillReady);
  }
  EXPECT_EQ(variants, (std::set<char>{'0', '1', '2'}));

  // With the camera far beyond the map's right edge no point has ground below: no tiles.
  SpriteEngine->WorldX = 100000;
  TSkill::Create(sample_game::TileSkillId);
  for (TSkillSprite* s : SpritesOf<TSkillSprite>()) EXPECT_NE(s->EffectName, "tile");
  SpriteEngine->WorldX = 0;
}

TEST_F(CombatTest, TheMorphTakesTheAvatarsPlaceAndFollowsAJump) {
  ASSERT_TRUE(MorphArchive);
  std::string morphImg;
  if (!MorphArchive->Root().Files().empty()) morphImg = MorphArchive->Root().Files().front()->Name();
  ASSERT_FALSE(morphImg.empty());
  TMorph* morph = TMorph::Create(morphImg);
  ASSERT_NE(morph, nullptr);
  Morphed = true;
  Run(2);
  EXPECT_EQ(morph->State, "stand");
  EXPECT_EQ(morph->X(), static_cast<float>(static_cast<std::int32_t>(P->X())));
  EXPECT_EQ(P->MoveX, -99999) << "the avatar is parked out of view";

  Press(kAlt);
  Run(2);
  Lift(kAlt);
  ASSERT_NE(P->JumpState(), jsNone);
  Run(1);
  EXPECT_EQ(morph->State, "jump");
  EXPECT_EQ(morph->Path.substr(morph->Path.size() - 7), "/jump/0");
  for (int i = 0; i < 100 && P->JumpState() != jsNone; ++i) Run(1);
  Run(2);
  EXPECT_EQ(morph->State, "stand");

  Press(kRight);
  Run(2);
  EXPECT_EQ(morph->State, "walk");
  EXPECT_TRUE(morph->MirrorX);
  Lift(kRight);
  Run(1);
  EXPECT_EQ(morph->State, "stand");

  LoadMap(CurrentMapID);
  EXPECT_FALSE(morph->IsDead()) << "a morph survives map loads";
  TMorph::Delete();
  EXPECT_TRUE(morph->IsDead());
  for (const auto& [path, node] : ImageEntries) EXPECT_NE(path.rfind("Morph.xq", 0), 0u) << path;
  Run(1);
  EXPECT_TRUE(SpritesOf<TMorph>().empty());
}

TEST_F(CombatTest, TheDamageSkinChoiceChangesTheDigitsDrawn) {
  // The scene without mobs and avatar, with or without one number in view.
  auto drawScene = [&](bool WithNumber) {
    for (TDamageNumber* n : SpritesOf<TDamageNumber>()) n->Dead();
    SpriteEngine->Dead();
    if (WithNumber)
      TDamageNumber::Create(888888, static_cast<std::int32_t>(SpriteEngine->WorldX) + 300,
                            static_cast<std::int32_t>(SpriteEngine->WorldY) + 300);
    return DrawScene().copy(200, 280, 260, 60);
  };
  // Red and green of what the number adds to the scene.
  auto numberColours = [&] {
    const QImage empty = drawScene(false);
    const QImage shown = drawScene(true);
    std::int64_t red = 0, green = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        red += std::max(0, qRed(shown.pixel(x, y)) - qRed(empty.pixel(x, y)));
        green += std::max(0, qGreen(shown.pixel(x, y)) - qGreen(empty.pixel(x, y)));
      }
    return std::pair{red, green};
  };
  const bool showMob = ShowMob, showPlayer = ShowPlayer;
  ShowMob = ShowPlayer = false;
  const auto [basicRed, basicGreen] = numberColours();
  UseDamageSkin = true;
  DamageSkinName = "1/NoRed1";
  TDamageNumber::Load(DamageSkinName);
  ASSERT_TRUE(ImageEntries.contains(TDamageNumber::DigitPath('8')));
  const auto [skinRed, skinGreen] = numberColours();
  ShowMob = showMob;
  ShowPlayer = showPlayer;
  // The basic digits are red; the skin's, with red and green swapped, green.
  EXPECT_GT(basicRed, basicGreen + basicGreen / 4);
  EXPECT_GT(skinGreen, skinRed + skinRed / 4);
}

TEST_F(CombatTest, TheMobInfoPanelShowsTheValuesOfEachMobKind) {
  TMobInfo::Create();
  const std::vector<std::string> lines = MobInfoLines("0310190");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ID: 0310190");
  EXPECT_EQ(lines[1], "名稱: Bog Bubble");
  for (const char* line : {"等級: 6", "HP: 80", "MP: 0", "速度: -20", "物理攻擊: 14", "經驗值: 18", "KB: 1"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "bodyAttack: 1"), lines.end()) << "values without caption stay out";

  // The flag shows the panels of the map's mob kinds over the scene.
  ASSERT_FALSE(MobImageIDs.empty());
  const QImage before = DrawScene().copy(67, 8, 140, 250);
  ShowMobInfo = true;
  TMobInfo::ReDrawTarget();
  Run(1);
  ASSERT_TRUE(MobInfoTexture);
  const QImage after = DrawScene().copy(67, 8, 140, 250);
  EXPECT_NE(before, after);
  ShowMobInfo = false;
  TMobInfo::ReDrawTarget();
  Run(1);
  EXPECT_FALSE(MobInfoTexture);
}

TEST_F(CombatTest, TheMobInfoPanelHoldsEveryLineOfAMobWithAllCaptions) {
  TMobInfo::Create();
  const std::vector<std::string> lines = MobInfoLines("0310191");
  ASSERT_EQ(lines.size(), 2u + MobInfoLabels.size());
  EXPECT_EQ(lines.back(), "屬性: 火抵抗、冰弱點");

  MobImageIDs = {"0310191"};
  // The last line lies far below a panel of the usual height.
  const int lastLineY = 10 + 16 * static_cast<int>(lines.size() - 1);
  const QImage before = DrawScene().copy(70, lastLineY, 130, 14);
  ShowMobInfo = true;
  TMobInfo::ReDrawTarget();
  Run(1);
  ASSERT_TRUE(MobInfoTexture);
  EXPECT_GE(gfx::TextureHeight(MobInfoTexture), lastLineY + 16);
  const QImage after = DrawScene().copy(70, lastLineY, 130, 14);
  EXPECT_NE(before, after);
  // The panel's fill reaches below the last line.
  const QImage below = DrawScene().copy(67, lastLineY + 16, 140, 2);
  const QImage plain = [&] {
    ShowMobInfo = false;
    return DrawScene().copy(67, lastLineY + 16, 140, 2);
  }();
  EXPECT_NE(below, plain);
}

TEST(MobInfoText, AttributesReadInLetterDigitPairs) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"F2", "火抵抗"},
      {"F2I3", "火抵抗、冰弱點"},
      {"H1S", "聖免疫"},
      {"X9", ""},
      {"P1D3L2", "物理免疫、暗弱點、雷抵抗"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAttributes(c.text), c.expected) << c.text;
}

TEST(SkillTables, HitDelaysAndBooks) {
  EXPECT_EQ(SkillHitDelay("1001005"), 25);
  EXPECT_EQ(SkillHitDelay("36121052"), 160);
  EXPECT_EQ(SkillHitDelay("5101004"), 5);
  EXPECT_EQ(SkillHitDelay("1234567"), 10) << "an unlisted skill waits a short while";
  EXPECT_EQ(SkillHitDelay("abc"), 10);
  EXPECT_EQ(SkillBookID("400041021"), "40004");
  EXPECT_EQ(SkillBookID("x"), "");
  EXPECT_TRUE(IsSingleHitSkill("1311012"));
  EXPECT_FALSE(IsSingleHitSkill("1311013"));
}

}  // namespace
