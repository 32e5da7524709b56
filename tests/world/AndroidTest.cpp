// Extra avatars and the android on the sample game's field: dressing from an id list, landing on
// their layer bands and drawing above earlier avatars, wandering inside the map's bounds, the
// android standing near the player, walking after it, jumping up, dropping down and being put on
// it, its tag, removal mid-jump, and map loads and portals with every companion present. A small
// map of two footholds with a gap between them shows the pet, the familiar and the android jumping
// across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "core/Global.h"
#include "core/XQArchive.h"
#include "core/XqUtils.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "tools/xqwrite/ArchiveWriter.h"
#include "tools/xqwrite/ImgWriter.h"
#include "world/Android.h"
#include "world/Companions.h"
#include "world/Footholds.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloMap.h"

namespace {

using worldtest::SpritesOf;

// Sample items (tools/sample-game): the default outfit's body, shoes and hair, a pet, its hat, the
// field's snail for a familiar and the android tag's definition.
constexpr const char* kBody = "00002000";
constexpr const char* kShoes = "01072054";
constexpr const char* kHair = "00030020";
constexpr const char* kPet = "5000990";
constexpr const char* kPetHat = "01802990";
constexpr const char* kMob = "0100100";
constexpr const char* kOutfit = "00002000-00012000-00020000-00030020-01040005-01062055-01072054-";
constexpr int kUp = 200;

bool InTree(const TFoothold* F) {
  if (!F || !FootholdTree) return false;
  return std::any_of(FootholdTree->FHs.begin(), FootholdTree->FHs.end(), [F](const auto& fh) { return fh.get() == F; });
}

class AndroidTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    PortalFading = false;
    FadeAlpha = FadeStep = 0;
    GameKeyboard = &Keys;
    Load(sample_game::FieldMapId);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    Settle(0, 120);
  }

  void TearDown() override {
    if (Device) {
      TAndroidNameTag::Delete();
      TAndroidPlayer::Delete();
      TMonsterFamiliar::Delete();
      TPetNameTag::Delete();
      TPetEquip::Delete();
      TPet::Delete();
      RemovePlayerExList();
      SpriteEngine->Dead();
    }
    GameKeyboard = nullptr;
    PortalFading = false;
    FadeAlpha = FadeStep = 0;
    WorldFixture::TearDown();
  }

  void Load(const std::string& ID) {
    CurrentMapID = ID;
    LoadMap(ID);
  }

  // Frame steps as the frame loop runs them: a requested load, the main engine, the keyboard.
  void Run(int Count) {
    for (int i = 0; i < Count; ++i) {
      if (ReloadMap) {
        LoadMap(CurrentMapID);
        ReloadMap = false;
      }
      SpriteEngine->Dead();
      SpriteEngine->Move(1.0f);
      Keys.Update();
    }
  }

  // The avatar over (X, Y), landed.
  void Settle(float X, float Y) {
    P->PlaceAtSpawn(X, Y);
    Run(80);
    ASSERT_EQ(P->JumpState(), jsNone);
  }

  // Steps until Avatar stands (at most 200).
  void Land(TPlayerEx& Avatar) {
    for (int i = 0; i < 200 && Avatar.JumpState() != jsNone; ++i) Run(1);
    ASSERT_EQ(Avatar.JumpState(), jsNone);
  }

  TAndroidPlayer& MakeAndroid() {
    TAndroidPlayer* android = TAndroidPlayer::SpawnNew();
    EXPECT_NE(android, nullptr);
    android->Spawn(kOutfit);
    return *android;
  }

  // The android standing on the ground at (X, FootY), moved to height Y.
  void Put(TAndroidPlayer& A, float X, float Y, std::int32_t FootY) {
    TFoothold* fh = nullptr;
    FootholdTree->FindBelow({static_cast<std::int32_t>(X), FootY - 3}, fh);
    ASSERT_NE(fh, nullptr);
    A.FH = fh;
    A.SetX(X);
    A.SetY(Y);
    A.SetJumpState(jsNone);
    A.DoJump = false;
  }

  input::KeyboardState Keys;
  TPlayer* P = nullptr;
};

