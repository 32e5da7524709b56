// The sample avatar's actions: every action of the export list with its frame count, each pose
// drawn as its action, and every frame whole inside the export crop.
#include "SampleArt.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace sample_art;

namespace {

// The export list of the avatar builder: action and frame count.
const std::map<std::string, int> kExportList = {
    {"walk1", 4},   {"walk2", 4},   {"stand1", 3},  {"stand2", 3},  {"alert", 3},     {"swingO1", 3}, {"swingO2", 3},
    {"swingO3", 3}, {"swingOF", 4}, {"swingT1", 3}, {"swingT2", 3}, {"swingT3", 3},   {"swingTF", 4}, {"swingP1", 3},
    {"swingP2", 3}, {"swingPF", 4}, {"stabO1", 2},  {"stabO2", 2},  {"stabOF", 3},    {"stabT1", 3},  {"stabT2", 3},
    {"stabTF", 4},  {"shoot1", 3},  {"shoot2", 5},  {"shootF", 3},  {"proneStab", 2}, {"prone", 1},   {"heal", 3},
    {"fly", 2},     {"jump", 1},    {"sit", 1},     {"ladder", 2},  {"rope", 2}};

// Where a frame's front hand and neck are, in foot space (the foot point at (0, 0), forward is -x).
struct Joints {
  QPoint hand, neck;
};

Joints JointsOf(const ItemActions& body, const std::string& action, int frame) {
  const auto& parts = body.at(action).at(static_cast<std::size_t>(frame)).parts;
  const Picture& b = parts.at("body");
  const Picture& arm = parts.at("arm");
  return {b.map.at("navel") + arm.map.at("hand") - arm.map.at("navel"), b.map.at("neck")};
}

// The bounds of a composed frame around the foot point.
QRect BoundsOf(const std::string& action, int frame) {
  const Picture avatar = ComposeAvatar(DefaultLook(), action, frame, "blink", 0);
  return QRect(-avatar.origin, avatar.image.size());
}

}  // namespace

TEST(AvatarActions, BodyCarriesEveryExportedActionWithItsFrameCount) {
  std::map<std::string, int> actions;
  for (const auto& [action, count] : AvatarActions()) actions[action] = count;
  EXPECT_EQ(actions, kExportList);
  const ItemActions body = BodyItem(DefaultLook());
  for (const auto& [action, count] : kExportList) {
    ASSERT_TRUE(body.count(action)) << action;
    EXPECT_EQ(int(body.at(action).size()), count) << action;
    for (const AvatarFrame& frame : body.at(action)) {
      EXPECT_TRUE(frame.parts.count("body") && frame.parts.count("arm")) << action;
      EXPECT_GT(frame.delay, 0) << action;
    }
  }
}

// The export crop, with its start offsets, begins 110 pixels to the left of and 142 above the foot point
// 200 x 200: every frame, with its weapon, lies inside it.
TEST(AvatarActions, EveryExportedFrameFitsTheExportCrop) {
  const QRect crop(-110, -142, 200, 200);
  for (const auto& [action, count] : kExportList)
    for (int f = 0; f < count; ++f) {
      const QRect bounds = BoundsOf(action, f);
      EXPECT_TRUE(crop.contains(bounds)) << action << "/" << f;
      // A whole figure is as tall as a standing one give or take a crouch, a lunge or a lying pose.
      EXPECT_GE(bounds.height(), action == "prone" || action == "proneStab" ? 20 : 50) << action << "/" << f;
    }
}

TEST(AvatarActions, PosesReadAsTheirActions) {
  const ItemActions body = BodyItem(DefaultLook());
  // Thrusts drive the hand straight ahead: the last thrust frame is well in front of the first.
  for (const char* stab : {"stabO1", "stabO2", "stabOF", "stabT1", "stabT2", "stabTF"}) {
    SCOPED_TRACE(stab);
    const int frames = kExportList.at(stab);
    int forward = 0;
    for (int f = 0; f < frames; ++f) forward = std::min(forward, JointsOf(body, stab, f).hand.x());
    EXPECT_LE(forward, JointsOf(body, stab, 0).hand.x() - 14);
    EXPECT_LE(forward, -12);
  }
  // Swings carry the hand a long way through the frames.
  for (const char* swing : {"swingO1", "swingO2", "swingO3", "swingOF", "swingT1", "swingT2", "swingT3", "swingTF",
                            "swingP1", "swingP2", "swingPF"}) {
    SCOPED_TRACE(swing);
    const QPoint first = JointsOf(body, swing, 0).hand;
    const QPoint last = JointsOf(body, swing, kExportList.at(swing) - 1).hand;
    EXPECT_GE((first - last).manhattanLength(), 15);
  }
  // Shots hold the front arm out ahead at shoulder height.
  for (const char* shoot : {"shoot1", "shoot2", "shootF"})
    for (int f = 0; f < kExportList.at(shoot); ++f) {
      SCOPED_TRACE(std::string(shoot) + "/" + std::to_string(f));
      const Joints j = JointsOf(body, shoot, f);
      EXPECT_LE(j.hand.x(), -10);
      EXPECT_NEAR(j.hand.y(), j.neck.y() + 2, 5);
    }
  // A heal raises the hands above the neck; both hands hold the weapon in the two-handed actions.
  for (int f = 0; f < 3; ++f) EXPECT_LT(JointsOf(body, "heal", f).hand.y(), JointsOf(body, "heal", f).neck.y());
  for (const char* twoHanded : {"walk2", "stand2", "swingT1", "swingTF", "swingP2", "stabT1", "stabTF"})
    for (const AvatarFrame& frame : body.at(twoHanded)) EXPECT_TRUE(frame.parts.count("lHand")) << twoHanded;
  for (const AvatarFrame& frame : body.at("stabO1")) EXPECT_FALSE(frame.parts.count("lHand"));
  // A flight spreads out: wider than the stand.
  EXPECT_GE(BoundsOf("fly", 0).width(), BoundsOf("stand1", 0).width() + 10);
}
