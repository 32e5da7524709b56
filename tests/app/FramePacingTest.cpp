// Frames paced to the steps: the frame timer waits as long as its pacing asks, and the frame loop
// asks for the time until its next step, so that every frame runs one step and none redraws the
// same scene.
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameLoop.h"
#include "core/Global.h"
#include "platform/input/Keyboard.h"
#include "platform/timing/Clock.h"
#include "platform/timing/FrameTimer.h"
#include "tests/app/AppTestSupport.h"

namespace {

class FramePacingTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    TTimers::Create();
    for (const char* name : {"FreeSounds", "DropMobTicks", "aaa"}) TTimers::AddTimer(name);
    ViewMode = 0;
    clock.Set(500.0);
  }

  timing::ManualClock clock;
  input::KeyboardState keyboard;
};

TEST_F(FramePacingTest, FramesThatWaitAsAskedEachRunOneStepAtSixtyASecond) {
  // Each frame itself takes Cost seconds; the next starts after the wait the loop asks for, plus a
  // little lateness as a real timer has.
  for (const double cost : {0.0, 0.004, 0.012}) {
    TFrameLoop loop(clock, keyboard);
    int draws = 0;
    loop.Hooks().Present = [&](const std::function<void()>&) {
      ++draws;
      clock.Advance(cost);
    };
    loop.Frame();  // the first frame starts the clock
    const double begin = clock.Seconds();
    int steps = 0;
    const int frames = 3000;
    for (int i = 0; i < frames; ++i) {
      const double wait = loop.SecondsToNextStep();
      ASSERT_GE(wait, 0.0);
      ASSERT_LE(wait, TFrameLoop::FrameTimeCap);
      clock.Advance(wait + (i % 5) * 0.00001);
      steps += loop.Frame();
    }
    // No frame without a step but a few of the first, which leave the accumulator a capped frame
    // short.
    EXPECT_GE(steps, frames - 5) << "cost " << cost;
    EXPECT_EQ(draws, frames + 1);
    // The scene keeps the wall clock's pace: 60 steps a second, short only of some of the lateness.
    const double perStep = (clock.Seconds() - begin) / steps;
    EXPECT_NEAR(perStep, TFrameLoop::StepLength, 0.0001) << "cost " << cost;
  }
}

TEST_F(FramePacingTest, AStepIsDueAtOnceWhenFramesFallBehindAndTheCapStillHolds) {
  TFrameLoop loop(clock, keyboard);
  EXPECT_EQ(loop.SecondsToNextStep(), 0.0);  // before the first frame
  loop.Frame();
  EXPECT_DOUBLE_EQ(loop.SecondsToNextStep(), TFrameLoop::FrameTimeCap);
  // A frame that took 50 ms: the next step is due at once, and the frame runs one step only.
  clock.Advance(0.05);
  EXPECT_EQ(loop.SecondsToNextStep(), 0.0);
  EXPECT_EQ(loop.Frame(), 0);  // the first capped frame leaves the accumulator short of a step
  clock.Advance(0.05);
  EXPECT_EQ(loop.SecondsToNextStep(), 0.0);
  EXPECT_EQ(loop.Frame(), 1);
  EXPECT_LT(loop.Accumulator(), TFrameLoop::StepLength);
}

TEST_F(FramePacingTest, TheTimerWaitsWhileThePacingAsksAndFiresWhenItDoesNot) {
  timing::FrameTimer timer(&clock);
  int fired = 0;
  double ask = 0.010;
  timer.SetTimerEvent([&] { ++fired; });
  timer.SetPacing([&] { return ask; });
  timer.SetEnabled(true);
  EXPECT_DOUBLE_EQ(timer.Pass(), 0.010);
  EXPECT_EQ(fired, 0);
  ask = 0.0004;  // below a timer's resolution: slept at the pass, then run
  EXPECT_EQ(timer.Pass(), 0.0);
  EXPECT_EQ(fired, 1);
  ask = 0;
  timer.Pass();
  EXPECT_EQ(fired, 2);
  timer.SetEnabled(false);
  timer.Pass();
  EXPECT_EQ(fired, 2);
}

TEST_F(FramePacingTest, ThePacedTimerRunsTheLoopAtTheStepRateOnTheEventLoop) {
  timing::SteadyClock steady;
  TFrameLoop loop(steady, keyboard);
  timing::FrameTimer timer(&steady);
  int frames = 0, steps = 0;
  timer.SetTimerEvent([&] {
    ++frames;
    steps += loop.Frame();
  });
  timer.SetPacing([&] { return loop.SecondsToNextStep(); });
  timer.SetEnabled(true);
  const double begin = steady.Seconds();
  while (steady.Seconds() - begin < 0.5) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  timer.SetEnabled(false);
  // About 30 frames in half a second, nearly all with a step; flat out it would be thousands.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 34);
  EXPECT_GE(steps, frames * 8 / 10);
}

}  // namespace
