// Mobs on the sample game's field: spawning at the life spots, walking along footholds and turning
// at chain ends and walls, hits, death with one drop, and the respawn tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/XQIMGFile.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/Skill.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

class SampleMobTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    SetTickCountSource([] { return 4242u; });
    OpenSampleGame();
    // The load drops the map's life.
    LoadMap(sample_game::FieldMapId);
  }

  static TMob* MobWithId(const std::string& id) {
    for (TMob* mob : SpritesOf<TMob>())
      if (mob->InfoID == id) return mob;
    return nullptr;
  }

  // Puts the mob at (X, Y) on the foothold below (FootholdX, Y), walking in Direction.
  static void PlaceWalking(TMob& mob, float x, std::int32_t y, TMoveDirection direction, float footholdX) {
    TFoothold* fh = nullptr;
    const TPoint ground = FootholdTree->FindBelow({static_cast<std::int32_t>(footholdX), y - 3}, fh);
    ASSERT_EQ(ground.Y, y);
    mob.FH = fh;
    mob.SetX(x);
    mob.SetY(static_cast<float>(ground.Y));
    mob.MoveDirection = direction;
    mob.MirrorX = direction == mdRight;
  }
};

TEST_F(SampleMobTest, LifeMobsStandOnTheFootholdsBelowTheirSpots) {
  struct Spot {
    const char* id;
    float x;
    float groundY;
  };
  // The field's life entries and the ground under each.
  const Spot spots[] = {{"0100100", -200, 120},
                        {"0100100", 640, 180},
                        {"0100190", 120, 120},
                        {"0310190", 1400, 60},
                        {"0310190", -300, -60}};
  EXPECT_EQ(MapMobCount, 5);
  const std::vector<TMob*> mobs = SpritesOf<TMob>();
  ASSERT_EQ(mobs.size(), std::size(spots));
  for (std::size_t i = 0; i < mobs.size(); ++i) {
    SCOPED_TRACE(i);
    const TMob& mob = *mobs[i];
    EXPECT_EQ(mob.InfoID, spots[i].id);
    EXPECT_FLOAT_EQ(mob.X(), spots[i].x);
    EXPECT_FLOAT_EQ(mob.Y(), spots[i].groundY);
    ASSERT_NE(mob.FH, nullptr);
    EXPECT_EQ(mob.Z(), mob.FH->Z() * 100000 + 6000);
    EXPECT_EQ(mob.SrcY, static_cast<std::int32_t>(spots[i].groundY));
    EXPECT_EQ(mob.MoveType, mtMove);
    EXPECT_EQ(mob.Action, "stand");
    EXPECT_EQ(mob.DieActionName, "die1");
    EXPECT_EQ(mob.HP(), 2000000);  // every sample mob has far fewer: the floor holds
    ASSERT_NE(mob.ImageEntry, nullptr);
    EXPECT_EQ(mob.Width, mob.ImageEntry->Canvas()->Width());
  }
  EXPECT_EQ(MobDropItemIDs.size(), 26u);

  // The linked mob draws the snail's pictures but keeps its own id, name and speed.
  const TMob* lazy = MobWithId("0100190");
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->FID, "0100100");
  EXPECT_EQ(lazy->FPathW, "Mob.xq/");
  EXPECT_EQ(lazy->MobName(), "Bracken Crawler");
  EXPECT_EQ(lazy->Level, "3");
  EXPECT_FLOAT_EQ(lazy->MoveSpeed, 0.5f);                  // speed -75
  EXPECT_FLOAT_EQ(MobWithId("0310190")->MoveSpeed, 1.6f);  // speed -20
  EXPECT_EQ(std::get<std::int32_t>(DropData.at("0100100move/FrameCount")), 3);
  EXPECT_EQ(std::get<std::int32_t>(DropData.at("0100100die1/FrameCount")), 2);

  // A second call drops a whole new set on top; the count stays the map's.
  TMob::CreateMapMobs();
  EXPECT_EQ(SpritesOf<TMob>().size(), 10u);
  EXPECT_EQ(MapMobCount, 5);
  EXPECT_EQ(MobDropItemIDs.size(), 26u);
}

TEST_F(SampleMobTest, WalkingMobsTurnAtChainEndsAndWalls) {
  struct Case {
    const char* what;
    float startX;
    std::int32_t y;
    TMoveDirection direction;
    float endX;
    TMoveDirection endDirection;
    float footholdX = startX;  // where the foothold it walks on lies
  };
  // The ground ends in walls at x = -720 and x = 2160 and steps up a wall at x = 1260; the
  // platform from (-450, -60) to (-180, -60) stands alone.
  const Case cases[] = {
      {"wall at the ground's left end", -720, 120, mdLeft, -720, mdRight},
      {"wall where the ground steps up", 1260, 120, mdRight, 1260, mdLeft},
      {"the same wall from above", 1260, 60, mdLeft, 1260, mdRight},
      {"wall at the ground's right end", 2160, 120, mdRight, 2160, mdLeft},
      {"left end of the platform", -450, -60, mdLeft, -450, mdRight},
      {"walking on past the platform's right end", -180, -60, mdRight, -179.3f, mdRight},
      {"five units past the platform's right end", -175.5f, -60, mdRight, -175, mdLeft, -180},
  };
  TMob* snail = MobWithId("0100100");
  ASSERT_NE(snail, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceWalking(*snail, c.startX, c.y, c.direction, c.footholdX);
    snail->DoMove(1.0f);
    EXPECT_NEAR(snail->X(), c.endX, 1e-3);
    EXPECT_EQ(snail->MoveDirection, c.endDirection);
    EXPECT_EQ(snail->MirrorX, c.endDirection == mdRight);
    EXPECT_EQ(snail->Action, "move");
  }
}

