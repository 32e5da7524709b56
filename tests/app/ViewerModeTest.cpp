// Viewer mode through the frame loop on the sample game: while the user looks around the map the
// avatar holds still, in the air too, and play mode finds it where it was: after a LOAD MAP it
// lands on the foothold below the spawn point, after a jump it lands as the jump would have. The
// companions end up on the ground beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>

#include "app/AndroidFormUnit.h"
#include "app/FamiliarFormUnit.h"
#include "app/MainForm.h"
#include "app/PetFormUnit.h"
#include "app/SelectFolderForm.h"
#include "core/Global.h"
#include "gui/MiniMap.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/SampleGameFolder.h"
#include "tests/support/WindowInput.h"
#include "tools/sample-game/SampleGame.h"
#include "world/Android.h"
#include "world/Footholds.h"
#include "world/MapPortal.h"
#include "world/MonsterFamiliar.h"
#include "world/Pet.h"
#include "world/TolloCharacter.h"
#include "world/TolloCharacterEx.h"
#include "world/TolloMap.h"

namespace {

std::int32_t RoundToInt(double Value) { return static_cast<std::int32_t>(std::nearbyint(Value)); }

// The ground below (X, Y): the foothold and its height there, none when there is no ground.
struct TGround {
  TFoothold* FH = nullptr;
  std::int32_t Y = NoFootholdBelow;
};
TGround GroundBelow(double X, double Y) {
  TGround ground;
  if (FootholdTree) ground.Y = FootholdTree->FindBelow({RoundToInt(X), RoundToInt(Y)}, ground.FH).Y;
  return ground;
}

// A jumping sprite that stands: no jump or fall going on, and ground right under its feet.
::testing::AssertionResult StandsOnGround(const TJumperSprite& Sprite) {
  const TGround ground = GroundBelow(Sprite.X(), Sprite.Y() - 3);
  if (Sprite.JumpState() != jsNone)
    return ::testing::AssertionFailure() << "in the air at (" << Sprite.X() << ", " << Sprite.Y() << ")";
  if (!ground.FH || std::fabs(Sprite.Y() - static_cast<float>(ground.Y)) > 2)
    return ::testing::AssertionFailure() << "at (" << Sprite.X() << ", " << Sprite.Y() << ") with the ground at "
                                         << ground.Y;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult WithinTheMap(const TJumperSprite& Sprite) {
  if (Sprite.X() >= static_cast<float>(BoundLeft) && Sprite.X() <= static_cast<float>(BoundRight) &&
      Sprite.Y() >= static_cast<float>(BoundTop) && Sprite.Y() <= static_cast<float>(BoundBottom))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << Sprite.X() << ", " << Sprite.Y() << ") outside [" << BoundLeft << ", "
                                       << BoundRight << "] x [" << BoundTop << ", " << BoundBottom << "]";
}

// The avatar's mark on the mini map falls on the map's picture (the spot the window draws it at,
// less the picture's own offsets).
::testing::AssertionResult MarkOnTheMiniMap() {
  if (!MiniMapWindow || !MapHasMiniMap) return ::testing::AssertionFailure() << "no mini map";
  const std::int32_t px = RoundEven(MiniMapWindow->cx + LocalPlayer->X()) / 16;
  const std::int32_t py = RoundEven(MiniMapWindow->cy + LocalPlayer->Y()) / 16;
  if (px >= 0 && px <= MiniMapWidth && py >= 0 && py <= MiniMapHeight) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "mark at (" << px << ", " << py << ") off the " << MiniMapWidth << " x "
                                       << MiniMapHeight << " picture";
}

class ViewerModeTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    services.Clock = &clock;
  }
  void TearDown() override {
    TPetNameTag::Delete();
    TPet::Delete();
    FinalizePet();
    TFamiliarNameTag::Delete();
    TMonsterFamiliar::Delete();
    FinalizeMonsterFamiliar();
    TAndroidNameTag::Delete();
    TAndroidPlayer::Delete();
    FinalizeAndroid();
    ViewMode = 0;
    ShellTest::TearDown();
  }

