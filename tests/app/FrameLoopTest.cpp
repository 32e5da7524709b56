/*
 * Tests the fixed-step frame loop against a manual clock by setting the time, calling Frame and
 * checking the steps it reports, the order in which its scene hooks fire and the camera values it
 * leaves. The loop reads and writes the globals ViewMode and the Camera coordinates, so the
 * fixture resets them around each test. Hooks are replaced by lambdas that record their calls,
 * which exposes the loop's call order without a real scene. ClampCamera is tested on its own at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "core/Global.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "tests/app/AppTestSupport.h"

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    TTimers::Create();
    for (const char* name : {"FreeSounds", "DropMobTicks", "aaa"}) TTimers::AddTimer(name);
    ViewMode = 0;
    // The camera globals survive from one test to the next; zeroing them gives the delta checks a
    // known starting point of 0.
    CameraX = PrevCameraX = CameraDeltaX = CameraY = PrevCameraY = CameraDeltaY = 0;
  }
  // The viewer camera test sets the global ViewMode to 1, so it is reset here and does not leak
  // into later tests.
  void TearDown() override { ViewMode = 0; }

  // Runs frames Interval seconds apart (the first at 0) and gives the steps of each.
  std::vector<int> RunFrames(TFrameLoop& loop, double interval, int count) {
    std::vector<int> steps;
    for (int i = 0; i < count; ++i) {
      // Frame i runs at start + interval * i; at 1/30 s the fourth frame (i = 3) runs at 1000.1.
      clock.Set(start + interval * i);
      steps.push_back(loop.Frame());
    }
    return steps;
  }

  timing::ManualClock clock;
  double start = 1000.0;
  input::KeyboardState keyboard;
};

TEST_F(FrameLoopTest, ThirtyFramesASecondRunOneStepPerFrameAfterTwo) {
  TFrameLoop loop(clock, keyboard);
  int draws = 0;
  loop.Hooks().Present = [&](const std::function<void()>&) { ++draws; };
  const std::vector<int> steps = RunFrames(loop, 1.0 / 30, 400);
  // The first frame only starts the clock, and the second frame's gap is capped short of a step.
  // From the third frame on, each 1/30 s frame runs exactly one step, never two.
  EXPECT_EQ(steps[0], 0);
  EXPECT_EQ(steps[1], 0);
  for (std::size_t i = 2; i < steps.size(); ++i) ASSERT_EQ(steps[i], 1) << "frame " << i;
  EXPECT_EQ(draws, 400);  // a draw every frame
}

TEST_F(FrameLoopTest, NeverTwoStepsInOneFrameWhateverTheGap) {
  TFrameLoop loop(clock, keyboard);
  // The gaps include zero, a tiny one and stalls of 3 s and 10 s. After every frame the
  // accumulator must hold less than one step, so even a long stall never queues a burst of
  // catch-up steps.
  const double gaps[] = {0.0, 0.5, 0.001, 3.0, 0.02, 0.0166, 10.0};
  double t = start;
  for (double gap : gaps) {
    t += gap;
    clock.Set(t);
    EXPECT_LE(loop.Frame(), 1) << gap;
    EXPECT_LT(loop.Accumulator(), TFrameLoop::StepLength);
  }
}

TEST_F(FrameLoopTest, FastFramesStepAboutEverySecondFrameAndStillDraw) {
  TFrameLoop loop(clock, keyboard);
  int draws = 0;
  loop.Hooks().Present = [&](const std::function<void()>&) { ++draws; };
  // 241 frames 1/120 s apart span exactly 2 s, which at 60 steps a second gives about 120 steps.
  // The tolerance of 1 allows for the first frames, which step less.
  const std::vector<int> steps = RunFrames(loop, 1.0 / 120, 241);
  int total = 0;
  for (int s : steps) total += s;
  EXPECT_NEAR(total, 120, 1);
  EXPECT_EQ(draws, 241);
}

TEST_F(FrameLoopTest, AStepServesThePendingLoadBeforeAnythingMoves) {
  TFrameLoop loop(clock, keyboard);
  std::vector<std::string> calls;
  TSceneHooks& h = loop.Hooks();
  bool reloadPending = true;
  // Records "load" only while a reload is pending and then clears the flag, so a second served
  // load would not show up.
  h.ServePendingLoad = [&] {
    if (reloadPending) calls.push_back("load");
    reloadPending = false;
  };
  h.MoveMainEngine = [&] {
    // The keyboard is updated after the main engine moved.
    calls.push_back(keyboard.GetKey(input::key::Left) ? "main(left)" : "main");
  };
  h.GetWorld = [&] {
    calls.push_back("camera");
    return TCameraPoint{50, 70};
  };
  h.MoveLayerEngines = [&] { calls.push_back("layers"); };
  h.Present = [&](const std::function<void()>&) { calls.push_back("draw"); };
  h.AvatarPreviews = [&] { calls.push_back("previews"); };
  h.StandUp = [&] { calls.push_back("standup"); };
  // The test presses Left without calling keyboard.Update. The loop's own update makes the key
  // visible, so the first step still records plain "main".
  keyboard.KeyDown(input::key::Left);
  RunFrames(loop, 1.0 / 30, 3);
  const std::vector<std::string> expected = {
      "draw", "previews", "standup",                                           // frame 1: no step
      "draw", "previews", "standup",                                           // frame 2: no step
      "load", "main",     "camera",  "layers", "draw", "previews", "standup",  // frame 3: one step
  };
  EXPECT_EQ(calls, expected);
  // GetWorld returned (50, 70), so after the one step CameraX is 50, its delta is 50 (up from the
  // zeroed 0), and PrevCameraY already holds 70.
  EXPECT_DOUBLE_EQ(CameraX, 50);
  EXPECT_DOUBLE_EQ(CameraDeltaX, 50);
  EXPECT_DOUBLE_EQ(PrevCameraY, 70);
  // The next step reads the keys of the update.
  calls.clear();
  // This is the fourth frame, one frame interval later, so it runs a step.
  clock.Set(start + 3.0 / 30);
  loop.Frame();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "main(left)");
  // The world point is still (50, 70), so the delta from the previous step is 0.
  EXPECT_DOUBLE_EQ(CameraDeltaX, 0);
}

TEST_F(FrameLoopTest, SceneDrawFollowsItsOrderAndFlags) {
  TFrameLoop loop(clock, keyboard);
  std::vector<std::string> calls;
  TSceneDisplay display;
  display.MapLoaded = true;
  TSceneHooks& h = loop.Hooks();
  h.Display = [&] { return &display; };
  h.RefillMobs = [&] { calls.push_back("refill"); };
  h.DrawBackLayer = [&] { calls.push_back("back"); };
  h.DrawMainEngine = [&] { calls.push_back("main"); };
  h.DrawFrontLayer = [&] { calls.push_back("front"); };
  h.DrawFootholds = [&] { calls.push_back("footholds"); };
  h.DrawGui = [&] { calls.push_back("gui"); };

  display.ShowFoothold = true;
  display.UIStyle = 3;
  // With a map loaded, ShowFoothold on and UIStyle 3, every part is drawn, in order: refill, back,
  // main, front, footholds, gui.
  loop.RenderScene();
  EXPECT_EQ(calls, (std::vector<std::string>{"refill", "back", "main", "front", "footholds", "gui"}));

  // The refill runs every 7500 ms, not every frame; flags leave their parts out.
  calls.clear();
  display.ShowBack = false;
  display.ShowFront = false;
  display.ShowFoothold = false;
  display.UIStyle = 0;
  // This render follows the first at once, so no refill is due. ShowBack, ShowFront and
  // ShowFoothold are off, and UIStyle 0 drops the gui, leaving only the main engine.
  loop.RenderScene();
  EXPECT_EQ(calls, (std::vector<std::string>{"main"}));
}

TEST_F(FrameLoopTest, ViewerCameraMovesWithArrowsAndStaysInsideTheMap) {
  TFrameLoop loop(clock, keyboard);
  loop.SetDisplaySize(800, 600);
  TCameraPoint world{100, 100};
  TSceneHooks& h = loop.Hooks();
  h.GetWorld = [&] { return world; };
  h.SetWorld = [&](TCameraPoint p) { world = p; };
  h.MapBounds = [] { return std::optional<TMapBounds>(TMapBounds{-500, -400, 1500, 1000}); };
  ViewMode = 1;
  keyboard.KeyDown(input::key::Right);
  keyboard.KeyDown(input::key::Up);
  keyboard.Update();
  // Right and Up held for one move shift the view by 6 on each axis: X goes from 100 to 106, and Y
  // from 100 to 94 because Up lowers Y.
  loop.MoveViewerCamera();
  EXPECT_DOUBLE_EQ(world.X, 106);
  EXPECT_DOUBLE_EQ(world.Y, 94);
  world = {695, 399};  // right edge at 1500 - 800, bottom at 1000 - 600
  keyboard.KeyUp(input::key::Up);
  keyboard.KeyDown(input::key::Down);
  keyboard.Update();
  // Moving right and down by 6 would give (701, 405). That is clamped to 700 = 1500 - 800 and 400
  // = 1000 - 600.
  loop.MoveViewerCamera();
  EXPECT_DOUBLE_EQ(world.X, 700);
  EXPECT_DOUBLE_EQ(world.Y, 400);
}

TEST(ClampCamera, NarrowMapsShowTheirLeftAndTopEdges) {
  const TMapBounds narrow{-200, -100, 300, 200};  // 500 x 300, smaller than the display
  // When the map is smaller than the display, clamping pins the camera to the map's left and top
  // edges, (-200, -100), instead of its right and bottom ones.
  const TCameraPoint p = ClampCamera({40, 40}, narrow, 800, 600);
  EXPECT_DOUBLE_EQ(p.X, -200);
  EXPECT_DOUBLE_EQ(p.Y, -100);
  const TMapBounds wide{0, 0, 3000, 2000};
  // X 2900 is past 3000 - 1024 = 1976 and clamps to 1976; Y -50 is above the top 0 and clamps to
  // 0.
  const TCameraPoint q = ClampCamera({2900, -50}, wide, 1024, 768);
  EXPECT_DOUBLE_EQ(q.X, 3000 - 1024);
  EXPECT_DOUBLE_EQ(q.Y, 0);
}

}  // namespace