TEST_F(SampleMobTest, WalkingMobsFollowTheChainOntoTheNextSegment) {
  TMob* snail = MobWithId("0100100");
  ASSERT_NE(snail, nullptr);
  // The ground runs flat to x = 360, then slopes down to (450, 180).
  PlaceWalking(*snail, 359.5f, 120, mdRight, 359.5f);
  TFoothold* flat = snail->FH;
  snail->DoMove(1.0f);
  ASSERT_NE(snail->FH, flat);
  EXPECT_EQ(snail->FH, flat->Next());
  EXPECT_FLOAT_EQ(snail->X(), 360);
  EXPECT_FLOAT_EQ(snail->Y(), 120);
  // Down the slope: X and Y both grow, the mob staying on the segment.
  for (int i = 0; i < 20; ++i) snail->DoMove(1.0f);
  if (snail->MoveDirection == mdRight) {
    EXPECT_GT(snail->X(), 360);
    EXPECT_NEAR(snail->Y(), 120 + (snail->X() - 360) * 60 / 90, 0.5);
  }
}

TEST_F(SampleMobTest, HitsLowerHitPointsShowNumbersAndKillOnlyOnce) {
  DamageSkinName = "NoRed1";
  TDamageNumber::Load(DamageSkinName);
  TMob* snail = MobWithId("0100100");
  ASSERT_NE(snail, nullptr);
  snail->SetHP(1000000);

  snail->TakeHit(600000);
  EXPECT_EQ(snail->HP(), 400000);
  EXPECT_EQ(LastDamage, 600000);
  EXPECT_TRUE(snail->Hit());
  EXPECT_TRUE(snail->GetHit1());  // the snail has a hit action
  EXPECT_FALSE(snail->Die());

  // The number shows once the hit action is up, at the mob's head.
  for (int i = 0; i < 3 && snail->Hit(); ++i) Step();
  EXPECT_FALSE(snail->Hit());
  EXPECT_EQ(snail->Action, "hit1");
  std::vector<TDamageNumber*> numbers = SpritesOf<TDamageNumber>();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->Number, 600000);

  snail->TakeHit(500000);
  EXPECT_EQ(snail->HP(), -100000);
  EXPECT_TRUE(snail->Die());
  // A mob without hit points left takes no more hits.
  snail->TakeHit(700000);
  EXPECT_EQ(snail->HP(), -100000);
  EXPECT_EQ(LastDamage, 500000);

  // The death plays out, then the mob goes and throws exactly one drop where it stood.
  const float x = snail->X();
  bool sawDie = false;
  for (int i = 0; i < 200 && !snail->IsDead(); ++i) {
    Step();
    sawDie = sawDie || snail->Action == "die1";
  }
  EXPECT_TRUE(sawDie);
  ASSERT_TRUE(snail->IsDead());
  const std::vector<TMobDrop*> drops = SpritesOf<TMobDrop>();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_NEAR(drops[0]->X(), static_cast<std::int32_t>(x), 1.0f);
  EXPECT_NE(std::find(MobDropItemIDs.begin(), MobDropItemIDs.end(), drops[0]->ID), MobDropItemIDs.end());
  Step();
  EXPECT_EQ(SpritesOf<TMob>().size(), 4u);
}

TEST_F(SampleMobTest, AHitMobTurnsToThePlayerAndItsNumberTakesThePlayersDepth) {
  // The avatar the load created, facing left.
  TPlayer* player = LocalPlayer;
  ASSERT_NE(player, nullptr);
  player->Flip = false;
  TMob* snail = MobWithId("0100100");
  ASSERT_NE(snail, nullptr);
  snail->MirrorX = false;  // facing the same way as the player: its back is to the player
  snail->MoveDirection = mdNone;
  snail->TakeHit(500001);
  for (int i = 0; i < 3 && snail->Hit(); ++i) Step();
  EXPECT_TRUE(snail->MirrorX);
  EXPECT_EQ(snail->MoveDirection, mdRight);
  const std::vector<TDamageNumber*> numbers = SpritesOf<TDamageNumber>();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->Z(), player->Z());
  EXPECT_NE(player->Z(), NoPlayerZ);
}

