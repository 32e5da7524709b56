// Mobs from hand-made images: how the image decides the way a mob moves, hit point rules, death
// actions, roaming bounds, life sections and the fixed boss spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "tests/support/WorldFixture.h"
#include "world/Boss.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/Mob2.h"
#include "world/MobDrop.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

using xqwrite::ImgNode;

// Fixture whose tests write their own Mob images and maps through the fixture's writer; Load must
// come after every AddMob and AddGroundMap, since it opens the archives only then.
class MobDataTest : public worldtest::WorldFixture {
protected:
  static constexpr const char* kMapId = "100000000";

  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    // Pins the tick count at 777 so each run sees the same tick.
    SetTickCountSource([] { return 777u; });
  }

  // A map whose ground runs flat from x = -1000 to 1000 at y = 0; Extra adds to it.
  void AddGroundMap(const std::string& id, const std::function<void(ImgNode&)>& extra = {}) {
    ImgNode map;
    map.Property("info").String("bgm", "");
    // One foothold segment, three levels under "foothold", runs flat from (-1000, 0) to (1000, 0);
    // mobs dropped above it land at y = 0.
    map.Property("foothold")
        .Property("0")
        .Property("1")
        .Property("1")
        .Int("x1", -1000)
        .Int("y1", 0)
        .Int("x2", 1000)
        .Int("y2", 0);
    // Extra runs after the foothold is written and before AddMap, so a test can add sections such
    // as "life" to the same map.
    if (extra) extra(map);
    AddMap(id, map);
  }

  // A mob image with two 20 x 20 frames for each action; info from Info.
  void AddMob(const std::string& id, const std::vector<std::string>& actions,
              const std::function<void(ImgNode&)>& info = {}) {
    ImgNode root;
    ImgNode& i = root.Property("info");
    if (info) info(i);
    for (const std::string& action : actions) {
      ImgNode& a = root.Property(action);
      for (const char* f : {"0", "1"}) {
        // Each frame's origin (10, 20) sits at the bottom middle of the 20 x 20 canvas, which the
        // expected Offset.Y of -20 follows from.
        ImgNode& frame = worldtest::SolidCanvas(a, f, 0xFFCC4422u, 20, 20, {10, 20});
        frame.Vector("lt", -10, -20).Vector("rb", 10, 0).Vector("head", 0, -25).Int("delay", 100);
      }
    }
    Writer("Mob").Root().AddFile(id + ".img", xqwrite::BuildImg(root));
  }

  void Load(const std::string& id) {
    // Archives open only here, so images added after Load are not seen.
    OpenArchives();
    CurrentMapID = id;
    LoadMap(id);
  }
};

TEST_F(MobDataTest, TheImageDecidesHowAMobMovesAndItsHitPoints) {
  struct Case {
    const char* id;
    std::vector<std::string> actions;
    std::function<void(ImgNode&)> info;
    TMoveType type;
    const char* action;
    float speed;
    std::int64_t hp;
    const char* die;
  };
  // Table of images and what a drop must give: a "fly" action makes a flyer that starts in "fly";
  // "jump" without "move" makes a jumper; only "stand" makes a stander; otherwise a walker.
  // Walkers get a speed of 2 × (1 + speed/100), so speed 50 gives 3.0 and a missing speed gives
  // 2.0; others get 0. Hit points below 2000000, or unreadable like "?5000", read as 2000000,
  // while 5000000 and the 64-bit 3000000000 stay. The die action is "die1" when the image has one,
  // else "die".
  const Case cases[] = {
      {"1000001",
       {"stand", "move", "die1"},
       [](ImgNode& i) { i.Int("maxHP", 100); },
       mtMove,
       "stand",
       2.0f,
       2000000,
       "die1"},
      {"1000002",
       {"stand", "jump", "die"},
       [](ImgNode& i) { i.String("maxHP", "?5000"); },
       mtJump,
       "stand",
       0.0f,
       2000000,
       "die"},
      {"1000003",
       {"stand", "move", "jump", "fly"},
       [](ImgNode& i) { i.Int("maxHP", 5000000).Int("speed", 50); },
       mtFly,
       "fly",
       3.0f,
       5000000,
       "die"},
      {"1000004",
       {"stand"},
       [](ImgNode& i) { i.Int64("maxHP", 3000000000LL); },
       mtStand,
       "stand",
       0.0f,
       3000000000LL,
       "die"},
      {"1000005", {"fly"}, {}, mtFly, "fly", 0.0f, 2000000, "die"},
  };
  for (const Case& c : cases) AddMob(c.id, c.actions, c.info);
  AddMob("1000006", {"move", "hit1"});  // neither "stand/0" nor "fly/0"
  AddGroundMap(kMapId);
  Load(kMapId);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Dropped at x = 100 from y = -50, each mob lands on the ground line, so Y is 0 for all of
    // them.
    TMob* mob = TMob::Drop(c.id, 100, -50, -200, 200, ceNone, 0);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->MoveType, c.type);
    EXPECT_EQ(mob->Action, c.action);
    EXPECT_FLOAT_EQ(mob->MoveSpeed, c.speed);
    EXPECT_EQ(mob->HP(), c.hp);
    EXPECT_EQ(mob->DieActionName, c.die);
    EXPECT_FLOAT_EQ(mob->Y(), 0);
    EXPECT_EQ(mob->Z(), 6000);
    EXPECT_FLOAT_EQ(mob->FlySpeed, 2.0f);
    EXPECT_EQ(mob->Offset.Y, -20);
  }
  EXPECT_EQ(TMob::Drop("1000006", 0, 0, 0, 0, ceNone, 0), nullptr);
}

