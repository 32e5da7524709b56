// The local avatar on the sample game's field map: spawning on the ground, walking, slopes, walls,
// edges, jumping, ladders, portals, the camera, the part actions and animation clock, the rendered
// picture and the name box.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/GameCanvas.h"
#include "core/Global.h"
#include "platform/gfx/Texture.h"
#include "platform/input/Keyboard.h"
#include "tests/support/WorldFixture.h"
#include "tools/sample-game/SampleGame.h"
#include "world/DamageNumber.h"
#include "world/Footholds.h"
#include "world/MapPortal.h"
#include "world/NameTag.h"
#include "world/TolloCharacter.h"
#include "world/TolloMap.h"

namespace {

constexpr int kAlt = 56, kCtrl = 29, kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kF2 = 60;

class AvatarTest : public worldtest::WorldFixture {
protected:
  void SetUp() override {
    WorldFixture::SetUp();
    if (IsSkipped()) return;
    OpenSampleGame();
    CurrentMapID = sample_game::FieldMapId;
    GameKeyboard = &Keys;
    // The first load: the map, its life, the avatar, the name box, one move. Dropping life seeds
    // the random generator from the clock, so a fixed seed comes after it.
    LoadMap(CurrentMapID);
    RandomSeed(7);
    ASSERT_NE(LocalPlayer, nullptr);
    P = LocalPlayer;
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
  void Press(int Code) {
    Keys.KeyDown(Code);
    Keys.Update();
  }
  void Lift(int Code) {
    Keys.KeyUp(Code);
    Keys.Update();
  }

  // Puts the avatar over (X, Y) as LOAD MAP does and lets it land and settle (the restart that a
  // change of equipment asks for is over after about 50 steps).
  void PlaceAndSettle(float X, float Y) {
    P->PlaceAtSpawn(X, Y);
    Run(80);
    ASSERT_EQ(P->JumpState(), jsNone);
  }

  TAvatarParts* Part(const std::string& Image) const {
    for (TAvatarParts* part : P->SpriteList)
      if (part->Image == Image) return part;
    return nullptr;
  }

  std::int32_t LayerIndex(const std::string& Name) const {
    const auto it = std::find(ZMapLayers.begin(), ZMapLayers.end(), Name);
    return it == ZMapLayers.end() ? -1 : static_cast<std::int32_t>(it - ZMapLayers.begin());
  }

  input::KeyboardState Keys;
  TPlayer* P = nullptr;
};

TEST_F(AvatarTest, SpawnsDressedOnTheFootholdBelowTheSpawnPortal) {
  // One avatar and one name box, both following the avatar from map to map.
  int players = 0, tags = 0;
  for (std::int32_t i = 0; i < SpriteEngine->Count(); ++i) {
    TSprite* s = SpriteEngine->Items(i);
    if (dynamic_cast<TPlayer*>(s)) ++players;
    if (dynamic_cast<TNameTag*>(s)) {
      ++tags;
      EXPECT_EQ(s->Tag, 1);
    }
  }
  EXPECT_EQ(players, 1);
  EXPECT_EQ(tags, 1);
  EXPECT_EQ(P->Tag, 1);
  EXPECT_EQ(NameTagText, "SuperGM");
  EXPECT_EQ(DamageSkinName, "NoRed1");  // the avatar's damage digits, loaded
  EXPECT_TRUE(ImageEntries.contains(TDamageNumber::DigitPath('0')));
  EXPECT_EQ(EquippedIDs, DefaultEquipIDs);
  EXPECT_FLOAT_EQ(P->X(), -540);  // the field's spawn portal
  Run(1);
  EXPECT_EQ(P->JumpState(), jsNone);
  EXPECT_FLOAT_EQ(P->Y(), 120);
  ASSERT_NE(P->FH, nullptr);
  EXPECT_EQ(P->FH->Y1(), 120);
  EXPECT_LE(P->FH->X1(), -540);
  EXPECT_GE(P->FH->X2(), -540);
  EXPECT_EQ(P->Z(), 60000);
  EXPECT_FLOAT_EQ(P->MaxFallSpeed, 10.0f);

  std::set<std::string> images;
  for (TAvatarParts* part : P->SpriteList) images.insert(part->Image);
  for (const char* image : {"body", "arm", "head", "face", "hair", "hairOverHead", "backHair", "mailChest", "mailArm",
                            "pants", "shoes", "weapon"})
    EXPECT_TRUE(images.count(image)) << image;
  EXPECT_FALSE(images.count("cap"));  // the default outfit has no cap
  EXPECT_EQ(P->AttackAction, "swingO1");
  EXPECT_EQ(P->StandType, "stand1");
  EXPECT_EQ(P->WalkType, "walk1");

  // Parts ordered by the z-map: a lower index draws in front.
  ASSERT_GE(LayerIndex("arm"), 0);
  ASSERT_GT(LayerIndex("body"), LayerIndex("arm"));
  EXPECT_EQ(Part("arm")->Z(), P->Z() + 100 - LayerIndex("arm"));
  EXPECT_EQ(Part("body")->Z(), P->Z() + 100 - LayerIndex("body"));
  EXPECT_EQ(Part("body")->State, "stand1");
  EXPECT_FALSE(P->MirrorX);  // facing left
}

TEST_F(AvatarTest, WalkingAcceleratesBrakesAndTurns) {
  PlaceAndSettle(-300, 120);
  const float x0 = P->X();
  Press(kRight);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedR, 1.5f);
  EXPECT_NEAR(P->X(), x0 + 1.5f, 1e-3);
  EXPECT_EQ(Part("body")->State, "walk1");
  EXPECT_TRUE(P->MirrorX);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedR, 2.5f);
  EXPECT_NEAR(P->X(), x0 + 4.0f, 1e-3);
  EXPECT_FLOAT_EQ(P->Y(), 120);  // a flat floor changes only X