TEST_F(AndroidTest, AnExtraAvatarWearsTheListInIdOrderAndLandsOnItsBand) {
  RandomSeed(3);
  TPlayerEx* a = TPlayerEx::Spawn(std::string(kShoes) + "-" + kBody + "-" + kHair + "-");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->X(), P->X());
  EXPECT_FLOAT_EQ(a->Y(), P->Y() - 100);
  EXPECT_EQ(a->JumpState(), jsFalling);
  EXPECT_TRUE(a->OtherPlayer);
  EXPECT_EQ(PlayerExList, std::vector<TPlayerEx*>{a});

  // Parts of every id, made in the ids' text order, in the main engine as parts of another avatar.
  ASSERT_FALSE(a->SpriteList.empty());
  std::set<std::string> ids;
  for (TAvatarParts* part : a->SpriteList) {
    EXPECT_NE(dynamic_cast<TAvatarPartEx*>(part), nullptr);
    EXPECT_EQ(part->Engine(), SpriteEngine.get());
    ids.insert(part->ID);
  }
  EXPECT_EQ(ids, (std::set<std::string>{kBody, kHair, kShoes}));
  EXPECT_TRUE(std::is_sorted(a->SpriteList.begin(), a->SpriteList.end(),
                             [](const TAvatarParts* x, const TAvatarParts* y) { return x->ID < y->ID; }));

  ASSERT_NO_FATAL_FAILURE(Land(*a));
  EXPECT_FLOAT_EQ(a->Y(), 120);
  ASSERT_NE(a->FH, nullptr);
  EXPECT_EQ(a->Z(), a->FH->Z() * 100000 + 6000);
  // Once the parts have taken up the avatar's first action, they show the avatar's own.
  for (int i = 0; i < 200 && a->ResetAction; ++i) Run(1);
  ASSERT_FALSE(a->ResetAction);
  Run(1);
  const TAvatarParts* body = nullptr;
  for (TAvatarParts* part : a->SpriteList)
    if (part->Image == "body") body = part;
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->X(), std::trunc(a->X()));
  EXPECT_FLOAT_EQ(body->Y(), std::trunc(a->Y()));
  EXPECT_EQ(body->MirrorX, a->MirrorX);
  EXPECT_EQ(body->State, a->Action);
  EXPECT_GT(body->Alpha(), 0);
}

TEST_F(AndroidTest, EachNewAvatarDrawsAboveTheEarlierOnesOnTheSameLayer) {
  TPlayerEx* first = TPlayerEx::Spawn(std::string(kBody) + "-");
  TAndroidPlayer& android = MakeAndroid();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->NewZ, 1);
  EXPECT_EQ(android.NewZ, 2);
  ASSERT_NO_FATAL_FAILURE(Land(*first));
  ASSERT_NO_FATAL_FAILURE(Land(android));
  Run(2);
  // The android's band lies above the extra avatar's on the same layer, and so do its parts.
  EXPECT_EQ(android.Z(), android.FH->Z() * 100000 + 50000);
  auto bodyZ = [](const TPlayerEx& A) {
    for (const TAvatarParts* part : A.SpriteList)
      if (part->Image == "body") return part->Z();
    return -1;
  };
  // Same picture, same z-map layer: the parts lie 200 per later avatar above the owners' difference.
  EXPECT_EQ(bodyZ(android) - bodyZ(*first), (android.NewZ - first->NewZ) * 200 + (android.Z() - first->Z()));
  EXPECT_GT(bodyZ(android), bodyZ(*first));
}

TEST_F(AndroidTest, AnExtraAvatarWandersInsideTheMapTurningStoppingAndJumping) {
  RandomSeed(11);
  TPlayerEx* a = TPlayerEx::Spawn(kOutfit);
  ASSERT_NE(a, nullptr);
  std::set<TMoveDirection> directions;
  std::set<std::string> actions;
  bool jumped = false;
  for (int i = 0; i < 4000; ++i) {
    const bool airborne = a->JumpState() != jsNone;
    Run(1);
    directions.insert(a->MoveDirection);
    actions.insert(a->Action);
    jumped = jumped || a->JumpState() == jsJumping;
    ASSERT_GE(a->X(), static_cast<float>(BoundLeft + 20)) << "step " << i;
    ASSERT_LE(a->X(), static_cast<float>(BoundRight - 20)) << "step " << i;
    ASSERT_LT(a->Y(), 181.0f) << "step " << i;  // never below the field's lowest ground (180)
    if (airborne && a->JumpState() != jsNone) {
      ASSERT_EQ(a->Action, "jump") << "step " << i;
    }
  }
  EXPECT_EQ(actions, (std::set<std::string>{"jump", "walk1", "stand1"}));
  EXPECT_EQ(directions, (std::set<TMoveDirection>{mdLeft, mdRight, mdNone}));
  EXPECT_TRUE(jumped);
}

