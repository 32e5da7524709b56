// Animated, moving and jumping sprites: frame counters in every play mode, speed and direction,
// and the jump and fall curve.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PXT_Sprites.h"

namespace {

class SpriteMotionTest : public ::testing::Test {
protected:
  // The velocity for a direction is read from this table, so it is filled before any sprite is
  // made.
  void SetUp() override { InitCosTable(); }
  std::unique_ptr<TSpriteEngine> engine_ = std::make_unique<TSpriteEngine>();
};

struct AnimCase {
  const char* what;
  TAnimPlayMode mode;
  bool looped;
  std::int32_t start, count;
  float speed;
  std::vector<std::int32_t> frames;  // PatternIndex after each step
  bool animatingAtEnd;
};

TEST_F(SpriteMotionTest, AnimationModesStepThroughTheirFrames) {
  // A looped forward run wraps to the start when the position reaches start + count: 4.5 + 0.5 = 5
  // gives 2 again.
  const AnimCase cases[] = {
      {"forward looped", pmForward, true, 2, 3, 0.5f, {2, 3, 3, 4, 4, 2, 2}, true},
      {"forward once", pmForward, false, 0, 3, 1.0f, {1, 2, 2, 2}, false},
      {"backward looped", pmBackward, true, 0, 3, 1.0f, {3, 2, 1, 0, 3}, true},
      {"backward once", pmBackward, false, 0, 3, 1.0f, {3, 3}, false},
      {"ping-pong looped", pmPingPong, true, 0, 3, 1.0f, {1, 2, 3, 2, 1, 0, -1, 0, 1}, true},
      // Halves round to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
      {"ping-pong rounding", pmPingPong, true, 0, 4, 0.5f, {0, 1, 2, 2, 2, 3, 4, 3}, true},
      {"ping-pong once", pmPingPong, false, 0, 2, 1.0f, {1, 2, 3, 2, 1, 0, 0, 0}, false},
  };
  for (const AnimCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = NewSprite<TAnimatedSprite>(engine_.get());
    s->SetAnim("walk", c.start, c.count, c.speed, c.looped, false, true, c.mode);
    std::vector<std::int32_t> frames;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      // Each Move(1.0) moves every sprite in the engine one step.
      engine_->Move(1.0f);
      frames.push_back(s->PatternIndex());
      EXPECT_EQ(s->ImageIndex, s->PatternIndex());
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(s->DoAnimate, c.animatingAtEnd);
    // Freed so that later cases step only their own sprite.
    s->Free();
  }
}

TEST_F(SpriteMotionTest, SetAnimPlacesThePatternAndToleratesNoFrames) {
  auto* s = NewSprite<TAnimatedSprite>(engine_.get());
  s->SetAnim("stand", 3, 2, 1.0f, true, pmForward);
  EXPECT_EQ(s->ImageName(), "stand");
  EXPECT_EQ(s->PatternIndex(), 1);  // 3 mod 2
  EXPECT_EQ(s->AnimPos, 3.0f);
  EXPECT_FALSE(s->DoAnimate);  // the short form leaves DoAnimate alone

  s->SetPatternIndex(4);  // inside [4, 6): kept
  // The long form also sets MirrorX and DoAnimate from its arguments.
  s->SetAnim("STAND", 4, 2, 1.0f, true, true, true, pmForward);
  EXPECT_EQ(s->ImageName(), "stand");  // same name ignoring case: not rewritten
  EXPECT_EQ(s->PatternIndex(), 4);
  EXPECT_TRUE(s->MirrorX);

  // No frames at all: nothing divides by zero, whatever the mode.
  for (TAnimPlayMode mode : {pmForward, pmBackward, pmPingPong}) {
    for (bool looped : {true, false}) {
      // With a count of 0 the pattern index is the start itself.
      s->SetAnim("none", 5, 0, 1.0f, looped, false, true, mode);
      EXPECT_EQ(s->PatternIndex(), 5);
      for (int i = 0; i < 3; ++i) s->DoMove(1.0f);
    }
  }
  s->SetAnimStart(7);
  EXPECT_EQ(s->AnimPos, 7.0f);
  s->AnimCount = 1;
  EXPECT_TRUE(s->AnimEnded());
}

TEST_F(SpriteMotionTest, SpeedAndDirectionMakeTheVelocity) {
  auto* s = NewSprite<TPlayerSprite>(engine_.get());
  s->MaxSpeed = 4;
  s->SetSpeed(10);
  EXPECT_EQ(s->Speed(), 4);
  s->SetDirection(64);  // right
  EXPECT_NEAR(s->VelocityX, 4, 1e-5);
  EXPECT_NEAR(s->VelocityY, 0, 1e-5);
  s->SetDirection(0);  // up
  EXPECT_NEAR(s->VelocityX, 0, 1e-5);
  EXPECT_NEAR(s->VelocityY, -4, 1e-5);
  s->SetPos(10, 10);
  // Half a step at velocity -4 moves y from 10 to 8.
  s->UpdatePos(0.5f);
  EXPECT_NEAR(s->Y(), 8, 1e-5);

  s->MinSpeed = 1;
  s->SetSpeed(-3);
  EXPECT_EQ(s->Speed(), 1);
  s->Acceleration = 1.25f;
  // From the minimum of 1, adding 1.25 gives 2.25, 3.5 and then 4.75, which is capped at 4.
  s->Accelerate();
  s->Accelerate();
  s->Accelerate();
  EXPECT_EQ(s->Speed(), 4);
  EXPECT_NEAR(s->VelocityY, -4, 1e-5);
  s->Decceleration = 2;
  // Subtracting 2 twice from 4 gives 0, which is raised to the minimum of 1.
  s->Deccelerate();
  s->Deccelerate();
  EXPECT_EQ(s->Speed(), 1);

  struct FlipCase {
    std::int32_t direction, flippedX, flippedY;
  };
  // Flipping X gives 256 - d modulo 256 (200 gives 56); flipping Y gives 128 - d modulo 256 (200
  // gives 184).
  for (const FlipCase f : {FlipCase{64, 192, 64}, FlipCase{0, 0, 128}, FlipCase{200, 56, 184}}) {
    s->SetDirection(f.direction);
    s->FlipXDirection();
    EXPECT_EQ(s->Direction(), f.flippedX);
    s->SetDirection(f.direction);
    s->FlipYDirection();
    EXPECT_EQ(s->Direction(), f.flippedY);
  }

  // A jumper changes speed without touching the velocity.
  auto* j = NewSprite<TJumperSprite>(engine_.get());
  EXPECT_FLOAT_EQ(j->Acceleration, 0.2f);
  j->MaxSpeed = 1;
  j->SetDirection(64);
  j->Accelerate();
  EXPECT_FLOAT_EQ(j->Speed(), 0.2f);
  EXPECT_EQ(j->VelocityX, 0);
}

TEST_F(SpriteMotionTest, AJumpRisesThirtyTwoStepsOver132UnitsThenFalls) {
  auto* j = NewSprite<TJumperSprite>(engine_.get());
  j->SetPos(0, 0);
  j->DoJump = true;
  engine_->Move(1.0f);
  EXPECT_EQ(j->JumpState(), jsJumping);
  EXPECT_EQ(j->Y(), 0);
  // The first step only starts the jump: velocity -8 and y unchanged.
  EXPECT_EQ(j->VelocityY, -8);
  EXPECT_FALSE(j->DoJump);
  engine_->Move(1.0f);
  EXPECT_EQ(j->Y(), -8);
  EXPECT_EQ(j->VelocityY, -7.75f);

  // The step to -8 already rose once; the cap of 100 stops a jump that never falls.
  int rising = 1;
  float previous = j->Y();
  while (j->JumpState() == jsJumping && rising < 100) {
    engine_->Move(1.0f);
    if (j->Y() < previous) ++rising;
    previous = j->Y();
  }
  EXPECT_EQ(rising, 32);
  // The velocity rises by 0.25 per step from -8 to -0.25, 32 steps totalling 0.25 * 528 = 132.
  EXPECT_EQ(j->Y(), -132);
  EXPECT_EQ(j->JumpState(), jsFalling);
  EXPECT_EQ(j->VelocityY, 0.25f);  // the automatic change keeps the small speed

  j->DoJump = true;  // dropped while falling
  engine_->Move(1.0f);
  EXPECT_EQ(j->JumpState(), jsFalling);
  EXPECT_FALSE(j->DoJump);
  EXPECT_EQ(j->Y(), -131.75f);

  j->SetJumpState(jsNone);
  EXPECT_EQ(j->VelocityY, 0);
}

TEST_F(SpriteMotionTest, FallingSpeedIsCappedAfterTwentySteps) {
  auto* j = NewSprite<TJumperSprite>(engine_.get());
  j->SetPos(0, 0);
  j->SetJumpState(jsFalling);
  for (int i = 0; i < 19; ++i) engine_->Move(1.0f);
  EXPECT_EQ(j->VelocityY, 4.75f);
  engine_->Move(1.0f);
  EXPECT_EQ(j->VelocityY, 5.0f);
  // From 0 the velocity rises by 0.25 per step and stops at 5; the five further steps add 25.
  EXPECT_EQ(j->Y(), 47.5f);  // 0 + 0.25 + ... + 4.75
  for (int i = 0; i < 5; ++i) engine_->Move(1.0f);
  EXPECT_EQ(j->VelocityY, 5.0f);
  EXPECT_EQ(j->Y(), 72.5f);

  // Writing the state zeroes the speed only on a real change to none or falling.
  j->VelocityY = 3;
  j->SetJumpState(jsFalling);
  EXPECT_EQ(j->VelocityY, 3);
  j->SetJumpState(jsJumping);
  EXPECT_EQ(j->VelocityY, 3);
  j->SetJumpState(jsFalling);
  EXPECT_EQ(j->VelocityY, 0);
}

}  // namespace