TEST_F(SampleMobTest, TheRespawnTickRefillsTheMapBelowHalf) {
  auto killOne = [this] {
    SpritesOf<TMob>().front()->Dead();
    Step();
  };
  // Five mobs: three or two alive are enough (5 div 2 = 2); one is not.
  killOne();
  killOne();
  RefillMapMobs();
  EXPECT_EQ(SpritesOf<TMob>().size(), 3u);
  killOne();
  RefillMapMobs();
  EXPECT_EQ(SpritesOf<TMob>().size(), 2u);
  killOne();
  RefillMapMobs();
  EXPECT_EQ(SpritesOf<TMob>().size(), 6u);
  EXPECT_EQ(MapMobCount, 5);
}


TEST_F(SampleMobTest, PerMobBoxesHitTheirMobOnlyThroughSkillBoxes) {
  TMob* slime = MobWithId("0310190");
  ASSERT_NE(slime, nullptr);
  Step();  // the body box is set from the first frame
  TMobCollision* first = TMobCollision::Create(slime, 0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(slime->MobCollision[1], first);

  // A sprite that only calls itself a skill box is no hitter.
  class NamedLikeASkillBox : public TSpriteEx {
  public:
    using TSpriteEx::TSpriteEx;
    std::string_view ClassName() const override { return "TSkillCollision"; }
  };
  auto* other = NewSprite<NamedLikeASkillBox>(SpriteEngine.get());
  first->DoCollision(other);
  EXPECT_FALSE(slime->Hit());

  auto* skillBox = NewSprite<TSkillCollision>(SpriteEngine.get());
  skillBox->Collisioned = true;
  skillBox->CollideRect = {slime->Left, slime->Top, slime->Right, slime->Bottom};
  first->Move(1.0f);  // counter reaches its start: tests once and goes
  EXPECT_TRUE(first->IsDead());
  EXPECT_TRUE(slime->Hit());
  EXPECT_EQ(slime->HitIndex, 0);
  EXPECT_EQ(slime->HeadX, slime->Head.X);
  EXPECT_GE(LastDamage, 500000);
  EXPECT_LT(LastDamage, 570000);
  EXPECT_EQ(slime->HP(), 2000000 - LastDamage);
  Step();
  EXPECT_EQ(slime->MobCollision[1], nullptr);  // a box leaves its slot when it goes
}

TEST_F(SampleMobTest, BoxesAndHitEffectsOutliveTheirMobSafely) {
  TMob* slime = MobWithId("0310190");
  ASSERT_NE(slime, nullptr);
  TMobCollision* box = TMobCollision::Create(slime, 2, 50);
  ASSERT_NE(box, nullptr);
  slime->Dead();
  Step();  // the mob is freed first; the box moves afterwards
  EXPECT_EQ(box->Owner(), nullptr);
  EXPECT_TRUE(box->IsDead());
  Step();
  EXPECT_TRUE(SpritesOf<TMobCollision>().empty());
}

TEST_F(SampleMobTest, MobsWithoutGroundOrPicturesAreNotCreated) {
  const std::size_t before = SpritesOf<TMob>().size();
  EXPECT_EQ(TMob::Drop("0100100", 5000, 0, 0, 0, ceNone, 0), nullptr);  // nothing below x = 5000
  EXPECT_EQ(TMob::Drop("9999999", 0, 0, 0, 0, ceNone, 0), nullptr);     // no image anywhere
  EXPECT_EQ(TMob::Drop("", 0, 0, 0, 0, ceNone, 0), nullptr);
  EXPECT_EQ(SpritesOf<TMob>().size(), before);
  Step(3);
}

TEST_F(SampleMobTest, TagsShowWithoutTheMobPicture) {
  TMob* snail = MobWithId("0100100");
  ASSERT_NE(snail, nullptr);
  EXPECT_GT(snail->FNameWidth, 0);
  EXPECT_GT(snail->FIDWidth, 0);
  EXPECT_TRUE(snail->TargetTexture);
  SpriteEngine->WorldX = snail->X() - 400;
  SpriteEngine->WorldY = snail->Y() - 300;
  ShowBack = ShowFront = ShowTile = ShowObj = ShowPortal = ShowNpc = false;
  ShowMob = false;
  ShowID = true;
  auto lit = [](const QImage& frame, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((frame.pixel(x, y) & 0xFFFFFF) != 0) ++n;
    return n;
  };
  const QImage idOnly = DrawScene({}, 0xFF000000u);
  // The id box lies 18 to 33 pixels below the mob's feet; the body above them stays dark.
  EXPECT_GT(lit(idOnly, 400 - snail->FIDWidth / 2, 318, 400 + snail->FIDWidth / 2, 333), 0);
  EXPECT_EQ(lit(idOnly, 380, 270, 420, 298), 0);
  ShowMob = true;
  ShowID = false;
  const QImage body = DrawScene({}, 0xFF000000u);
  EXPECT_GT(lit(body, 380, 270, 420, 298), 0);
  EXPECT_EQ(lit(body, 400 - snail->FIDWidth / 2, 322, 400 + snail->FIDWidth / 2, 333), 0);
  ShowMob = true;
}

}  // namespace