TEST_F(AndroidTest, TheAndroidStandsNearThePlayerAndWalksAfterItBeyondAHundred) {
  TAndroidPlayer& android = MakeAndroid();
  EXPECT_EQ(CurrentAndroid, &android);
  EXPECT_TRUE(PlayerExList.empty());
  struct Case {
    float x;
    const char* action;
    float after;
    bool mirrored;
  };
  // The player stands at X 0.
  const Case cases[] = {{-100, "stand1", -100, false},
                        {-101, "walk1", -101 + 2.1f, true},
                        {101, "walk1", 101 - 2.1f, false},
                        {100, "stand1", 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Put(android, c.x, 120, 120);
    android.MirrorX = false;
    android.DoMove(1);
    EXPECT_EQ(android.Action, c.action);
    EXPECT_NEAR(android.X(), c.after, 1e-3);
    EXPECT_EQ(android.MirrorX, c.mirrored);
  }
}

TEST_F(AndroidTest, TheAndroidJumpsUpDropsDownAndIsPutOnTheStandingPlayer) {
  TAndroidPlayer& android = MakeAndroid();
  P->SetX(-300);
  // 120 below the player with no platform within 80 above: it stays.
  P->SetY(0);
  Put(android, -300, 120, 120);
  android.DoMove(1);
  EXPECT_FALSE(android.DoJump);
  // 110 below the player and 50 below the platform at -60: it jumps.
  P->SetY(-120);
  Put(android, -300, -10, 120);
  android.DoMove(1);
  EXPECT_TRUE(android.DoJump);
  // 400 below the standing player: put on it, jumping.
  P->SetY(-280);
  Put(android, -300, 120, 120);
  android.DoMove(1);
  EXPECT_FLOAT_EQ(android.X(), -300);
  EXPECT_FLOAT_EQ(android.Y(), -280);
  EXPECT_TRUE(android.DoJump);
  // 250 above the player: drops through its foothold.
  P->SetY(120);
  Put(android, -300, -130, 120);
  android.DoMove(1);
  EXPECT_FLOAT_EQ(android.Y(), -125);
  EXPECT_EQ(android.JumpState(), jsFalling);
}

TEST_F(AndroidTest, TheAndroidFollowsThePlayerOntoThePlatformAndItsTagFollowsIt) {
  TAndroidPlayer& android = MakeAndroid();
  TAndroidNameTag::Create("0990.img");
  ASSERT_NE(CurrentAndroidNameTag, nullptr);
  EXPECT_EQ(CurrentAndroidNameTag->Entry, GetImgEntry("UI.xq/NameTag.img/pet/990", false));
  Settle(-300, -60);  // on the platform from -450 to -180
  Run(400);
  ASSERT_NE(android.FH, nullptr);
  EXPECT_EQ(android.FH->Y1(), -60);
  EXPECT_EQ(android.JumpState(), jsNone);
  EXPECT_LE(std::fabs(android.X() - P->X()), 100.0f);
  EXPECT_EQ(android.Action, "stand1");
  EXPECT_FLOAT_EQ(CurrentAndroidNameTag->X(), android.X());
  EXPECT_FLOAT_EQ(CurrentAndroidNameTag->Y(), android.Y());

  // A definition without a tag skin of its own takes the fallback skin, and without that none.
  TAndroidNameTag::Delete();
  TAndroidNameTag::Create("0991.img");
  EXPECT_EQ(CurrentAndroidNameTag, nullptr);
}

TEST_F(AndroidTest, RemovalMidJumpLeavesNothingBehind) {
  TAndroidPlayer& android = MakeAndroid();
  TAndroidNameTag::Create("0990.img");
  ASSERT_NO_FATAL_FAILURE(Land(android));
  android.DoJump = true;
  Run(3);
  ASSERT_EQ(android.JumpState(), jsJumping);
  TAndroidNameTag::Delete();
  TAndroidPlayer::Delete();
  Run(1);
  EXPECT_EQ(CurrentAndroid, nullptr);
  EXPECT_EQ(CurrentAndroidNameTag, nullptr);
  EXPECT_TRUE(SpritesOf<TAndroidPlayer>().empty());
  EXPECT_TRUE(SpritesOf<TAvatarPartEx>().empty());
  EXPECT_TRUE(SpritesOf<TAndroidNameTag>().empty());
  // A new one comes after.
  EXPECT_NE(TAndroidPlayer::SpawnNew(), nullptr);
}

TEST_F(AndroidTest, RemovingAPetHangingOnTheLadderLeavesNothingBehind) {
  TPet::Create(kPet);
  PetID = kPet;
  TPetEquip::Create(kPetHat);
  ASSERT_NE(CurrentPet, nullptr);
  P->InLadder = true;
  P->SetX(-225);  // the ladder from -60 to 110
  P->SetY(40);
  CurrentPet->DoMove(1);
  CurrentPet->DoMove(1);
  ASSERT_EQ(CurrentPet->State, "hang");
  TPetEquip::Delete();
  TPet::Delete();
  Run(2);
  EXPECT_TRUE(SpritesOf<TPet>().empty());
  EXPECT_EQ(CurrentPet, nullptr);
  EXPECT_EQ(CurrentPetEquip, nullptr);
  P->InLadder = false;
}

TEST_F(AndroidTest, AMapLoadWithEveryCompanionKeepsThemRemovesExtraAvatarsAndLeavesNoOldGround) {
  TPet::Create(kPet);
  PetID = kPet;
  TPetEquip::Create(kPetHat);
  TPetNameTag::Create(kPet);
  TMonsterFamiliar::Create(kMob);
  TAndroidPlayer& android = MakeAndroid();
  TAndroidNameTag::Create("0990.img");
  TPlayerEx::Spawn(kOutfit);
  ASSERT_TRUE(CurrentPet && CurrentPetEquip && CurrentPetNameTag && CurrentFamiliar && CurrentAndroidNameTag);
  // Some of them mid-jump.
  Run(60);
  android.DoJump = true;
  CurrentFamiliar->DoJump = true;
  Run(3);

  for (const char* map : {sample_game::TownMapId, sample_game::HollowMapId, sample_game::FieldMapId}) {
    SCOPED_TRACE(map);
    Load(map);
    Run(1);
    EXPECT_TRUE(PlayerExList.empty());
    EXPECT_TRUE(SpritesOf<TPlayerEx>().size() == 1 && SpritesOf<TPlayerEx>()[0] == &android);
    for (const TAvatarPartEx* part : SpritesOf<TAvatarPartEx>()) EXPECT_EQ(part->Owner, &android);
    EXPECT_EQ(CurrentAndroid, &android);
    // Unplaced, every companion forgets the footholds of the previous map.
    for (const TFoothold* fh : {android.FH, CurrentPet->FH, CurrentFamiliar->FH})
      EXPECT_TRUE(fh == nullptr || InTree(fh));
    // LOAD MAP places them at the player, falling; they find the new ground.
    P->PlaceAtSpawn(0, 120);
    PlaceCompanionsAtLoad(P->X(), P->Y());
    EXPECT_EQ(android.FH, nullptr);
    EXPECT_EQ(android.JumpState(), jsFalling);
    Run(150);
    for (const TFoothold* fh : {android.FH, CurrentPet->FH, CurrentFamiliar->FH}) EXPECT_TRUE(InTree(fh));
    TPlayerEx::Spawn(kOutfit);
  }
}

TEST_F(AndroidTest, APortalBringsPetFamiliarAndAndroidAlong) {
  TPet::Create(kPet);
  TMonsterFamiliar::Create(kMob);
  TAndroidPlayer& android = MakeAndroid();
  Settle(1560, 60);  // "east00" to the town's "west00"
  Run(200);
  Keys.KeyDown(kUp);
  Keys.Update();
  Run(1);
  Keys.KeyUp(kUp);
  Keys.Update();
  ASSERT_TRUE(PortalFading);
  for (int i = 0; i < 100 && !ReloadMap; ++i) Run(1);
  ASSERT_TRUE(ReloadMap);
  Run(1);  // the load, then the arrival
  EXPECT_EQ(CurrentMapID, sample_game::TownMapId);
  for (TPet* companion : {CurrentPet, static_cast<TPet*>(CurrentFamiliar)}) {
    EXPECT_FLOAT_EQ(companion->X(), P->X());
    EXPECT_FLOAT_EQ(companion->Y(), P->Y() - 50);
  }
  // The android, put at the player's feet, has found the new ground in the same step.
  EXPECT_FLOAT_EQ(android.X(), P->X());
  EXPECT_NEAR(android.Y(), P->Y(), 3.0f);
  EXPECT_TRUE(InTree(android.FH));
  Run(80);
  for (TPet* companion : {CurrentPet, static_cast<TPet*>(CurrentFamiliar)}) {
    EXPECT_TRUE(InTree(companion->FH));
    EXPECT_EQ(companion->JumpState(), jsNone);
  }
  EXPECT_TRUE(InTree(android.FH));
  EXPECT_EQ(android.JumpState(), jsNone);
}

// Two floors at the same height with a gap of 40 between them: (-600, 120)-(0, 120) and
// (40, 120)-(600, 120), neither linked to the other.
class GapTest : public AndroidTest {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    xqwrite::ImgNode map;
    map.Property("info").Int("VRLeft", -600).Int("VRTop", -400).Int("VRRight", 600).Int("VRBottom", 300);
    xqwrite::ImgNode& group = map.Property("foothold").Property("0").Property("0");
    group.Property("1").Int("x1", -600).Int("y1", 120).Int("x2", 0).Int("y2", 120).Int("prev", 0).Int("next", 0);
    group.Property("2").Int("x1", 40).Int("y1", 120).Int("x2", 600).Int("y2", 120).Int("prev", 0).Int("next", 0);
    map.Property("portal")
        .Property("0")
        .String("pn", "sp")
        .Int("pt", 0)
        .Int("x", 300)
        .Int("y", 120)
        .String("tm", "999999999")
        .String("tn", "");
    xqwrite::ArchiveWriter writer;
    writer.Root().AddFileAt("Map/Map9/900000000.img", xqwrite::BuildImg(map));
    SetArchive(TArchiveKind::Map, std::make_unique<TXQArchive>("Map.xq", writer.Build()));
    GameKeyboard = &Keys;
    Load("900000000");
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
    Settle(300, 120);
  }
};