  // Turning: Left only brakes the right speed until it is 0.
  Lift(kRight);
  Press(kLeft);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedR, 2.25f);
  EXPECT_FLOAT_EQ(P->SpeedL, 0.0f);
  Run(8);
  EXPECT_FLOAT_EQ(P->SpeedR, 0.25f);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedR, 0.0f);
  EXPECT_FLOAT_EQ(P->SpeedL, 0.0f);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedL, 1.5f);

  // Released, the speed falls by 0.25 a step.
  Run(1);
  Lift(kLeft);
  Run(1);
  EXPECT_EQ(Part("body")->State, "stand1");
  EXPECT_EQ(Part("body")->Frame, 0);
  Run(8);
  EXPECT_FLOAT_EQ(P->SpeedL, 0.25f);
  Run(1);
  EXPECT_FLOAT_EQ(P->SpeedL, 0.0f);
}

TEST_F(AvatarTest, SlopesAreFollowedAtTheWalkingSpeed) {
  PlaceAndSettle(300, 120);
  Press(kRight);
  for (int i = 0; i < 200 && P->X() < 380; ++i) Run(1);
  ASSERT_NE(P->FH, nullptr);
  ASSERT_EQ(P->FH->Y2() - P->FH->Y1(), 60);  // on the slope down to the hollow
  const float x0 = P->X(), y0 = P->Y();
  Run(1);
  const double dx = P->X() - x0, dy = P->Y() - y0;
  EXPECT_NEAR(std::hypot(dx, dy), 2.5, 0.01);
  EXPECT_NEAR(dy / dx, 60.0 / 90.0, 0.03);
  for (int i = 0; i < 200 && P->X() < 480; ++i) Run(1);
  EXPECT_FLOAT_EQ(P->Y(), 180);
  EXPECT_EQ(P->FH->Y1(), P->FH->Y2());
}

TEST_F(AvatarTest, WallsStopTheWalk) {
  PlaceAndSettle(1200, 120);
  Press(kRight);
  Run(60);
  EXPECT_FLOAT_EQ(P->X(), 1259);  // the step up at x = 1260
  EXPECT_FLOAT_EQ(P->Y(), 120);
  EXPECT_FLOAT_EQ(P->SpeedR, 0.0f);
}

TEST_F(AvatarTest, TheMapEdgeHoldsTheAvatarAndPlatformEdgesDropIt) {
  PlaceAndSettle(-600, 120);
  Press(kLeft);
  Run(150);
  EXPECT_LT(P->X(), -700);  // BoundLeft + 20
  EXPECT_GE(P->X(), -702.5f);
  Lift(kLeft);
  Run(20);

  // The floating platform on layer 1 ends at x = -450 with no neighbour: 10 pixels on, the avatar falls.
  PlaceAndSettle(-300, -60);
  ASSERT_EQ(P->FH->Z(), 1);
  EXPECT_EQ(P->Z(), 160000);
  Press(kLeft);
  int steps = 0;
  while (P->JumpState() == jsNone && steps++ < 200) Run(1);
  ASSERT_EQ(P->JumpState(), jsFalling);
  EXPECT_LT(P->X(), -460);
  EXPECT_GE(P->X(), -463);
  Lift(kLeft);
  Run(100);
  EXPECT_EQ(P->JumpState(), jsNone);
  EXPECT_FLOAT_EQ(P->Y(), 120);
  EXPECT_EQ(P->Z(), 60000);
}

