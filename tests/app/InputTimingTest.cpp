#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"

using namespace input;

TEST(ScanCodes, NativeAndQtKeysMapToScanCodes) {
  struct Case {
    std::uint32_t native;
    int qtKey;
    int expected;
  };
  const Case cases[] = {
      {9, Qt::Key_Escape, 1},     // evdev 1
      {64, Qt::Key_Alt, 56},      // left Alt, evdev 56
      {37, Qt::Key_Control, 29},  // left Ctrl
      {67, Qt::Key_F1, 59},
      {111, Qt::Key_Up, 200},  // evdev 103: extended
      {113, Qt::Key_Left, 203},
      {114, Qt::Key_Right, 205},
      {116, Qt::Key_Down, 208},
      {110, Qt::Key_Home, 199},
      {119, Qt::Key_Delete, 211},
      {105, Qt::Key_Control, 157},  // right Ctrl
      {108, Qt::Key_Alt, 184},      // right Alt
      {0, Qt::Key_Left, 203},       // synthetic: from the Qt key
      {0, Qt::Key_A, 30},
      {0, Qt::Key_F7, 65},
      {0, Qt::Key_MediaPlay, 0},
      {8 + 120, 0, 0},  // an evdev code without a scan code
      {3, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanCodeOf(c.native, c.qtKey), c.expected) << c.native << " " << c.qtKey;
  }
}

TEST(KeyboardState, EdgesAreTakenAtUpdate) {
  KeyboardState k;
  k.KeyDown(key::Left);
  EXPECT_FALSE(k.GetKey(key::Left));  // not before the update
  EXPECT_TRUE(k.IsDownNow(key::Left));
  k.Update();
  EXPECT_TRUE(k.GetKey(key::Left));
  EXPECT_TRUE(k.GetKeyPressed(key::Left));
  k.Update();
  EXPECT_TRUE(k.GetKey(key::Left));
  EXPECT_FALSE(k.GetKeyPressed(key::Left));  // held, no new edge
  k.KeyUp(key::Left);
  k.Update();
  EXPECT_FALSE(k.GetKey(key::Left));
  EXPECT_TRUE(k.GetKeyReleased(key::Left));

  // A tap between two updates is still a press and a release.
  k.KeyDown(key::LeftAlt);
  k.KeyUp(key::LeftAlt);
  k.Update();
  EXPECT_FALSE(k.GetKey(key::LeftAlt));
  EXPECT_TRUE(k.GetKeyPressed(key::LeftAlt));
  EXPECT_TRUE(k.GetKeyReleased(key::LeftAlt));

  // Out-of-range codes are ignored.
  k.KeyDown(0);
  k.KeyDown(256);
  k.KeyDown(-3);
  k.Update();
  EXPECT_FALSE(k.GetKey(0));
  EXPECT_FALSE(k.GetKey(256));
}

TEST(KeyboardState, HeldBackKeysRecordNoPressAndLetGoOfHeldOnes) {
  KeyboardState k;
  bool typing = false;
  k.SetHeldBack([&typing] { return typing; });
  k.KeyDown(key::Left);
  k.Update();
  ASSERT_TRUE(k.GetKey(key::Left));

  // The hold starts with Left down: the next update lets it go; new presses are not recorded.
  typing = true;
  k.KeyDown(key::F1);
  EXPECT_FALSE(k.IsDownNow(key::F1));
  k.Update();
  EXPECT_FALSE(k.GetKey(key::Left));
  EXPECT_TRUE(k.GetKeyReleased(key::Left));
  EXPECT_FALSE(k.GetKeyPressed(key::F1));
  // A press that came just before the hold started counts as a tap: pressed and let go at once.
  typing = false;
  k.KeyDown(key::Right);
  typing = true;
  k.Update();
  EXPECT_FALSE(k.GetKey(key::Right));
  EXPECT_TRUE(k.GetKeyPressed(key::Right));
  EXPECT_TRUE(k.GetKeyReleased(key::Right));

  // After the hold a press counts again; a reset keeps the hold's test.
  typing = false;
  k.KeyDown(key::F1);
  k.Update();
  EXPECT_TRUE(k.GetKeyPressed(key::F1));
  k.Reset();
  typing = true;
  k.KeyDown(key::F1);
  EXPECT_FALSE(k.IsDownNow(key::F1));
}

TEST(KeyboardFilter, RecordsKeysIgnoresRepeatAndReleasesOnFocusLoss) {
  TestApp();
  KeyboardState k;
  KeyboardFilter filter(k);
  QObject target;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  EXPECT_FALSE(filter.eventFilter(&target, &press));  // never consumed
  k.Update();
  EXPECT_TRUE(k.GetKey(key::Right));
  EXPECT_TRUE(k.GetKeyPressed(key::Right));

  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  filter.eventFilter(&target, &repeatRelease);
  filter.eventFilter(&target, &repeatPress);
  k.Update();
  EXPECT_TRUE(k.GetKey(key::Right));
  EXPECT_FALSE(k.GetKeyPressed(key::Right));
  EXPECT_FALSE(k.GetKeyReleased(key::Right));

  QEvent deactivate(QEvent::ApplicationDeactivate);
  filter.eventFilter(&target, &deactivate);
  k.Update();
  EXPECT_FALSE(k.GetKey(key::Right));
  EXPECT_TRUE(k.GetKeyReleased(key::Right));
}

TEST(FrameTimer, FiresOnlyWhenEnabledAndWithinTheRate) {
  TestApp();
  timing::ManualClock clock;
  timing::FrameTimer timer(&clock);
  int fired = 0;
  timer.SetTimerEvent([&] { ++fired; });
  EXPECT_FALSE(timer.Enabled());  // made disabled
  timer.Pass();
  EXPECT_EQ(fired, 0);

  timer.SetEnabled(true);
  timer.SetMaxFrameRate(4000);
  timer.Pass();
  EXPECT_EQ(fired, 1);
  clock.Advance(0.0001);  // sooner than 1/4000 s
  timer.Pass();
  EXPECT_EQ(fired, 1);
  clock.Advance(0.0002);
  timer.Pass();
  EXPECT_EQ(fired, 2);

  timer.SetEnabled(false);
  clock.Advance(1);
  timer.Pass();
  EXPECT_EQ(fired, 2);
}

TEST(FrameTimer, RunsOnIdlePassesOfTheEventLoop) {
  TestApp();
  timing::FrameTimer timer;
  int fired = 0;
  timer.SetTimerEvent([&] { ++fired; });
  timer.SetEnabled(true);
  for (int i = 0; i < 20 && fired < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GE(fired, 3);
  timer.SetEnabled(false);
  const int before = fired;
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(fired, before);
}