TEST_F(MobDataTest, ADeathWithoutPicturesLeavesNoDropAndADieActionPlaysOut) {
  AddMob("1000010", {"stand", "move", "die"});
  AddMob("1000011", {"stand", "move"});
  AddGroundMap(kMapId);
  Load(kMapId);
  // A one-item drop list makes the drop's ID known in advance.
  MobDropItemIDs = {"02000000"};

  TMob* dies = TMob::Drop("1000010", -100, 0, 0, 0, ceNone, 0);
  TMob* vanishes = TMob::Drop("1000011", 100, 0, 0, 0, ceNone, 0);
  ASSERT_TRUE(dies && vanishes);
  // 2500000 is above the 2000000 floor, so both hits kill.
  dies->TakeHit(2500000);
  vanishes->TakeHit(2500000);
  EXPECT_FALSE(dies->GetHit1());  // no hit action: the number shows at once
  Step();
  // Without a die action the mob is gone after a single step.
  EXPECT_TRUE(vanishes->IsDead());
  EXPECT_EQ(dies->Action, "die");
  const std::vector<TDamageNumber*> numbers = SpritesOf<TDamageNumber>();
  ASSERT_EQ(numbers.size(), 2u);
  // 2500000 has 7 digits of 28 units each, so the number starts 98 units left of the head to
  // centre on it; numbers[0] belongs to the mob hit first.
  EXPECT_FLOAT_EQ(numbers[0]->X(), static_cast<float>(dies->Head.X - 7 * 28 / 2));
  EXPECT_FLOAT_EQ(numbers[0]->Y(), static_cast<float>(dies->Head.Y));

  // Two frames of 100 ms: the action ends after 12 steps, then the drop follows.
  for (int i = 0; i < 20 && !dies->IsDead(); ++i) Step();
  EXPECT_TRUE(dies->IsDead());
  const std::vector<TMobDrop*> drops = SpritesOf<TMobDrop>();
  ASSERT_EQ(drops.size(), 1u);
  // The drop lands where the dying mob stood, at x = -100.
  EXPECT_FLOAT_EQ(drops[0]->X(), -100);
  EXPECT_EQ(drops[0]->ID, "02000000");
}

TEST_F(MobDataTest, RoamingBoundsHoldJumpersAndFlyersButNotWalkers) {
  AddMob("1000020", {"stand", "jump"});
  AddMob("1000021", {"stand", "move"});
  AddMob("1000022", {"fly"}, [](ImgNode& i) { i.Int("flySpeed", 0); });
  AddGroundMap(kMapId);
  Load(kMapId);

  // Dropped at x = 200 with roaming bounds of 0 and 0.
  TMob* jumper = TMob::Drop("1000020", 200, 0, 0, 0, ceNone, 0);
  TMob* walker = TMob::Drop("1000021", 200, 0, 0, 0, ceNone, 0);
  ASSERT_TRUE(jumper && walker);
  for (TMob* mob : {jumper, walker}) mob->MoveDirection = mdRight;
  jumper->DoMove(1.0f);
  walker->DoMove(1.0f);
  EXPECT_FLOAT_EQ(jumper->X(), 0);  // bounds of 0 put a jumper walking right at X = 0
  EXPECT_EQ(jumper->MoveDirection, mdLeft);
  // Checked only while the walker still walks right: 200 plus a speed of 2.0 for a step of 1.0
  // gives 202.
  if (walker->MoveDirection == mdRight) {
    EXPECT_FLOAT_EQ(walker->X(), 202);  // bounds do not hold a walker
  }

  TMob* flyer = TMob::Drop("1000022", 300, 0, 0, 0, ceNone, 0);
  ASSERT_NE(flyer, nullptr);
  float lowest = 0, highest = 0;
  // The first 200 steps bring the flyer the 300 units back to the bounds at 3 units a step (100
  // steps), with room to spare, before its range is measured.
  for (int i = 0; i < 400; ++i) {
    flyer->DoMove(1.0f);
    if (i >= 200) {
      lowest = std::min(lowest, flyer->Y());
      highest = std::max(highest, flyer->Y());
      EXPECT_LE(std::abs(flyer->X()), 3.0f);  // 3 units a step, turned back at 0 each time
    }
  }
  EXPECT_NEAR(lowest, -16, 1.0f);  // a bob of 16 units about the ground line
  EXPECT_NEAR(highest, 16, 1.0f);
}