TEST_F(AvatarTest, AJumpRisesSixteenStepsForEightyPixelsAndFallsCapped) {
  PlaceAndSettle(-540, 120);
  Press(kAlt);
  Run(1);  // the jump is asked for
  Lift(kAlt);
  Run(1);  // and starts
  ASSERT_EQ(P->JumpState(), jsJumping);
  std::vector<float> ys{P->Y()};
  for (int i = 0; i < 100 && !(i > 0 && P->JumpState() == jsNone); ++i) {
    Run(1);
    ys.push_back(P->Y());
  }
  int rising = 0;
  while (rising + 1 < static_cast<int>(ys.size()) && ys[rising + 1] < ys[rising]) ++rising;
  EXPECT_EQ(rising, 16);
  EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), 40.0f, 0.01);
  EXPECT_FLOAT_EQ(ys.back(), 120);
  Run(1);  // the parts see the landing one step later
  EXPECT_EQ(Part("body")->State, "stand1");

  // A long fall after the first landing is held at 10 pixels a step.
  P->PlaceAtSpawn(-540, -300);
  float maxStep = 0, last = P->Y();
  for (int i = 0; i < 100 && !(i > 0 && P->JumpState() == jsNone); ++i) {
    Run(1);
    if (P->JumpState() != jsNone) maxStep = std::max(maxStep, P->Y() - last);
    last = P->Y();
  }
  EXPECT_FLOAT_EQ(maxStep, 10.0f);
  EXPECT_FLOAT_EQ(P->Y(), 120);
}

TEST_F(AvatarTest, ClimbsTheLadderOntoThePlatformAbove) {
  PlaceAndSettle(-230, 120);  // beside the ladder at x = -225 (page 1, top -60, uf 1)
  Press(kUp);
  Run(1);
  EXPECT_TRUE(P->InLadder);
  EXPECT_FLOAT_EQ(P->X(), -225);
  EXPECT_FLOAT_EQ(P->Y(), 118.5f);
  EXPECT_EQ(P->LadderType, rtLadder);
  EXPECT_EQ(P->Z(), 160000);
  Run(1);
  EXPECT_EQ(Part("body")->State, "ladder");
  EXPECT_EQ(Part("face")->Alpha(), 0);  // no face on a ladder

  // Holding no key, the climber holds frame 1 and stays where it is.
  Lift(kUp);
  Run(3);
  const float y = P->Y();
  Run(5);
  EXPECT_FLOAT_EQ(P->Y(), y);
  EXPECT_EQ(Part("body")->Frame, 1);

  Press(kUp);
  Run(200);
  EXPECT_FALSE(P->InLadder);
  EXPECT_EQ(P->JumpState(), jsNone);
  EXPECT_FLOAT_EQ(P->Y(), -60);
  ASSERT_NE(P->FH, nullptr);
  EXPECT_EQ(P->FH->Z(), 1);
  Lift(kUp);
  Run(2);
  EXPECT_EQ(Part("body")->State, "stand1");
}