  // Frames a fiftieth of a second apart: each runs one step, as the frame time is capped below a step.
  void RunFrames(int Count) {
    for (int i = 0; i < Count; ++i) {
      clock.Advance(0.02);
      main->RunFrame();
    }
  }
  // Chooses Text in the "Mode" box's drop-down list, as a user does.
  void ChooseMode(const QString& Text) { ASSERT_TRUE(ChooseInList(*main->ComboBox2(), Text)) << Text.toStdString(); }
  // Chooses map MapID and clicks "LOAD MAP"; then frames run only when the test asks.
  void ClickLoadMap(const char* MapID) {
    main->ChooseMap(MapID);
    QPushButton& load = *main->LoadMapButton();
    ASSERT_TRUE(load.isEnabled());
    window_input::Click(load, load.rect().center());
    ASSERT_TRUE(messages.errors.empty()) << messages.errors.front();
    ASSERT_EQ(LoadedMapID, MapID);
    main->FrameTimer().SetEnabled(false);
  }
  void OpenSampleGame() {
    ASSERT_NO_FATAL_FAILURE(ShowMainForm());
    ASSERT_TRUE(main->SelectFolderForm()->OpenFolder(SampleGameFolder().string()));
  }
  // The pet, the familiar and the android, each chosen in its picker; the main window has the keys
  // again afterwards.
  void ChooseCompanions() {
    auto* pets = Open<TPetForm>("Pet", "PetForm");
    ASSERT_NE(pets, nullptr);
    pets->PetGridClickCell(RowOf(*pets->PetGrid(), "5000990"));
    pets->hide();
    auto* familiars = Open<TFamiliarForm>("Familiar", "FamiliarForm");
    ASSERT_NE(familiars, nullptr);
    familiars->FamiliarGridClickCell(0);
    familiars->hide();
    auto* androids = Open<TAndroidForm>("Android", "AndroidForm");
    ASSERT_NE(androids, nullptr);
    androids->AndroidGridClickCell(RowOf(*androids->AndroidGrid(), "01662990"));
    androids->hide();
    ASSERT_NE(CurrentPet, nullptr);
    ASSERT_NE(CurrentFamiliar, nullptr);
    ASSERT_NE(CurrentAndroid, nullptr);
    ASSERT_TRUE(window_input::Activate(*main));
  }
  // Each companion stands on ground within a few steps' walk of the avatar.
  static void ExpectCompanionsBesideTheAvatar() {
    const std::pair<const char*, const TJumperSprite*> companions[] = {
        {"pet", CurrentPet}, {"familiar", CurrentFamiliar}, {"android", CurrentAndroid}};
    for (const auto& [name, companion] : companions) {
      SCOPED_TRACE(name);
      ASSERT_NE(companion, nullptr);
      EXPECT_TRUE(StandsOnGround(*companion));
      EXPECT_TRUE(WithinTheMap(*companion));
      EXPECT_LE(std::fabs(companion->X() - LocalPlayer->X()), 200);
      EXPECT_LE(std::fabs(companion->Y() - LocalPlayer->Y()), 100);
    }
  }
  // An extra avatar wanders and jumps at random: it is on the ground again within two jumps' time,
  // inside the map.
  void ExpectOnGroundSoon(const TPlayerEx& Extra) {
    ::testing::AssertionResult stands = StandsOnGround(Extra);
    for (int i = 0; i < 80 && !stands; ++i) {
      RunFrames(1);
      stands = StandsOnGround(Extra);
    }
    EXPECT_TRUE(stands);
    EXPECT_TRUE(WithinTheMap(Extra));
  }
  // Holds Key for a second of frames and lets it go; the keys go through the main window.
  void HoldKey(Qt::Key Key) {
    window_input::KeyPress(*main, Key);
    RunFrames(60);
    window_input::KeyRelease(*main, Key);
    RunFrames(1);
  }

  timing::ManualClock clock;
};

class ViewerModeLoadTest : public ViewerModeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ViewerModeLoadTest, TheAvatarWaitsAboveTheSpawnPointAndLandsBelowItInPlayMode) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleGame());
  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Viewer Mode")));
  ASSERT_EQ(ViewMode, 1);
  ASSERT_NO_FATAL_FAILURE(ClickLoadMap(GetParam()));
  ASSERT_NE(LocalPlayer, nullptr);
  const TPortalInfo* spawn = nullptr;
  for (const TPortalInfo& portal : PortalList)
    if (!spawn && portal.PortalType == 0) spawn = &portal;
  ASSERT_NE(spawn, nullptr);
  const TGround below = GroundBelow(spawn->X, spawn->Y - 2);
  ASSERT_NE(below.FH, nullptr);

  // The user looks around with the arrows: the avatar stays above its spawn point.
  window_input::KeyPress(*main, Qt::Key_Right);
  RunFrames(150);
  window_input::KeyRelease(*main, Qt::Key_Right);
  RunFrames(150);
  EXPECT_FLOAT_EQ(LocalPlayer->X(), static_cast<float>(spawn->X));
  EXPECT_FLOAT_EQ(LocalPlayer->Y(), static_cast<float>(spawn->Y - 10));
  EXPECT_TRUE(MarkOnTheMiniMap());

  // Play mode: it drops onto the foothold below the spawn point and walks from there.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Play Mode")));
  ASSERT_EQ(ViewMode, 0);
  RunFrames(40);
  EXPECT_EQ(LocalPlayer->JumpState(), jsNone);
  EXPECT_EQ(LocalPlayer->FH, below.FH);
  EXPECT_FLOAT_EQ(LocalPlayer->X(), static_cast<float>(spawn->X));
  EXPECT_FLOAT_EQ(LocalPlayer->Y(), static_cast<float>(below.Y));
  EXPECT_TRUE(WithinTheMap(*LocalPlayer));
  EXPECT_TRUE(MarkOnTheMiniMap());

  HoldKey(Qt::Key_Right);
  EXPECT_GT(LocalPlayer->X(), static_cast<float>(spawn->X) + 50);
  EXPECT_TRUE(StandsOnGround(*LocalPlayer));
  EXPECT_TRUE(WithinTheMap(*LocalPlayer));
  EXPECT_TRUE(MarkOnTheMiniMap());
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