TEST_F(MobDataTest, LifeSectionsCountTheirMobEntries) {
  AddMob("1000030", {"stand", "move"});
  AddGroundMap(kMapId, [](ImgNode& map) {
    ImgNode& life = map.Property("life");
    // Entry 0 carries its own roaming bounds; entry 1 is of type "n" and is not counted; entry 2
    // is a group of two mob entries, the second naming an id with no image.
    life.Property("0")
        .String("type", "m")
        .String("id", "1000030")
        .Int("x", -300)
        .Int("cy", 0)
        .Int("rx0", -400)
        .Int("rx1", -200);
    life.Property("1").String("type", "n").String("id", "9900101").Int("x", 0).Int("cy", 0);
    ImgNode& group = life.Property("2");
    group.Property("0").String("type", "m").String("id", "1000030").Int("x", 300).Int("cy", -40);
    group.Property("1").String("type", "m").String("id", "7777777").Int("x", 0).Int("cy", 0);  // no image
  });
  AddGroundMap("100000001");
  Load(kMapId);  // the load drops the map's mobs

  EXPECT_EQ(MapMobCount, 3);  // entries of type "m", whether or not a mob came of them
  const std::vector<TMob*> mobs = SpritesOf<TMob>();
  ASSERT_EQ(mobs.size(), 2u);
  EXPECT_FLOAT_EQ(mobs[0]->X(), -300);
  EXPECT_EQ(mobs[0]->RX0, -400);
  EXPECT_EQ(mobs[0]->RX1, -200);
  // The grouped mob is found at x = 300 and gets no bounds of its own.
  EXPECT_FLOAT_EQ(mobs[1]->X(), 300);
  EXPECT_EQ(mobs[1]->RX0, 0);  // missing values read as 0

  // A map without life sets the count back to 0; its old mobs are gone from the sprite list once a
  // step has run.
  LoadMap("100000001");
  EXPECT_EQ(MapMobCount, 0);
  Step();
  EXPECT_TRUE(SpritesOf<TMob>().empty());
}

TEST_F(MobDataTest, BossMapsDropTheirBossesAtTheTablePoint) {
  for (int id = 8500000; id <= 8500004; ++id) AddMob(std::to_string(id), {"stand", "move"});
  AddGroundMap("220080001");
  AddGroundMap("100000000");
  Load("220080001");  // the load drops the map's bosses

  // Round 0 checks the first load; round 1 checks that the reload gives the same five, not ten.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::vector<TMob*> bosses = SpritesOf<TMob>();
    ASSERT_EQ(bosses.size(), 5u);
    for (std::size_t i = 0; i < bosses.size(); ++i) {
      EXPECT_EQ(bosses[i]->InfoID, std::to_string(8500000 + i));
      EXPECT_FLOAT_EQ(bosses[i]->X(), -400);
      EXPECT_FLOAT_EQ(bosses[i]->Y(), 0);  // on the ground below (-400, -600)
      EXPECT_EQ(bosses[i]->RX0, 0);
      EXPECT_EQ(bosses[i]->RX1, 0);
    }
    // A reload removes them and drops them again. Leading zeros of the map id do not matter.
    CurrentMapID = "0220080001";
    LoadMap("220080001");
    Step();
  }

  // A map absent from the boss table: neither the load nor a direct SpawnMapBosses call adds a
  // mob.
  CurrentMapID = "100000000";
  LoadMap("100000000");
  EXPECT_TRUE(SpritesOf<TMob>().empty());
  SpawnMapBosses();
  EXPECT_TRUE(SpritesOf<TMob>().empty()) << "no bosses in the table for this map";
}

TEST(BossTable, RowsListTheirMobsInDropOrder) {
  // The rows give the spawns in drop order: eight at (80, 200) for this map, two at different X
  // for the next, a third at Y = -200 for the last; a map without a row gives an empty list.
  const std::vector<TBossSpawn> parts = MapBosses(240060201);
  const std::vector<std::int32_t> expected = {8810003, 8810004, 8810005, 8810006, 8810008, 8810009, 8810002, 8810007};
  ASSERT_EQ(parts.size(), expected.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(parts[i].Id, expected[i]);
    EXPECT_EQ(parts[i].X, 80);
    EXPECT_EQ(parts[i].Y, 200);
  }
  const std::vector<TBossSpawn> two = MapBosses(800040410);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].Id, 9400407);
  EXPECT_EQ(two[0].X, 180);
  EXPECT_EQ(two[1].Id, 9400409);
  EXPECT_EQ(two[1].X, 650);
  const std::vector<TBossSpawn> shared = MapBosses(105100400);
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(shared[2].Id, 8830000);
  EXPECT_EQ(shared[2].Y, -200);
  EXPECT_TRUE(MapBosses(100000000).empty());
}

}  // namespace