TEST_F(AvatarTest, UpCarriesTheClimberFromTheTopOfEitherFieldRopeOntoThePlatform) {
  // Both ropes of the field end 5 pixels below the foothold of the platform above them (uf 1). A
  // climb goes 1.5 pixels a step, so the apple tree's long rope takes 244 steps (just over 4 s).
  struct Rope {
    const char* name;
    float x, ground, top;
    int steps;  // from the first step on the rope to the step that ends on the platform
    float platform;
    std::int32_t layer;
  };
  const Rope ropes[] = {{"by the apple tree", 315, 120, -245, 244, -250, 2},
                        {"under the right-hand platform", 765, 180, -5, 124, -10, 1}};
  for (const Rope& r : ropes) {
    SCOPED_TRACE(r.name);
    PlaceAndSettle(r.x - 5, r.ground - 20);
    ASSERT_FLOAT_EQ(P->Y(), r.ground);
    // Up held, with Alt tapped while the avatar catches the rope.
    Press(kUp);
    Press(kAlt);
    Run(1);
    Lift(kAlt);
    EXPECT_TRUE(P->InLadder);
    EXPECT_FLOAT_EQ(P->X(), r.x);
    EXPECT_EQ(P->LadderType, rtRope);
    Run(r.steps - 2);
    EXPECT_TRUE(P->InLadder);
    EXPECT_GE(P->Y(), r.top);
    EXPECT_EQ(Part("body")->State, "rope");
    Run(1);
    EXPECT_FALSE(P->InLadder);
    EXPECT_EQ(P->JumpState(), jsNone);
    EXPECT_FLOAT_EQ(P->Y(), r.platform);
    ASSERT_NE(P->FH, nullptr);
    EXPECT_EQ(P->FH->Y1(), r.platform);
    EXPECT_EQ(P->FH->Z(), r.layer);
    EXPECT_EQ(P->Z(), r.layer * 100000 + 60000);
    // A second more of Up leaves it standing on the platform.
    Run(60);
    EXPECT_FALSE(P->InLadder);
    EXPECT_FLOAT_EQ(P->X(), r.x);
    EXPECT_FLOAT_EQ(P->Y(), r.platform);
    EXPECT_NE(Part("body")->State, "rope");
    Lift(kUp);
    Run(2);
    EXPECT_EQ(Part("body")->State, "stand1");
    EXPECT_FLOAT_EQ(P->Y(), r.platform);
  }
}

TEST_F(AvatarTest, AClimberLetGoShortOfTheTopHangsOnTheRopeUntilItJumpsOff) {
  // Up lifted 203 steps up the apple tree's rope, 41 steps short of its top: the avatar hangs in
  // the rope pose with its feet 65 pixels below the platform's top.
  PlaceAndSettle(310, 100);
  Press(kUp);
  Run(203);
  Lift(kUp);
  Run(30);
  EXPECT_TRUE(P->InLadder);
  EXPECT_FLOAT_EQ(P->Y(), -184.5f);
  EXPECT_EQ(Part("body")->State, "rope");
  // A direction alone does not let go.
  Press(kRight);
  Run(30);
  EXPECT_TRUE(P->InLadder);
  EXPECT_FLOAT_EQ(P->X(), 315);
  EXPECT_FLOAT_EQ(P->Y(), -184.5f);
  // With Alt it jumps off (the jump starts in the next step); with Right held on, the jump clears
  // the platform's right end (x 360) and the avatar falls to the ground.
  Press(kAlt);
  Run(2);
  Lift(kAlt);
  EXPECT_FALSE(P->InLadder);
  EXPECT_EQ(P->JumpState(), jsJumping);
  for (int i = 0; i < 200 && P->JumpState() != jsNone; ++i) Run(1);
  Lift(kRight);
  EXPECT_EQ(P->JumpState(), jsNone);
  EXPECT_GT(P->X(), 360);
  ASSERT_NE(P->FH, nullptr);
  EXPECT_EQ(P->FH->Z(), 0);
  EXPECT_GE(P->Y(), 120);
}