TEST_F(GapTest, PetFamiliarAndAndroidJumpTheGapToThePlayer) {
  TPet::Create(kPet);
  TMonsterFamiliar::Create(kMob);
  MakeAndroid();
  ASSERT_TRUE(CurrentPet && CurrentFamiliar && CurrentAndroid);
  struct Walker {
    const char* name;
    TJumperSprite* sprite;
    TFoothold** fh;
    float maxY = -1e9f;
    bool jumped = false;
  };
  Walker walkers[] = {{"pet", CurrentPet, &CurrentPet->FH},
                      {"familiar", CurrentFamiliar, &CurrentFamiliar->FH},
                      {"android", CurrentAndroid, &CurrentAndroid->FH}};
  TFoothold* west = nullptr;
  FootholdTree->FindBelow({-300, 100}, west);
  ASSERT_NE(west, nullptr);
  for (Walker& w : walkers) {
    w.sprite->SetX(-300);
    w.sprite->SetY(120);
    w.sprite->SetJumpState(jsNone);
    *w.fh = west;
  }
  for (int i = 0; i < 400; ++i) {
    Run(1);
    for (Walker& w : walkers) {
      w.maxY = std::max(w.maxY, w.sprite->Y());
      w.jumped = w.jumped || w.sprite->JumpState() == jsJumping;
    }
  }
  for (const Walker& w : walkers) {
    SCOPED_TRACE(w.name);
    EXPECT_TRUE(w.jumped);
    EXPECT_LE(w.maxY, 120.0f);  // never fell into the gap
    ASSERT_NE(*w.fh, nullptr);
    EXPECT_EQ((*w.fh)->X1(), 40);
    EXPECT_EQ(w.sprite->JumpState(), jsNone);
    EXPECT_GT(w.sprite->X(), 40.0f);
  }
}

}  // namespace