INSTANTIATE_TEST_SUITE_P(SampleMaps, ViewerModeLoadTest,
                         ::testing::Values(sample_game::FieldMapId, sample_game::TownMapId, sample_game::HollowMapId),
                         [](const ::testing::TestParamInfo<const char*>& Info) { return std::string(Info.param); });

TEST_F(ViewerModeTest, CompanionsBroughtThroughALoadInViewerModeStandBesideTheAvatar) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleGame());
  ASSERT_NO_FATAL_FAILURE(ClickLoadMap(sample_game::TownMapId));
  RunFrames(60);
  ASSERT_NO_FATAL_FAILURE(ChooseCompanions());
  RunFrames(120);

  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Viewer Mode")));
  ASSERT_NO_FATAL_FAILURE(ClickLoadMap(sample_game::HollowMapId));
  RunFrames(150);
  // An extra avatar made while the user looks around starts above the avatar and lands.
  TPlayerEx* extra = TPlayerEx::Spawn("00002001-00012001-");
  ASSERT_NE(extra, nullptr);
  RunFrames(150);
  {
    SCOPED_TRACE("viewer mode");
    ExpectCompanionsBesideTheAvatar();
    ExpectOnGroundSoon(*extra);
  }

  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Play Mode")));
  RunFrames(120);
  ASSERT_TRUE(StandsOnGround(*LocalPlayer));
  {
    SCOPED_TRACE("play mode");
    ExpectCompanionsBesideTheAvatar();
    ExpectOnGroundSoon(*extra);
  }
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

TEST_F(ViewerModeTest, AJumpHeldOverByViewerModeLandsInPlayMode) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleGame());
  ASSERT_NO_FATAL_FAILURE(ClickLoadMap(sample_game::FieldMapId));
  ASSERT_NO_FATAL_FAILURE(ChooseCompanions());
  RunFrames(120);
  ASSERT_TRUE(StandsOnGround(*LocalPlayer));
  const float groundY = LocalPlayer->Y();
  const TFoothold* ground = LocalPlayer->FH;

  // Alt through the main window starts a jump; a few steps later the avatar is well up.
  window_input::KeyPress(*main, Qt::Key_Alt);
  RunFrames(2);
  window_input::KeyRelease(*main, Qt::Key_Alt);
  RunFrames(6);
  ASSERT_EQ(LocalPlayer->JumpState(), jsJumping);
  ASSERT_LT(LocalPlayer->Y(), groundY - 20);

  // Viewer mode holds the avatar where it was, in mid-air.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Viewer Mode")));
  const float airX = LocalPlayer->X(), airY = LocalPlayer->Y();
  RunFrames(300);
  EXPECT_EQ(LocalPlayer->JumpState(), jsJumping);
  EXPECT_FLOAT_EQ(LocalPlayer->X(), airX);
  EXPECT_FLOAT_EQ(LocalPlayer->Y(), airY);
  EXPECT_TRUE(MarkOnTheMiniMap());

  // Play mode: the jump goes on and lands on the foothold it started from.
  ASSERT_NO_FATAL_FAILURE(ChooseMode(QStringLiteral("Play Mode")));
  RunFrames(60);
  EXPECT_TRUE(StandsOnGround(*LocalPlayer));
  EXPECT_FLOAT_EQ(LocalPlayer->Y(), groundY);
  EXPECT_EQ(LocalPlayer->FH, ground);
  ExpectCompanionsBesideTheAvatar();
  EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
}

}  // namespace