TEST_F(AvatarTest, APortalFadesLoadsTheTargetMapAndPlacesTheAvatar) {
  // Up on the spawn point (type 0) does nothing.
  Run(60);
  Press(kUp);
  Run(1);
  EXPECT_FALSE(PortalFading);
  Lift(kUp);

  PlaceAndSettle(1560, 60);  // "east00" to the town's "west00"
  Press(kUp);
  Run(1);
  Lift(kUp);
  EXPECT_TRUE(PortalFading);
  const float x = P->X();
  int steps = 1;
  while (!ReloadMap && steps < 100) {
    Run(1);
    ++steps;
    EXPECT_FLOAT_EQ(P->X(), x);
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(FadeAlpha, 255);
  EXPECT_EQ(CurrentMapID, sample_game::TownMapId);

  Run(1);  // the load, then the arrival
  EXPECT_EQ(FadeAlpha, 249);
  EXPECT_EQ(MapInfoText("bgm"), "Bgm00/Town");
  EXPECT_FLOAT_EQ(P->X(), -480);
  EXPECT_FLOAT_EQ(P->Y(), 118);
  ASSERT_NE(P->FH, nullptr);
  EXPECT_EQ(P->FH->Y1(), 120);
  EXPECT_FLOAT_EQ(SpriteEngine->WorldX, static_cast<float>(BoundLeft));
  EXPECT_GE(SpriteEngine->WorldY, BoundTop);
  EXPECT_LE(SpriteEngine->WorldY, BoundBottom - kHeight);
  Run(41);
  EXPECT_TRUE(PortalFading);
  Run(1);
  EXPECT_FALSE(PortalFading);
  // The avatar stands on in the town.
  Run(10);
  EXPECT_EQ(P->JumpState(), jsNone);
}

TEST_F(AvatarTest, AfterALoadTheAvatarKeepsNoFootholdOfThePreviousMap) {
  PlaceAndSettle(0, 120);
  ASSERT_NE(P->FH, nullptr);
  // A load frees the field's footholds. The allocator may hand the address of the one the avatar
  // stood on to a foothold of the new map, here one far from the avatar.
  LoadMap(sample_game::TownMapId);
  TFoothold* reused = nullptr;
  for (const auto& fh : FootholdTree->FHs)
    if (fh->X1() > P->X() + 300 && !fh->IsWall()) reused = fh.get();
  ASSERT_NE(reused, nullptr);
  P->FH = reused;
  Run(1);
  EXPECT_EQ(P->FH, nullptr);
  // Placed as LOAD MAP places it, it stands on the ground below it.
  PlaceAndSettle(0, 120);
  ASSERT_NE(P->FH, nullptr);
  EXPECT_LE(P->FH->X1(), P->X());
  EXPECT_GE(P->FH->X2(), P->X());
}

TEST_F(AvatarTest, TheCameraClosesTheGapAndStaysInsideTheMap) {
  PlaceAndSettle(300, 120);
  struct Case {
    const char* name;
    int displayWidth;
    float startX, startY;
    float expectX, expectY;
  };
  // Field bounds: -720 .. 2160 wide, -1200 .. 420 high; avatar at (300, 120); display height 600.
  const Case cases[] = {
      {"closing", kWidth, -300, -200, -300 - (400 - 300 - 300) * 12.0f / kWidth, -200 - (300 + 60 - 120 - 200) * 0.01f},
      {"clamped", kWidth, 5000, -5000, 2160 - kWidth, -1200},
      {"narrow map centred", 3000, 0, -200, -720 - (3000 - 2880) / 2.0f, -200 - (300 + 60 - 120 - 200) * 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplaySize = {c.displayWidth, kHeight};
    SpriteEngine->WorldX = c.startX;
    SpriteEngine->WorldY = c.startY;
    Run(1);
    EXPECT_NEAR(SpriteEngine->WorldX, c.expectX, 1e-3);
    EXPECT_NEAR(SpriteEngine->WorldY, c.expectY, 1e-3);
  }
  DisplaySize = {kWidth, kHeight};
}

TEST_F(AvatarTest, AttacksPlayOnceThenAlertThenStand) {
  PlaceAndSettle(-300, 120);
  Press(kCtrl);
  Run(1);
  Lift(kCtrl);
  TAvatarParts* body = Part("body");
  EXPECT_EQ(body->State, "swingO1");
  std::vector<std::string> states;
  for (int i = 0; i < 400; ++i) {
    Run(1);
    if (states.empty() || states.back() != body->State) states.push_back(body->State);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"swingO1", "alert", "stand1"}));

  // Ctrl with Down lies in a prone stab once, then stays prone while Down is held.
  Press(kDown);
  Press(kCtrl);
  Run(1);
  Lift(kCtrl);
  EXPECT_EQ(body->State, "proneStab");
  states.clear();
  for (int i = 0; i < 100; ++i) {
    Run(1);
    if (states.empty() || states.back() != body->State) states.push_back(body->State);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"proneStab", "prone"}));
  Lift(kDown);
  Run(1);
  EXPECT_EQ(body->State, "stand1");
}

TEST_F(AvatarTest, StandFramesZigzagOnTheAnimationClockAndExpressionsReturnToBlink) {
  PlaceAndSettle(-300, 120);
  TAvatarParts* body = Part("body");
  // Start from a fresh frame.
  int guard = 0;
  while (body->FTime != 0 && guard++ < 100) Run(1);
  std::vector<std::pair<int, int>> runs;  // frame, steps shown
  for (int i = 0; i < 200; ++i) {
    if (runs.empty() || runs.back().first != body->Frame)
      runs.push_back({body->Frame, 1});
    else
      ++runs.back().second;
    Run(1);
  }
  ASSERT_GE(runs.size(), 5u);
  std::vector<int> frames;
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    frames.push_back(runs[i].first);
    const double delay = std::get<double>(AvatarData["body/stand1/" + std::to_string(runs[i].first) + "/delay"]);
    EXPECT_EQ(runs[i].second, static_cast<int>(delay) / 17 + 1) << "frame " << runs[i].first;
  }
  // 0, 1, 2, 1, 0, 1 ... from wherever the clock stood.
  for (std::size_t i = 0; i + 2 < frames.size(); ++i) {
    EXPECT_EQ(std::abs(frames[i + 1] - frames[i]), 1);
    if (frames[i + 1] == 0 || frames[i + 1] == 2) {
      EXPECT_EQ(frames[i + 2], frames[i]);
    }
  }

  Press(kF2);
  Run(1);
  Lift(kF2);
  TAvatarParts* face = Part("face");
  EXPECT_EQ(face->Expression, "smile");
  Run(548);
  EXPECT_EQ(face->Expression, "smile");
  Run(1);
  EXPECT_EQ(face->Expression, "blink");
}

TEST_F(AvatarTest, ACapShowsOrHidesHairByItsType) {
  TPlayer::Spawn("01009901");
  Run(60);
  ASSERT_TRUE(P->DressCap);
  EXPECT_EQ(P->CapType, 0);  // vslot "Cp"
  ASSERT_NE(Part("cap"), nullptr);
  EXPECT_TRUE(Part("cap")->Visible);
  struct Case {
    int capType;
    bool hair, overHead, back;
  };
  for (const Case c : {Case{0, true, true, true}, Case{1, true, false, false}, Case{2, false, false, false}}) {
    SCOPED_TRACE(c.capType);
    P->CapType = c.capType;
    Run(1);
    EXPECT_EQ(Part("hair")->Visible, c.hair);
    EXPECT_EQ(Part("hairOverHead")->Visible, c.overHead);
    EXPECT_EQ(Part("backHair")->Visible, c.back);
  }
}

TEST_F(AvatarTest, TheFrameShowsTheAvatarAtItsPlaceAndTheNameBoxBelow) {
  PlaceAndSettle(-300, 120);
  const int sx = static_cast<int>(std::nearbyint(P->X() - SpriteEngine->WorldX));
  const int sy = static_cast<int>(std::nearbyint(P->Y() - SpriteEngine->WorldY));
  ASSERT_GT(sx, 100);
  ASSERT_LT(sx, kWidth - 100);
  ASSERT_GT(sy, 150);
  ASSERT_LT(sy, kHeight - 50);

  // Which pixels change when something is left out of the frame, and where they lie.
  struct Diff {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  };
  auto diff = [](const QImage& a, const QImage& b) {
    Diff d;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) {
          ++d.count;
          d.left = std::min(d.left, x);
          d.right = std::max(d.right, x);
          d.top = std::min(d.top, y);
          d.bottom = std::max(d.bottom, y);
        }
    return d;
  };

  ShowNameBox = false;
  const QImage with = DrawScene();
  P->Visible = false;
  const QImage without = DrawScene();
  P->Visible = true;
  const Diff avatar = diff(with, without);
  EXPECT_GT(avatar.count, 800);
  EXPECT_GE(avatar.left, sx - 60);
  EXPECT_LE(avatar.right, sx + 60);
  EXPECT_GE(avatar.top, sy - 110);
  EXPECT_LE(avatar.bottom, sy + 5);
  EXPECT_GE(avatar.bottom, sy - 10);  // the feet stand on the floor

  ShowNameBox = true;
  const QImage named = DrawScene();
  const Diff box = diff(named, with);
  ASSERT_GT(NameTagWidth, 0);
  EXPECT_EQ(gfx::TextureWidth(NameTagTexture), NameTagWidth + 10);
  EXPECT_EQ(gfx::TextureHeight(NameTagTexture), 25);
  EXPECT_GT(box.count, 100);
  const int boxLeft = sx - NameTagWidth / 2 - 8;
  EXPECT_GE(box.left, boxLeft);
  EXPECT_LT(box.right, boxLeft + NameTagWidth + 10);
  EXPECT_GE(box.top, sy);
  EXPECT_LT(box.bottom, sy + 25);
}

TEST_F(AvatarTest, TheAvatarPictureIsDrawnAgainOnlyWhenItsPartsDrawSomethingNew) {
  PlaceAndSettle(-300, 120);
  // Each step draws the parts as the step before left them. Drawn straight into a texture of
  // their own beforehand, they must show what the step leaves in the avatar's picture, whether the
  // step drew it again or kept it.
  TTexture reference;
  int kept = 0, redrawn = 0;
  for (int i = 0; i < 70; ++i) {
    GameCanvas.RenderToTextureKeep(reference, 1024, 1024, [&] { P->AvatarEngine->Draw(); });
    const std::uint64_t before = gfx::TextureVersion(AvatarTexture);
    Run(1);
    (gfx::TextureVersion(AvatarTexture) == before ? kept : redrawn) += 1;
    const QRect around(579 - 120, 580 - 150, 240, 200);
    ASSERT_EQ(gfx::ReadTexture(AvatarTexture).copy(around), gfx::ReadTexture(reference).copy(around)) << "step " << i;
  }
  gfx::DestroyTexture(reference);
  // Standing, the body and the face change their frames every few dozen steps only.
  EXPECT_GT(redrawn, 0);
  EXPECT_GT(kept, redrawn);

  // A change made to the picture from outside is drawn over at the next step.
  gfx::ClearTexture(AvatarTexture, 0xFF0000FFu);
  Run(1);
  EXPECT_EQ(qAlpha(gfx::ReadTexture(AvatarTexture).pixel(0, 0)), 0);
}

TEST_F(AvatarTest, SaveAllWritesOneFramePerTimerRunAndHoldsTheNamedFrames) {
  PlaceAndSettle(-300, 120);
  std::uint32_t now = 1000;
  SetTickCountSource([&now] { return now; });
  TTimers::AddTimer("aaa");
  GameCanvas.RenderToTexture(AvatarTargetTexture, 256, 256, {});
  const std::string folder = (Dir.Path() / "Export").string();
  AvatarForm::ExportFolder = folder;
  AvatarForm::AllFrames = {"stand1.0", "walk1.2", "alert.1"};
  AvatarForm::TrackBarW = 40;
  AvatarForm::TrackBarH = 30;
  AvatarForm::SaveAllFrames = true;

  Run(1);
  EXPECT_EQ(AvatarForm::Frame, 1);  // one write although every part ran the timer
  EXPECT_EQ(Part("body")->State, "walk1");
  EXPECT_EQ(Part("body")->Frame, 2);
  Run(1);  // within 50 ms: nothing written
  EXPECT_EQ(AvatarForm::Frame, 1);
  now += 51;
  Run(1);
  EXPECT_EQ(AvatarForm::Frame, 2);
  EXPECT_EQ(Part("body")->State, "alert");
  EXPECT_EQ(Part("body")->Frame, 1);
  now += 51;
  Run(1);
  now += 51;
  Run(1);  // past the end of the list: counted, nothing written
  EXPECT_EQ(AvatarForm::Frame, 4);
  for (const char* name : {"stand1.0", "walk1.2", "alert.1"}) {
    const QImage png(QString::fromStdString(folder + "/" + name + ".png"));
    EXPECT_EQ(png.size(), QSize(40, 30)) << name;
  }
  EXPECT_EQ(AvatarForm::Label2, "Save to:  " + folder + "/alert.1.png");
}

TEST_F(AvatarTest, AMapWithoutSpawnPointOrGroundKeepsTheAvatarGoing) {
  // A map of one floor and no portal: the avatar starts at the origin and lands on the floor.
  AddMap("100000000", worldtest::FloorMap(-100, 100, 50));
  OpenArchives();  // the field's avatar goes with the old archives
  ASSERT_EQ(LocalPlayer, nullptr);
  LoadMap("100000000");
  ASSERT_NE(LocalPlayer, nullptr);
  P = LocalPlayer;
  EXPECT_FLOAT_EQ(P->X(), 0);
  Run(30);
  EXPECT_EQ(P->JumpState(), jsNone);
  EXPECT_FLOAT_EQ(P->Y(), 50);

  // Walking off the floor's end into nothing: it falls on without landing anywhere.
  Press(kRight);
  Run(80);
  Lift(kRight);
  Run(30);
  EXPECT_EQ(P->JumpState(), jsFalling);
  EXPECT_GT(P->Y(), 100);
}

}  // namespace
