// The character: body, arm, head, face, hair, coat, pants, shoes, cap and a one-handed sword.
//
// Body-side pictures are drawn in "foot space": the avatar's foot point is (0, 0) and the frame's pose
// gives every joint. Head-side pictures are drawn in "brow space": the head's brow point is (0, 0).
// Each picture is cropped after drawing and its anchors are the pose points minus its origin, so the
// anchor rules of the avatar assembly put every picture back exactly where it was drawn.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace sample_art {
using namespace detail;

namespace {
constexpr double kPi = std::numbers::pi;

// Canvas placement of the two drawing spaces.
constexpr int kBodyCanvasW = 128, kBodyCanvasH = 112;
// The body canvas is 128 x 112 with the foot at (64, 94), so foot space runs from x -64 to 64 and
// y -94 to 18; anything drawn outside that range is clipped before cropping.
const QPoint kFootInCanvas(64, 94);
// The head canvas is 76 x 80 with the brow at (38, 36), so brow space runs from x -38 to 38 and y
// -36 to 44. That leaves room for the cap brim at x -27, the hair spikes at x 23 and the long tail
// down to y 34.
constexpr int kHeadCanvasW = 76, kHeadCanvasH = 80;
const QPoint kBrowInCanvas(38, 36);

// Head space: where the head's neck joins the body, and the head's outline.
const QPoint kHeadNeck(3, 16);

// Joint positions for one frame, all in foot space with y growing downward. F names the near limb
// and B the far one. Every body-side picture of a frame is drawn from the same Pose, which keeps
// skin, clothes and weapon lined up.
struct Pose {
  // When set, the head, hair and cap switch to their rear versions, the face and weapon are left
  // out, the collar becomes a seam and the shoes take their rear shape.
  bool back = false;  // seen from behind (ladder, rope)
  // In the code shown, this only changes the shoe shape; the lying body itself comes from the
  // fixed points set by Lying.
  bool prone = false;
  QPointF pelvis, chest;
  // These are integer points because they become picture anchors, and anchors are QPoints.
  QPoint neck, navel;
  QPointF shoulderF, elbowF, handF;
  QPointF shoulderB, elbowB, handB;
  QPointF hipF, kneeF, footF;
  QPointF hipB, kneeB, footB;
  // Qt's y axis points down, so 90 is straight down and -90 is straight up. For example, 155 gives
  // the direction (-0.91, 0.42), which is ahead and a little downward.
  double sword = 155;      // blade direction, degrees (0 = right, 90 = down)
  // BodyItemFor adds an extra "lHand" picture only when this is set.
  bool twoHanded = false;  // the far hand grips the weapon too, and is drawn over it
};

// std::lround rounds halves away from zero, so (-2.5, 1.5) becomes (-3, 2).
QPoint RoundPoint(QPointF p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }

// A joint is placed at the midpoint of its two ends plus a fixed push, without solving for limb
// length. For example, shoulder (1.5, -26.5), hand (-3, -17) and push (2, 0.5) give the elbow
// (1.25, -21.25).
QPointF Bend(QPointF a, QPointF b, QPointF push) { return (a + b) / 2 + push; }

// A standing-family pose: torso upright (leaning by `lean`), feet and hands where given.
Pose Upright(double bob, double lean, QPointF footF, QPointF footB, QPointF handF, QPointF handB, double sword) {
  Pose p;
  // Positive bob moves the body down. The pelvis takes only 30% of the lean, so the torso tilts
  // instead of sliding sideways. With bob 0 and lean 0, the pelvis is at (0, -15) and the chest at
  // (0, -29).
  p.pelvis = QPointF(lean * 0.3, -15 + bob);
  p.chest = QPointF(lean, -29 + bob);
  // The neck sits 2 above the chest; for a chest at (0, -29) that is (0, -31). The navel below
  // works the same way: (0, -15) gives (-1, -19).
  p.neck = RoundPoint(p.chest + QPointF(0, -2));
  p.navel = RoundPoint(p.pelvis + QPointF(-1, -4));
  p.shoulderF = p.chest + QPointF(1.5, 2.5);
  p.shoulderB = p.chest + QPointF(-3, 2.5);
  p.handF = handF;
  p.handB = handB;
  // Elbows are pushed toward +x, away from the facing direction, and slightly down. Knees are
  // pushed toward -x instead, so they bend forward.
  p.elbowF = Bend(p.shoulderF, handF, QPointF(2, 0.5));
  p.elbowB = Bend(p.shoulderB, handB, QPointF(1.5, 0.5));
  p.hipF = p.pelvis + QPointF(1.5, 1);
  p.hipB = p.pelvis + QPointF(-2.5, 1);
  p.footF = footF;
  p.footB = footB;
  p.kneeF = Bend(p.hipF, footF, QPointF(-1.2, 0));
  p.kneeB = Bend(p.hipB, footB, QPointF(-1.2, 0));
  p.sword = sword;
  return p;
}

// Climbing starts from a neutral upright pose with the blade pointing up and then spreads the
// shoulders to ±5 and the hips to ±3 symmetrically, because the body is seen from behind. The
// elbows and knees are then bent outward on their own sides.
Pose Climbing(QPointF handF, QPointF handB, QPointF footF, QPointF footB) {
  // Upright's shoulder, elbow, hip and knee values are all replaced below; only the torso points,
  // neck, navel, hands and feet are kept from it.
  Pose p = Upright(0, 0, footF, footB, handF, handB, -90);
  p.back = true;
  p.shoulderF = p.chest + QPointF(5, 2.5);
  p.shoulderB = p.chest + QPointF(-5, 2.5);
  p.elbowF = Bend(p.shoulderF, handF, QPointF(4, 2));
  p.elbowB = Bend(p.shoulderB, handB, QPointF(-4, 2));
  p.hipF = p.pelvis + QPointF(3, 1);
  p.hipB = p.pelvis + QPointF(-3, 1);
  p.kneeF = Bend(p.hipF, footF, QPointF(1, 0));
  p.kneeB = Bend(p.hipB, footB, QPointF(-1, 0));
  return p;
}

// A fixed horizontal body with the head toward -x (neck at x -14) and the feet toward +x (around x
// 25). Only the front hand and the blade direction vary.
Pose Lying(QPointF handF, double sword) {
  Pose p;
  p.prone = true;
  // The chest lies ahead of the pelvis and almost level with it, so chest minus pelvis is (-17,
  // -1). DrawTorso, which works from that direction, therefore lays the torso along x.
  p.pelvis = QPointF(8, -6);
  p.chest = QPointF(-9, -7);
  p.neck = QPoint(-14, -5);
  p.navel = QPoint(1, -5);
  p.shoulderF = QPointF(-7, -9);
  p.shoulderB = QPointF(-9, -5);
  p.handF = handF;
  p.handB = QPointF(-20, -2);
  p.elbowF = Bend(p.shoulderF, handF, QPointF(0, 3));
  p.elbowB = Bend(p.shoulderB, p.handB, QPointF(0, 2));
  p.hipF = p.pelvis + QPointF(1, -1.5);
  p.hipB = p.pelvis + QPointF(1, 1.5);
  p.footF = QPointF(26, -5);
  p.footB = QPointF(24, -2.5);
  p.kneeF = Bend(p.hipF, p.footF, QPointF(0, -0.5));
  p.kneeB = Bend(p.hipB, p.footB, QPointF(0, 0.5));
  p.sword = sword;
  return p;
}

// A pose plus its frame delay. Only the body item copies the delay into its frames.
struct BodyFrame {
  Pose pose;
  int delay;
};

// One frame of an action: body bob and lean, front and back foot, front and back hand, blade
// direction and delay.
struct Key {
  // The same arguments that Upright takes, plus the delay, so an action can be written as a
  // literal list.
  double bob, lean;
  QPointF footF, footB, handF, handB;
  double sword;
  int delay;
};

// Each key becomes an Upright pose, in the order given. One twoHanded flag applies to every frame
// of the action.
std::vector<BodyFrame> Frames(std::initializer_list<Key> keys, bool twoHanded = false) {
  std::vector<BodyFrame> frames;
  for (const Key& k : keys) {
    Pose pose = Upright(k.bob, k.lean, k.footF, k.footB, k.handF, k.handB, k.sword);
    pose.twoHanded = twoHanded;
    frames.push_back({pose, k.delay});
  }
  return frames;
}

// Both hands on one grip: the far hand just behind the front one.
QPointF Grip(QPointF handF) { return handF + QPointF(3, 0.5); }

// The walking, standing and fighting actions beyond the plain stand, walk and one-handed swing.
// The avatar faces left: forward is -x, and a blade at 180 degrees points straight ahead.
void AddWeaponPoses(std::map<std::string, std::vector<BodyFrame>>& poses) {
  // These feet are wider than the standF and standB used in Poses(). The lunge feet push the front
  // foot 11 ahead and the back foot 7 behind.
  const QPointF standF(-5, -3), standB(5, -3), lungeF(-11, -3), lungeB(7, -3);
  // Two-handed walk and stand: the blade held up in front with both hands.
  poses["walk2"] = Frames({{0, -1, QPointF(-10, -3), QPointF(7, -3), QPointF(-8, -20), Grip({-8, -20}), 205, 180},
                           {-1, -1, QPointF(-2, -4), QPointF(2, -5), QPointF(-7, -19), Grip({-7, -19}), 208, 180},
                           {0, -1, QPointF(7, -3), QPointF(-9, -3), QPointF(-8, -20), Grip({-8, -20}), 205, 180},
                           {-1, -1, QPointF(1, -5), QPointF(-2, -4), QPointF(-7, -19), Grip({-7, -19}), 202, 180}},
                          true);
  // Three frames: bob 0, 1, 0 and blade angles 210, 208, 212, so the body breathes slightly while
  // the blade stays raised in front.
  poses["stand2"] = Frames({{0, -1, standF, standB, QPointF(-8, -21), Grip({-8, -21}), 210, 500},
                            {1, -1, standF, standB, QPointF(-8, -20), Grip({-8, -20}), 208, 500},
                            {0, -1, standF, standB, QPointF(-8, -21), Grip({-8, -21}), 212, 500}},
                           true);
  // One-handed swings: overhead chop, side sweep, and the finishing swing over the head.
  poses["swingO2"] = Frames({{-1, 1, QPointF(-6, -3), QPointF(6, -3), QPointF(-1, -39), QPointF(-5, -21), -70, 300},
                             {0, -2, QPointF(-8, -3), QPointF(6, -3), QPointF(-10, -35), QPointF(-3, -21), 215, 150},
                             {1, -4, lungeF, lungeB, QPointF(-13, -19), QPointF(-2, -20), 120, 350}});
  // The first frame points the blade at 10 degrees, backward, with the hand behind the body. The
  // swing then brings it forward to 180 and down to 158 on the lunge.
  poses["swingO3"] = Frames({{0, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(8, -25), QPointF(-7, -22), 10, 300},
                             {0, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-7, -27), QPointF(-2, -21), 180, 150},
                             {1, -3, lungeF, lungeB, QPointF(-13, -22), QPointF(0, -20), 158, 350}});
  // Four frames: wind up with the blade raised at -60, cut over at 235, level at 180, then follow
  // through to 128 on the lunge.
  poses["swingOF"] = Frames({{-1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(5, -38), QPointF(-6, -22), -60, 200},
                             {-1, 0, QPointF(-8, -3), QPointF(6, -3), QPointF(-8, -38), QPointF(-3, -22), 235, 150},
                             {0, -3, lungeF, lungeB, QPointF(-15, -27), QPointF(-1, -21), 180, 150},
                             {1, -4, lungeF, lungeB, QPointF(-12, -16), QPointF(0, -20), 128, 250}});
  // Two-handed swings: overhead, sideways, rising, and the finishing swing.
  const auto Two = [](double bob, double lean, QPointF footF, QPointF footB, QPointF hand, double sword, int delay) {
    // The far hand is always Grip(hand), which is 3 behind and 0.5 below the front hand. For
    // example, (-9, -35) gives (-6, -34.5).
    return Key{bob, lean, footF, footB, hand, Grip(hand), sword, delay};
  };
  // The blade goes from -75 (raised up over the back) to 215 (ahead and up) to 132 (ahead and
  // down) while the feet step into the lunge.
  poses["swingT1"] = Frames({Two(-1, 1, QPointF(-6, -3), QPointF(6, -3), QPointF(1, -39), -75, 300),
                             Two(0, -2, QPointF(-8, -3), QPointF(6, -3), QPointF(-9, -35), 215, 150),
                             Two(1, -4, lungeF, lungeB, QPointF(-12, -19), 132, 350)},
                            true);
  // A sideways cut: the blade starts at 5, behind the body, and ends at 155, ahead and down.
  poses["swingT2"] = Frames({Two(0, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(6, -26), 5, 300),
                             Two(0, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-8, -27), 185, 150),
                             Two(1, -3, lungeF, lungeB, QPointF(-13, -23), 155, 350)},
                            true);
  // A rising cut, the reverse of the others: the hand starts low at (2, -15) with the blade at 100
  // and climbs to (-8, -37) with the blade at 245. The body leans back instead of lunging.
  poses["swingT3"] = Frames({Two(1, 1, QPointF(-7, -3), QPointF(6, -3), QPointF(2, -15), 100, 300),
                             Two(0, -2, QPointF(-8, -3), QPointF(6, -3), QPointF(-11, -22), 195, 150),
                             Two(-1, -2, QPointF(-9, -4), QPointF(6, -3), QPointF(-8, -37), 245, 350)},
                            true);
  // The same four beats as swingOF, but with both hands on the grip.
  poses["swingTF"] = Frames({Two(-1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(4, -38), -70, 200),
                             Two(-1, 0, QPointF(-8, -3), QPointF(6, -3), QPointF(-6, -39), 240, 150),
                             Two(0, -3, lungeF, lungeB, QPointF(-14, -27), 180, 150),
                             Two(1, -4, lungeF, lungeB, QPointF(-12, -17), 125, 250)},
                            true);
  // Pole swings: the hands far apart along a long grip.
  const auto Pole = [](double bob, double lean, QPointF footF, QPointF footB, QPointF hand, QPointF back, double sword,
                       int delay) { return Key{bob, lean, footF, footB, hand, back, sword, delay}; };
  // Unlike Two, Pole takes its own back-hand point, so the hands can sit up to about 8 apart along
  // the shaft. twoHanded still draws the far hand over the weapon.
  poses["swingP1"] =
      Frames({Pole(-1, 1, QPointF(-6, -3), QPointF(6, -3), QPointF(0, -38), QPointF(6, -31), -100, 300),
              Pole(0, -2, QPointF(-8, -3), QPointF(6, -3), QPointF(-10, -33), QPointF(-2, -29), 210, 150),
              Pole(1, -4, lungeF, lungeB, QPointF(-13, -21), QPointF(-5, -24), 150, 350)},
             true);
  // The far hand stays behind and slightly below the front hand in every frame, such as (-7, -27)
  // against (0, -26).
  poses["swingP2"] = Frames({Pole(0, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(4, -27), QPointF(10, -25), 0, 300),
                             Pole(0, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-7, -27), QPointF(0, -26), 180, 150),
                             Pole(1, -3, lungeF, lungeB, QPointF(-13, -24), QPointF(-6, -25), 165, 350)},
                            true);
  // The same timing as swingTF, with pole grips.
  poses["swingPF"] = Frames({Pole(-1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(2, -38), QPointF(8, -33), -80, 200),
                             Pole(-1, 0, QPointF(-8, -3), QPointF(6, -3), QPointF(-8, -38), QPointF(0, -33), 235, 150),
                             Pole(0, -3, lungeF, lungeB, QPointF(-14, -27), QPointF(-6, -27), 180, 150),
                             Pole(1, -4, lungeF, lungeB, QPointF(-12, -17), QPointF(-5, -21), 130, 250)},
                            true);
  // Thrusts: the hand drawn back beside the hip, then driven straight ahead with a lunge.
  poses["stabO1"] = Frames({{1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(5, -23), QPointF(-6, -21), 180, 350},
                            {1, -4, lungeF, lungeB, QPointF(-16, -24), QPointF(1, -21), 180, 450}});
  // The thrust here is angled 190 to 195 degrees, so the blade points slightly upward instead of
  // level.
  poses["stabO2"] = Frames({{0, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(4, -27), QPointF(-6, -22), 190, 350},
                            {0, -4, lungeF, lungeB, QPointF(-16, -29), QPointF(1, -22), 195, 450}});
  // The middle frame overreaches with the front foot at -13 and lean -5, then settles back into
  // the lunge.
  poses["stabOF"] = Frames({{1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(6, -24), QPointF(-6, -21), 180, 250},
                            {1, -5, QPointF(-13, -3), lungeB, QPointF(-17, -25), QPointF(2, -21), 180, 300},
                            {1, -3, lungeF, lungeB, QPointF(-11, -21), QPointF(0, -20), 170, 250}});
  // The blade stays at 180 throughout, and only the hands travel forward from x 3 to -15.
  poses["stabT1"] = Frames({Two(1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(3, -23), 180, 300),
                            Two(1, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-8, -24), 180, 150),
                            Two(1, -4, lungeF, lungeB, QPointF(-15, -24), 180, 350)},
                           true);
  // The same thrust as stabT1, angled slightly down at 170 degrees and carried lower.
  poses["stabT2"] = Frames({Two(1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(3, -21), 170, 300),
                            Two(1, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-9, -22), 170, 150),
                            Two(1, -4, lungeF, lungeB, QPointF(-15, -21), 170, 350)},
                           true);
  // The third frame overreaches as in stabOF before the body settles.
  poses["stabTF"] = Frames({Two(1, 2, QPointF(-6, -3), QPointF(6, -3), QPointF(4, -24), 180, 200),
                            Two(1, -1, QPointF(-8, -3), QPointF(6, -3), QPointF(-6, -25), 180, 150),
                            Two(1, -5, QPointF(-13, -3), lungeB, QPointF(-16, -25), 182, 200),
                            Two(1, -3, lungeF, lungeB, QPointF(-12, -22), 175, 250)},
                           true);
  // Shots: the front arm held out ahead, the far hand drawing back to the shoulder, then letting go.
  poses["shoot1"] = Frames({{0, 0, standF, standB, QPointF(-15, -27), QPointF(-10, -27), -95, 300},
                            {0, 1, standF, standB, QPointF(-15, -27), QPointF(0, -27), -95, 450},
                            {0, 0, standF, standB, QPointF(-15, -27), QPointF(3, -28), -95, 300}});
  // Five frames with small aiming changes, from 180 to 192 and back to 180. AvatarActions lists 5
  // for this action to match.
  poses["shoot2"] = Frames({{0, -2, standF, standB, QPointF(-15, -26), QPointF(-10, -25), 180, 200},
                            {0, 1, standF, standB, QPointF(-11, -28), QPointF(-6, -27), 192, 150},
                            {0, 0, standF, standB, QPointF(-12, -27), QPointF(-7, -26), 186, 150},
                            {0, -1, standF, standB, QPointF(-14, -26), QPointF(-9, -25), 181, 150},
                            {0, -2, standF, standB, QPointF(-15, -26), QPointF(-10, -25), 180, 250}});
  // The front foot stays at the lunge point while the far hand draws back to x 4 and lets go, as
  // in shoot1.
  poses["shootF"] = Frames({{-1, -1, lungeF, standB, QPointF(-16, -28), QPointF(-10, -28), -95, 250},
                            {-1, 1, lungeF, standB, QPointF(-16, -28), QPointF(1, -28), -95, 400},
                            {-1, 0, lungeF, standB, QPointF(-16, -28), QPointF(4, -29), -95, 300}});
  // Heal: both hands raised above the shoulders, opening as the spell goes out.
  poses["heal"] = Frames({{0, 0, standF, standB, QPointF(-6, -37), QPointF(-1, -38), -80, 300},
                          {-1, 0, standF, standB, QPointF(-10, -40), QPointF(4, -40), -75, 300},
                          {-1, 0, standF, standB, QPointF(-13, -38), QPointF(7, -38), -70, 300}});
  // Fly: arms spread wide, legs apart and trailing.
  poses["fly"] = Frames({{-2, -2, QPointF(-7, -6), QPointF(9, -8), QPointF(-17, -30), QPointF(12, -31), 200, 300},
                         {-3, -2, QPointF(-6, -7), QPointF(10, -9), QPointF(-17, -34), QPointF(12, -35), 205, 300}});
}

// The whole pose table is rebuilt on each call. Every FromPoses call makes one, so composing a
// single avatar builds it once per item. The map keeps the actions in name order, and that order
// is the one FromPoses walks.
std::map<std::string, std::vector<BodyFrame>> Poses() {
  std::map<std::string, std::vector<BodyFrame>> poses;
  // A narrower stance than the weapon actions use, for the plain stand and walk.
  const QPointF standF(-3, -3), standB(4, -3);
  poses["stand1"] = {
      {Upright(0, 0, standF, standB, QPointF(-3, -17), QPointF(-6, -18), 155), 500},
      {Upright(1, 0, standF, standB, QPointF(-3, -16), QPointF(-6, -17), 153), 500},
      {Upright(0, 0, standF, standB, QPointF(-2, -17), QPointF(-6, -18), 157), 500},
  };
  // The feet swap between the first and third frames, (-10, 7) then (7, -9), with the passing
  // frames between. The front hand swings opposite to the front foot.
  poses["walk1"] = {
      {Upright(0, -1, QPointF(-10, -3), QPointF(7, -3), QPointF(3, -18), QPointF(-9, -19), 140), 180},
      {Upright(-1, -1, QPointF(-2, -4), QPointF(2, -5), QPointF(-1, -17), QPointF(-6, -18), 150), 180},
      {Upright(0, -1, QPointF(7, -3), QPointF(-9, -3), QPointF(-7, -18), QPointF(-2, -19), 160), 180},
      {Upright(-1, -1, QPointF(1, -5), QPointF(-2, -4), QPointF(-2, -17), QPointF(-5, -18), 150), 180},
  };
  // One frame with both feet lifted about 6 to 7 above the ground and the arms thrown out.
  poses["jump"] = {
      {Upright(-2, -1, QPointF(-6, -7), QPointF(5, -6), QPointF(-9, -27), QPointF(5, -24), 205), 200},
  };
  // bob 1 or 2 and lean -2 give a crouch, with the body tipped forward and both hands near the
  // chest.
  poses["alert"] = {
      {Upright(1, -2, QPointF(-8, -3), QPointF(7, -3), QPointF(-9, -20), QPointF(-4, -20), 195), 500},
      {Upright(2, -2, QPointF(-8, -3), QPointF(7, -3), QPointF(-9, -19), QPointF(-4, -19), 193), 500},
      {Upright(1, -2, QPointF(-8, -3), QPointF(7, -3), QPointF(-9, -20), QPointF(-4, -20), 197), 500},
  };
  // The plain one-handed overhead chop: the blade goes from -60 (up and back) to 200 (ahead and
  // up) to 150 (ahead and down).
  poses["swingO1"] = {
      {Upright(0, 1, QPointF(-6, -3), QPointF(6, -3), QPointF(9, -37), QPointF(-5, -20), -60), 300},
      {Upright(0, -2, QPointF(-7, -3), QPointF(6, -3), QPointF(-12, -28), QPointF(-2, -21), 200), 150},
      {Upright(1, -3, QPointF(-8, -3), QPointF(6, -3), QPointF(-11, -18), QPointF(-3, -19), 150), 350},
  };
  {
    // The upright pose gives the chest, shoulders, arms and feet, and the lines below move only
    // the lower body. With bob 3 the chest is (0, -26), while the pelvis drops to (1, -12).
    Pose sit = Upright(3, 0, QPointF(-9, -3), QPointF(-5, -3), QPointF(-6, -15), QPointF(-3, -16), 165);
    sit.pelvis = QPointF(1, -12);
    sit.hipF = sit.pelvis + QPointF(0, 1);
    sit.hipB = sit.pelvis + QPointF(-1, 0);
    // Knees are set directly rather than with Bend, so the thighs run forward horizontally to
    // about x -8 at the pelvis height.
    sit.kneeF = QPointF(-8, -12);
    sit.kneeB = QPointF(-5, -13);
    // Upright derived the navel from its own pelvis, so it has to be recomputed here. Without
    // this, every picture placed by "navel" would use the old hip height. The new pelvis (1, -12)
    // gives the navel (0, -16).
    sit.navel = RoundPoint(sit.pelvis + QPointF(-1, -4));
    poses["sit"] = {{sit, 100}};
  }
  // None of these names overlap the entries above. Any that did would be replaced, because map
  // assignment overwrites.
  AddWeaponPoses(poses);
  poses["prone"] = {{Lying(QPointF(-23, -3), 180), 100}};
  // The lying stab pushes the front hand from -25 to -31 with the blade nearly level.
  poses["proneStab"] = {{Lying(QPointF(-25, -5), 182), 300}, {Lying(QPointF(-31, -5), 180), 400}};
  // The hands and feet alternate between the two frames: the front hand goes from high at -38 to
  // low at -33 while the back hand does the opposite.
  poses["ladder"] = {
      {Climbing(QPointF(16, -38), QPointF(-21, -33), QPointF(3, -3), QPointF(-3, -8)), 250},
      {Climbing(QPointF(16, -33), QPointF(-21, -38), QPointF(3, -8), QPointF(-3, -3)), 250},
  };
  // Like ladder, but the hands are closer together above the head, as if gripping a single rope.
  poses["rope"] = {
      {Climbing(QPointF(4, -44), QPointF(-20, -33), QPointF(2, -4), QPointF(-2, -9)), 250},
      {Climbing(QPointF(3, -38), QPointF(-20, -36), QPointF(2, -9), QPointF(-2, -4)), 250},
  };
  return poses;
}

// ---------------------------------------------------------------------------------------------------
// Part pictures from a drawing.

struct Anchor {
  // The key written into Picture::map, such as "neck", "navel", "hand" or "brow".
  std::string name;
  // MakePart turns this point into an offset from the picture's origin.
  QPoint point;  // in the drawing space
};

// Draws with `draw` in a space whose zero sits at `zero` of a w x h canvas, crops, and sets the origin:
// the space zero when `originAtZero`, else the middle of the cropped picture.
Picture MakePart(int w, int h, QPoint zero, bool originAtZero, const std::string& z, const std::vector<Anchor>& anchors,
                 const std::function<void(QPainter&)>& draw) {
  // A blank canvas of the given size.
  QImage canvas = NewCanvas(w, h);
  {
    QPainter p(&canvas);
    Prepare(p);
    // After this translation, draw callbacks work in foot or brow coordinates and never see canvas
    // pixels.
    p.translate(zero);
    draw(p);
  }
  // The code treats the origin CropFinish returns as the pixel where the space zero landed after
  // cropping. Every anchor below is measured from that pixel.
  Picture picture = CropFinish(canvas, zero);
  const QPoint zeroInImage = picture.origin;
  // A centred origin suits parts that have no natural pivot. For example, a 20 x 30 crop gets the
  // origin (10, 15).
  if (!originAtZero) picture.origin = QPoint(picture.image.width() / 2, picture.image.height() / 2);
  // Each anchor is stored as an offset from the origin, so origin plus anchor is the anchor's
  // pixel in the image. For example, with the zero at (12, 40), the navel at (-1, -19) and the
  // origin (10, 15), the anchor is (1, 6).
  for (const Anchor& a : anchors) picture.map[a.name] = zeroInImage + a.point - picture.origin;
  picture.z = z;
  return picture;
}

// Of the callers here, only BodyPicture asks for the origin at the foot. PlaceAvatar treats the
// body's anchors as foot-space points, and this choice is what makes that true.
Picture BodySpacePart(const std::string& z, const std::vector<Anchor>& anchors, bool originAtFoot,
                      const std::function<void(QPainter&)>& draw) {
  return MakePart(kBodyCanvasW, kBodyCanvasH, kFootInCanvas, originAtFoot, z, anchors, draw);
}

// Head-side parts always get a centred origin. They are placed through their "neck" or "brow"
// anchors, never through the origin itself.
Picture HeadSpacePart(const std::string& z, const std::vector<Anchor>& anchors,
                      const std::function<void(QPainter&)>& draw) {
  return MakePart(kHeadCanvasW, kHeadCanvasH, kBrowInCanvas, false, z, anchors, draw);
}

// A zero vector becomes (0, -1), straight up. A pose whose chest and pelvis coincide therefore
// still gets an upright torso instead of a division by zero.
QPointF Unit(QPointF v) {
  const double len = std::hypot(v.x(), v.y());
  return len > 0 ? v / len : QPointF(0, -1);
}

// ---------------------------------------------------------------------------------------------------
// Body-space drawing.

void DrawTorso(QPainter& p, const Pose& pose, double grow, double extendDown, const QBrush& fill,
               const QColor& outline) {
  // u runs along the spine from pelvis to chest, and n is perpendicular to it. For an upright pose
  // u is about (0, -1) and n is (1, 0), so +n points to the back of the body.
  const QPointF u = Unit(pose.chest - pose.pelvis);
  const QPointF n(-u.y(), u.x());
  // The half-widths at the shoulders and hips. grow widens both, which is how the coat covers the
  // bare torso.
  const double top = 6.5 + grow, bottom = 5.5 + grow;
  // The outline reaches past the chest along the spine and past the pelvis by extendDown. The coat
  // passes 2.5 so that it hangs below the belt line.
  const QPointF c = pose.chest + u * (1.0 + grow * 0.5), b = pose.pelvis - u * (1.0 + extendDown);
  // Six outline points: two at the shoulders, two at the hips and one on each side midway, the -n
  // side slightly pulled in by the 0.95 and 0.98 factors.
  FillOutlined(p,
               SmoothClosed({c + n * top, c - n * top * 0.95, (c + b) / 2 - n * (top + bottom) / 2 * 0.98,
                             b - n * bottom, b + n * bottom, (c + b) / 2 + n * (top + bottom) / 2}),
               fill, outline, 1.3);
}

// The far shoe is darkened by 0.25 to read as behind. There are three shapes: an ellipse for
// lying, a symmetric rounded block from behind, and a side profile whose toe reaches 6.8 toward
// -x.
void DrawShoe(QPainter& p, QPointF foot, bool back, bool prone, const QColor& colour, bool far) {
  const QColor c = far ? Dark(colour, -0.25) : colour;
  QPainterPath shoe;
  if (prone) {
    shoe.addEllipse(foot + QPointF(2, -0.5), 3.2, 3.6);
  } else if (back) {
    shoe.addRoundedRect(QRectF(foot.x() - 3.2, foot.y() - 1, 6.4, 4.2), 2, 2);
  } else {
    shoe.moveTo(foot + QPointF(3.2, -1.5));
    shoe.cubicTo(foot + QPointF(3.4, 2.6), foot + QPointF(-1, 3.2), foot + QPointF(-6.2, 2.6));
    shoe.cubicTo(foot + QPointF(-6.8, 0.2), foot + QPointF(-3, -1.8), foot + QPointF(-1, -1.8));
    shoe.closeSubpath();
  }
  // The gradient runs vertically from 2 above the foot to 3 below, light on top and dark at the
  // sole.
  QLinearGradient g(0, foot.y() - 2, 0, foot.y() + 3);
  g.setColorAt(0, Light(c, 0.3));
  g.setColorAt(1, Dark(c, -0.2));
  FillOutlined(p, shoe, g, Dark(c, 0.1), 1.2);
}

// Later strokes paint over earlier ones, so the order is far arm, far hand, far leg, neck, torso,
// then the front leg. The front arm is left out here because it is its own "arm" picture, placed
// in a higher layer. The origin is the foot, and the neck and navel anchors are exact foot-space
// points.
Picture BodyPicture(const Pose& pose, const Look& look) {
  // Far limbs use a 35% blend toward the darker skin so they sit visually behind the near ones.
  const QColor skin = look.skin, skinDark = Dark(look.skin, -0.05), back = Mix(look.skin, skinDark, 0.35);
  return BodySpacePart("body", {{"neck", pose.neck}, {"navel", pose.navel}}, true, [&](QPainter& p) {
    Limb(p, {pose.shoulderB, pose.elbowB, pose.handB}, 4.0, back, skinDark);
    p.setPen(QPen(skinDark, 1.0));
    p.setBrush(back);
    p.drawEllipse(pose.handB, 2.5, 2.5);
    Limb(p, {pose.hipB, pose.kneeB, pose.footB}, 5.2, back, skinDark);
    // Neck stub reaching a little into the head so the two always join.
    const QPointF up = Unit(pose.chest - pose.pelvis);
    // The stub ends 2 past the neck along the spine. The head is placed by that neck point, so
    // this overlap keeps any rounding gap hidden.
    Limb(p, {pose.chest, QPointF(pose.neck) + up * 2.0}, 5.0, skin, skinDark);
    // A horizontal gradient across the chest, light at -x (the facing side) and dark at +x.
    QLinearGradient g(pose.chest + QPointF(-6, 0), pose.chest + QPointF(6, 0));
    g.setColorAt(0, Light(skin, 0.15));
    g.setColorAt(1, Dark(skin, -0.3));
    DrawTorso(p, pose, 0, 0, g, skinDark);
    Limb(p, {pose.hipF, pose.kneeF, pose.footF}, 5.2, skin, skinDark);
  });
}

// Anchors "hand" and "navel". PlaceAvatar reads "navel" last, so the navel places the arm. The
// "hand" anchor, measured from that placement, then gives the hand point where the weapon is
// attached.
Picture ArmPicture(const Pose& pose, const Look& look) {
  const QColor skinDark = Dark(look.skin, -0.05);
  return BodySpacePart("arm", {{"hand", RoundPoint(pose.handF)}, {"navel", pose.navel}}, false, [&](QPainter& p) {
    Limb(p, {pose.shoulderF, pose.elbowF, pose.handF}, 4.2, look.skin, skinDark);
    // The highlight is offset up and toward -x, matching the body's light side.
    QRadialGradient g(pose.handF + QPointF(-0.8, -0.8), 3.5);
    g.setColorAt(0, Light(look.skin, 0.2));
    g.setColorAt(1, look.skin);
    p.setPen(QPen(skinDark, 1.1));
    p.setBrush(g);
    p.drawEllipse(pose.handF, 2.8, 2.8);
  });
}

// The far hand over the weapon's grip, for the actions that hold it with both hands.
Picture FarHandPicture(const Pose& pose, const Look& look) {
  // It shares the "hand" layer name, which ZMapLayers puts above "weapon" and "arm", so this hand
  // covers the grip.
  const QColor skinDark = Dark(look.skin, -0.05);
  return BodySpacePart("hand", {{"navel", pose.navel}}, false, [&](QPainter& p) {
    QRadialGradient g(pose.handB + QPointF(-0.8, -0.8), 3.5);
    g.setColorAt(0, Light(look.skin, 0.15));
    g.setColorAt(1, Mix(look.skin, skinDark, 0.3));
    p.setPen(QPen(skinDark, 1.1));
    p.setBrush(g);
    p.drawEllipse(pose.handB, 2.6, 2.6);
  });
}

// The far sleeve stops at 80% of the upper arm so the bare forearm shows. The chest uses DrawTorso
// with grow 1.2 and extendDown 2.5 so it covers every edge of the skin torso drawn in the same
// pose.
Picture CoatChest(const Pose& pose, const Look& look) {
  const QColor coat = look.coat, outline = Dark(look.coat, 0.0);
  return BodySpacePart("mailChest", {{"navel", pose.navel}}, false, [&](QPainter& p) {
    // The far sleeve first: it is behind the shirt.
    const QPointF sleeveEndB = pose.shoulderB + (pose.elbowB - pose.shoulderB) * 0.8;
    Limb(p, {pose.shoulderB, sleeveEndB}, 6.0, Dark(coat, -0.25), outline);
    const QPointF u = Unit(pose.chest - pose.pelvis);
    const QPointF n(-u.y(), u.x());
    QLinearGradient g(pose.chest - n * 7, pose.chest + n * 7);
    g.setColorAt(0, Light(coat, 0.2));
    g.setColorAt(0.6, coat);
    g.setColorAt(1, Dark(coat, -0.2));
    DrawTorso(p, pose, 1.2, 2.5, g, outline);
    // Belt, collar and a fold line.
    const QPointF beltL = pose.pelvis + u * 2.2 - n * 6.4, beltR = pose.pelvis + u * 2.2 + n * 6.4;
    p.setPen(QPen(look.coatTrim, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(beltL, beltR);
    p.setPen(QPen(Dark(look.coatTrim, -0.1), 0.8));
    p.setBrush(Light(look.coatTrim, 0.3));
    p.drawRect(QRectF(pose.pelvis + u * 2.2 - n * 1.5 - QPointF(1.2, 1.2), QSizeF(2.6, 2.6)));
    // The V collar only makes sense from the front; from behind, a faint centre seam runs from the
    // chest to just above the pelvis instead.
    if (!pose.back) {
      QPainterPath collar;
      collar.moveTo(pose.chest + n * 3 + u * 1.5);
      collar.lineTo(pose.chest - u * 3.5);
      collar.lineTo(pose.chest - n * 3 + u * 1.5);
      p.setPen(QPen(look.coatTrim, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(collar);
    } else {
      p.setPen(QPen(WithAlpha(outline, 120), 1.0));
      p.drawLine(pose.chest - u * 1, pose.pelvis + u * 3);
    }
  });
}

// The front sleeve covers 85% of the upper arm. The cuff stroke crosses it 0.5 before the end,
// with a length of 6.4 to match the sleeve width of 6.2.
Picture CoatArm(const Pose& pose, const Look& look) {
  return BodySpacePart("mailArm", {{"navel", pose.navel}}, false, [&](QPainter& p) {
    const QPointF end = pose.shoulderF + (pose.elbowF - pose.shoulderF) * 0.85;
    Limb(p, {pose.shoulderF, end}, 6.2, look.coat, Dark(look.coat, 0.0));
    p.setPen(QPen(look.coatTrim, 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF d = Unit(end - pose.shoulderF), n(-d.y() * 3.2, d.x() * 3.2);
    p.drawLine(end - d * 0.5 + n, end - d * 0.5 - n);
  });
}

// The order is far leg, then hips, then front leg, the same order BodyPicture uses for skin. The
// front crease highlight follows the front thigh.
Picture PantsPicture(const Pose& pose, const Look& look) {
  const QColor pants = look.pants, outline = Dark(look.pants, 0.0);
  return BodySpacePart("pants", {{"navel", pose.navel}}, false, [&](QPainter& p) {
    // Each leg stops 1.6 short of the foot, toward the knee, so the shoe covers the hem. For
    // example, knee (-4, -9) and foot (-5, -3) give about (-4.74, -4.58).
    auto legEnd = [](QPointF knee, QPointF foot) { return foot + Unit(knee - foot) * 1.6; };
    Limb(p, {pose.hipB, pose.kneeB, legEnd(pose.kneeB, pose.footB)}, 6.4, Dark(pants, -0.25), outline);
    const QPointF u = Unit(pose.chest - pose.pelvis);
    const QPointF n(-u.y(), u.x());
    QPainterPath hips = SmoothClosed({pose.pelvis + u * 3.5 + n * 6.2, pose.pelvis + u * 3.5 - n * 6.2,
                                      pose.pelvis - u * 2.5 - n * 5.5, pose.pelvis - u * 2.5 + n * 5.5});
    QLinearGradient g(pose.pelvis - n * 6, pose.pelvis + n * 6);
    g.setColorAt(0, Light(pants, 0.15));
    g.setColorAt(1, Dark(pants, -0.2));
    FillOutlined(p, hips, g, outline, 1.2);
    Limb(p, {pose.hipF, pose.kneeF, legEnd(pose.kneeF, pose.footF)}, 6.4, pants, outline);
    p.setPen(QPen(Light(pants, 0.25), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pose.hipF + QPointF(-1.5, 1), pose.kneeF + QPointF(-1.5, 0));
  });
}

// The far shoe is drawn first so the near shoe overlaps it.
Picture ShoesPicture(const Pose& pose, const Look& look) {
  return BodySpacePart("shoes", {{"navel", pose.navel}}, false, [&](QPainter& p) {
    DrawShoe(p, pose.footB, pose.back, pose.prone, look.shoes, true);
    DrawShoe(p, pose.footF, pose.back, pose.prone, look.shoes, false);
  });
}

// Everything is laid out along d, the blade direction, and n, its perpendicular, from the front
// hand. At 180 degrees d is (-1, 0), so the tip is 31 ahead of the hand and the pommel 5.5 behind.
// At 155 degrees the tip is about (-28.1, 13.1) from the hand.
Picture WeaponPicture(const Pose& pose) {
  return BodySpacePart("weapon", {{"hand", RoundPoint(pose.handF)}}, false, [&](QPainter& p) {
    const double a = pose.sword * kPi / 180;
    const QPointF d(std::cos(a), std::sin(a)), n(-d.y(), d.x());
    const QPointF h = pose.handF;
    // Grip, pommel, guard, blade.
    Limb(p, {h - d * 4.5, h + d * 3}, 2.8, QColor(110, 64, 36), QColor(50, 30, 20));
    const QColor gold(236, 190, 70), goldDark(120, 80, 20);
    p.setPen(QPen(goldDark, 1.0));
    p.setBrush(gold);
    p.drawEllipse(h - d * 5.5, 2.2, 2.2);
    QPainterPath blade;
    // The blade narrows from a half-width of 2.6 at its base (4 along) to 2.2 at 26 along, then
    // comes to a point at 31.
    blade.moveTo(h + d * 4 + n * 2.6);
    blade.lineTo(h + d * 26 + n * 2.2);
    blade.lineTo(h + d * 31);
    blade.lineTo(h + d * 26 - n * 2.2);
    blade.lineTo(h + d * 4 - n * 2.6);
    blade.closeSubpath();
    QLinearGradient g(h + n * 2.6, h - n * 2.6);
    g.setColorAt(0, QColor(250, 252, 255));
    g.setColorAt(0.5, QColor(196, 210, 226));
    g.setColorAt(1, QColor(130, 146, 170));
    FillOutlined(p, blade, g, QColor(60, 70, 90), 1.1);
    p.setPen(QPen(QColor(150, 164, 186), 0.8));
    p.drawLine(h + d * 5, h + d * 26);
    // The guard is drawn after the blade so its 10-long bar covers the blade's base at 3.8 along.
    // The red gem sits at its centre.
    Limb(p, {h + d * 3.8 + n * 5, h + d * 3.8 - n * 5}, 2.6, gold, goldDark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 60));
    p.drawEllipse(h + d * 3.8, 1.3, 1.3);
  });
}

// ---------------------------------------------------------------------------------------------------
// Brow-space drawing.

QPainterPath HeadOutline() {
  // The head spans x -15 to 14.5 and y -12.5 to 16.5 in brow space, with the face at -x. The neck
  // joins near (3, 16) on the lower edge.
  return SmoothClosed({{1, -12.5}, {-11, -8}, {-15, 2}, {-12, 12}, {-4, 16.5}, {7, 14.5}, {14.5, 5}, {13, -7}});
}

// Anchors "neck" and "brow". PlaceAvatar places the head only through "neck", and the face, hair
// and cap then follow its "brow".
Picture HeadPicture(const Look& look, bool back) {
  const QColor outline = Dark(look.skin, -0.05);
  return HeadSpacePart("head", {{"neck", kHeadNeck}, {"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    // The highlight sits toward the face (-6) for the front view and centred for the back view.
    QRadialGradient g(QPointF(back ? 0 : -6, -3), 20);
    g.setColorAt(0, Light(look.skin, 0.25));
    g.setColorAt(0.7, look.skin);
    g.setColorAt(1, Dark(look.skin, -0.3));
    FillOutlined(p, HeadOutline(), g, outline, 1.4);
    // From behind, both ears show symmetrically at ±14.5. Returning from the callback skips the
    // single side ear.
    if (back) {
      for (int side : {-1, 1}) {
        p.setPen(QPen(outline, 1.1));
        p.setBrush(look.skin);
        p.drawEllipse(QPointF(side * 14.5, 5), 2.5, 3.5);
      }
      return;
    }
    // Ear.
    p.setPen(QPen(outline, 1.1));
    p.setBrush(look.skin);
    // The ear sits at +8, on the back half of the head, because the face is at -x.
    p.drawEllipse(QPointF(8, 6), 3, 3.8);
    p.setPen(QPen(WithAlpha(outline, 160), 0.9));
    // Qt arc angles are in sixteenths of a degree, so this draws the half from 90 to 270 degrees:
    // the inner fold on the face side of the ear.
    p.drawArc(QRectF(6.5, 4, 3, 4), 90 * 16, 180 * 16);
  });
}

// Face features for one expression frame.
void DrawEyeOpen(QPainter& p, QPointF c, const QColor& iris, double scale = 1.0, double open = 1.0) {
  // open scales only the height. For example, 0.45 turns a vertical radius of 3.5 into 1.575. The
  // highlight's height uses max(open, 0.5), so it never shrinks below half.
  const double rx = 2.3 * scale, ry = 3.5 * scale * open;
  QLinearGradient g(0, c.y() - ry, 0, c.y() + ry);
  g.setColorAt(0, Dark(iris, 0.1));
  g.setColorAt(1, Light(iris, 0.35));
  p.setPen(QPen(QColor(30, 20, 24), 0.9));
  p.setBrush(g);
  p.drawEllipse(c, rx, ry);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(c + QPointF(-0.7, -1.3 * open), 1.0 * scale, 1.1 * scale * std::max(open, 0.5));
}

// With y growing down, happy raises the control point 2.6 above the ends for an upward bow.
// Otherwise the curve sags 2.2 below them.
void DrawClosedEye(QPainter& p, QPointF c, bool happy) {
  p.setPen(QPen(QColor(40, 26, 26), 1.3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(c + QPointF(-2.6, happy ? 1 : -0.3));
  arc.quadTo(c + QPointF(0, happy ? -2.6 : 2.2), c + QPointF(2.6, happy ? 1 : -0.3));
  p.drawPath(arc);
}

// tilt moves the inner brow ends (at x -7 and -3) down by tilt and the outer ends up by 0.3 ×
// tilt. lift raises both. For example, tilt 1.8 gives an inner y of 2.4 and an outer y of about
// 0.76.
void DrawBrows(QPainter& p, double tilt /* + angry, - troubled */, double lift = 0) {
  p.setPen(QPen(QColor(70, 44, 30), 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(-11.5, 1.3 - lift - tilt * 0.3), QPointF(-7, 0.6 - lift + tilt));
  p.drawLine(QPointF(-3, 0.6 - lift + tilt), QPointF(1, 1.3 - lift - tilt * 0.3));
}

// The mouth is centred at (-6, 12) below the eyes. Any kind not listed, including the empty string
// the blink frames pass, gets the small neutral smile.
void DrawMouth(QPainter& p, const std::string& kind) {
  const QPointF m(-6, 12);
  p.setPen(QPen(QColor(110, 40, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  if (kind == "smile") {
    QPainterPath path;
    path.moveTo(m + QPointF(-2.5, -0.8));
    // The control point below the corners makes the curve sag into a smile. The frown below uses a
    // control point above the corners.
    path.quadTo(m + QPointF(0, 2.2), m + QPointF(2.5, -0.8));
    p.drawPath(path);
  } else if (kind == "open") {
    QPainterPath path;
    path.moveTo(m + QPointF(-2.8, -1));
    path.quadTo(m + QPointF(0, 4.5), m + QPointF(2.8, -1));
    // Closing the curve lets the red brush fill it as an open mouth.
    path.closeSubpath();
    p.setBrush(QColor(190, 70, 70));
    p.drawPath(path);
  } else if (kind == "o") {
    p.setBrush(QColor(170, 60, 60));
    p.drawEllipse(m, 1.4, 1.8);
  } else if (kind == "frown") {
    QPainterPath path;
    path.moveTo(m + QPointF(-2.5, 1));
    path.quadTo(m + QPointF(0, -1.5), m + QPointF(2.5, 1));
    p.drawPath(path);
  } else if (kind == "wavy") {
    QPainterPath path;
    path.moveTo(m + QPointF(-3, 0));
    path.quadTo(m + QPointF(-1.5, -1.5), m);
    path.quadTo(m + QPointF(1.5, 1.5), m + QPointF(3, 0));
    p.drawPath(path);
  } else {  // a small neutral smile
    QPainterPath path;
    path.moveTo(m + QPointF(-1.8, 0));
    path.quadTo(m + QPointF(0, 1.2), m + QPointF(1.8, 0));
    p.drawPath(path);
  }
}

// One cheek spot sits under each eye. alpha controls how strong the blush is, and the smile passes
// 110.
void DrawBlush(QPainter& p, int alpha = 70) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 120, 120, alpha));
  p.drawEllipse(QPointF(-12.5, 9.5), 2.4, 1.4);
  p.drawEllipse(QPointF(2.5, 9.5), 2.4, 1.4);
}

// Only the "brow" anchor is set, so the face lands wherever the head's brow lands. An unknown
// expression falls to the default branch. frame matters only for blink (0 open, 1 half closed, any
// other value closed), cry (the tear drops by 3 after frame 0) and stunned (the swirl turns).
Picture FacePicture(const Look& look, const std::string& expression, int frame) {
  return HeadSpacePart("face", {{"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    // The front eye is 9 toward the face and the far eye 0.5, both 6 below the brow.
    const QPointF eyeF(-9, 6), eyeB(-0.5, 6);
    if (expression == "blink") {
      if (frame == 0) {
        DrawEyeOpen(p, eyeF, look.eyes);
        DrawEyeOpen(p, eyeB, look.eyes);
      } else if (frame == 1) {
        DrawEyeOpen(p, eyeF + QPointF(0, 1.2), look.eyes, 1.0, 0.45);
        DrawEyeOpen(p, eyeB + QPointF(0, 1.2), look.eyes, 1.0, 0.45);
      } else {
        DrawClosedEye(p, eyeF + QPointF(0, 1.5), false);
        DrawClosedEye(p, eyeB + QPointF(0, 1.5), false);
      }
      DrawBrows(p, 0);
      DrawMouth(p, "");
      DrawBlush(p);
    } else if (expression == "hit") {
      p.setPen(QPen(QColor(40, 26, 26), 1.3, Qt::SolidLine, Qt::RoundCap));
      for (QPointF c : {eyeF, eyeB}) {
        // s mirrors the chevron, so the front eye points toward +x and the far eye toward -x,
        // giving the two eyes a ">" and "<" pair.
        const double s = c == eyeF ? 1 : -1;
        p.drawLine(c + QPointF(-2.5 * s, -2), c + QPointF(2.5 * s, 0));
        p.drawLine(c + QPointF(2.5 * s, 0), c + QPointF(-2.5 * s, 2));
      }
      DrawBrows(p, -1.2, 0.5);
      DrawMouth(p, "open");
    } else if (expression == "smile") {
      DrawClosedEye(p, eyeF, true);
      DrawClosedEye(p, eyeB, true);
      DrawBrows(p, 0, 0.6);
      DrawMouth(p, "open");
      DrawBlush(p, 110);
    } else if (expression == "troubled") {
      DrawEyeOpen(p, eyeF, look.eyes, 0.9);
      DrawEyeOpen(p, eyeB, look.eyes, 0.9);
      DrawBrows(p, -1.6, 0.4);
      DrawMouth(p, "wavy");
    } else if (expression == "cry") {
      DrawClosedEye(p, eyeF + QPointF(0, 1), false);
      DrawClosedEye(p, eyeB + QPointF(0, 1), false);
      DrawBrows(p, -1.4, 0.3);
      DrawMouth(p, "frown");
      p.setPen(QPen(QColor(90, 170, 240), 1.0));
      p.setBrush(QColor(170, 220, 255));
      // Any frame other than 0 moves the tear 3 lower.
      const double drop = frame == 0 ? 0 : 3;
      for (QPointF c : {eyeF, eyeB}) {
        QPainterPath tear;
        const QPointF t = c + QPointF(0.5, 4.5 + drop);
        tear.moveTo(t + QPointF(0, -2.5));
        tear.quadTo(t + QPointF(1.8, 0.5), t + QPointF(0, 1.5));
        tear.quadTo(t + QPointF(-1.8, 0.5), t + QPointF(0, -2.5));
        p.drawPath(tear);
      }
    } else if (expression == "angry") {
      DrawEyeOpen(p, eyeF + QPointF(0, 0.6), look.eyes, 1.0, 0.7);
      DrawEyeOpen(p, eyeB + QPointF(0, 0.6), look.eyes, 1.0, 0.7);
      DrawBrows(p, 1.8);
      DrawMouth(p, "frown");
    } else if (expression == "bewildered") {
      p.setPen(QPen(QColor(30, 20, 24), 1.0));
      p.setBrush(Qt::white);
      for (QPointF c : {eyeF, eyeB}) p.drawEllipse(c, 2.8, 3.6);
      p.setBrush(QColor(30, 20, 24));
      for (QPointF c : {eyeF, eyeB}) p.drawEllipse(c + QPointF(-0.5, 0.5), 1.0, 1.0);
      DrawBrows(p, 0, 1.2);
      DrawMouth(p, "o");
    } else if (expression == "stunned") {
      p.setPen(QPen(QColor(40, 26, 26), 1.0, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      for (QPointF c : {eyeF, eyeB}) {
        QPainterPath swirl;
        // 25 points spiral outward 0.55 radians apart, from radius 0.3 to 3.18, stretched 1.2
        // vertically. Each frame turns the start by 1.6 radians.
        for (int i = 0; i <= 24; ++i) {
          const double a = i * 0.55 + frame * 1.6, r = 0.3 + i * 0.12;
          const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r * 1.2);
          if (i == 0)
            swirl.moveTo(pt);
          else
            swirl.lineTo(pt);
        }
        p.drawPath(swirl);
      }
      DrawBrows(p, -0.8, 0.4);
      DrawMouth(p, "wavy");
    } else {  // default
      DrawEyeOpen(p, eyeF, look.eyes);
      DrawEyeOpen(p, eyeB, look.eyes);
      DrawBrows(p, 0);
      DrawMouth(p, "smile");
      DrawBlush(p);
    }
  });
}

// The vertical gradient from top to bottom is light, then the hair colour, then dark. Callers pass
// the y range of the shape.
void ShadeHair(QPainter& p, const QPainterPath& path, const Look& look, double top, double bottom) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, Light(look.hair, 0.2));
  g.setColorAt(0.5, look.hair);
  g.setColorAt(1, Dark(look.hair, -0.2));
  FillOutlined(p, path, g, Dark(look.hair, 0.0), 1.3);
}

// The rear version covers the whole head outline with strands that fan out from i × 4.5 at the top
// to i × 5.2 at the bottom. The front version covers the crown and back of the head and leaves the
// face open below about y -3.
Picture HairMain(const Look& look, bool back) {
  return HeadSpacePart("hair", {{"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    if (back) {
      QPainterPath path = SmoothClosed({{1, -17},
                                        {-12, -12},
                                        {-17, 0},
                                        {-14, 12},
                                        {-9, 17},
                                        {-3, 14},
                                        {2, 18},
                                        {7, 14},
                                        {12, 17},
                                        {16, 8},
                                        {17, -4},
                                        {12, -14}});
      ShadeHair(p, path, look, -17, 18);
      p.setPen(QPen(WithAlpha(Dark(look.hair, -0.1), 180), 1.0, Qt::SolidLine, Qt::RoundCap));
      for (int i = -2; i <= 2; ++i) p.drawLine(QPointF(i * 4.5, -8), QPointF(i * 5.2, 12));
      return;
    }
    QPainterPath path = SmoothClosed({{-15, -3},
                                      {-15, -11},
                                      {-8, -17},
                                      {2, -18.5},
                                      {11, -15.5},
                                      {17, -7},
                                      {19, 3},
                                      {17, 12},
                                      {12, 17},
                                      {9.5, 11},
                                      {7.5, 2},
                                      {3, -3.5},
                                      {-6, -5}});
    ShadeHair(p, path, look, -18, 16);
    // Spiky strands at the back.
    QPainterPath spikes;
    spikes.moveTo(16, -6);
    spikes.lineTo(23, -2);
    spikes.lineTo(17.5, 2);
    spikes.lineTo(22, 8);
    spikes.lineTo(16, 10);
    spikes.closeSubpath();
    // The spikes are clipped by the main shape, so only the part sticking out past x 16 is filled
    // and outlined and no second outline crosses the hair.
    ShadeHair(p, spikes.subtracted(path), look, -6, 10);
    p.setPen(QPen(WithAlpha(Light(look.hair, 0.55), 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // A 100-degree highlight arc across the crown, from 40 to 140 degrees.
    p.drawArc(QRectF(-7, -16, 18, 10), 40 * 16, 100 * 16);
  });
}

// The bangs are a separate picture because the "hairOverHead" layer sits above "face" and below
// "cap", so the fringe and its four tips cover the brows. The main "hair" picture lies under the
// face.
Picture HairOverHead(const Look& look) {
  return HeadSpacePart("hairOverHead", {{"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    QPainterPath bangs;
    bangs.moveTo(-16, -10);
    bangs.quadTo(-4, -15, 9, -9);
    bangs.lineTo(8.5, -3);
    bangs.quadTo(6.5, -1.5, 5.5, 0.5);  // tip
    bangs.quadTo(4, -2.5, 2, -3.5);
    bangs.quadTo(-0.5, -1.5, -1.5, 0);  // tip
    bangs.quadTo(-3.5, -3, -5, -3.5);
    bangs.quadTo(-7.5, -1.5, -8.5, 0.5);  // tip
    bangs.quadTo(-10, -2.5, -11.5, -3);
    bangs.quadTo(-14.5, 0, -15.5, 3.5);  // tip, over the cheek
    bangs.quadTo(-17.5, -3, -16, -10);
    bangs.closeSubpath();
    ShadeHair(p, bangs, look, -14, 2);
    p.setPen(QPen(WithAlpha(Dark(look.hair, -0.1), 170), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-1, -9), QPointF(-1.3, -2));
    p.drawLine(QPointF(-8, -9), QPointF(-8.3, -2));
  });
}

// The tail length is 34 when longHair is set and 22 otherwise. The "backHair" layer is the lowest
// of all, so the body covers where the tail meets it.
Picture BackHair(const Look& look) {
  return HeadSpacePart("backHair", {{"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    const double len = look.longHair ? 34 : 22;
    QPainterPath tail = SmoothClosed({{8, 4}, {16, 2}, {19, len * 0.5}, {16, len}, {12, len - 4}, {9, len * 0.6}});
    ShadeHair(p, tail, look, 2, len);
  });
}

// The crown, band, seam and button appear in both views. The brim, reaching forward to x -27, and
// the emblem appear only in the front view.
Picture CapPicture(const Look& look, bool back) {
  return HeadSpacePart("cap", {{"brow", QPoint(0, 0)}}, [&](QPainter& p) {
    const QColor cap = look.cap, outline = Dark(look.cap, 0.0);
    QPainterPath dome;
    dome.moveTo(-16.5, -3.5);
    dome.cubicTo(-17, -16, -4, -20, 2, -19.5);
    dome.cubicTo(10, -19, 18.5, -14, 17.5, -3.5);
    // The closing curve bows up to y -6.5, matching the band's lower edge below.
    dome.quadTo(0, -6.5, -16.5, -3.5);
    dome.closeSubpath();
    QRadialGradient g(QPointF(-5, -17), 24);
    g.setColorAt(0, Light(cap, 0.35));
    g.setColorAt(0.6, cap);
    g.setColorAt(1, Dark(cap, -0.2));
    FillOutlined(p, dome, g, outline, 1.4);
    // Band along the bottom of the crown.
    QPainterPath band;
    band.moveTo(-16.5, -3.5);
    band.quadTo(0, -6.5, 17.5, -3.5);
    band.lineTo(17.3, -7);
    band.quadTo(0, -10, -16.3, -7);
    band.closeSubpath();
    FillOutlined(p, band, Dark(cap, -0.25), outline, 1.0);
    p.setPen(QPen(WithAlpha(Dark(cap, -0.1), 200), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(1, -19), QPointF(0, -8.5));
    p.setPen(QPen(outline, 1.0));
    p.setBrush(Light(cap, 0.3));
    p.drawEllipse(QPointF(1.5, -19.5), 2, 1.4);
    if (!back) {
      QPainterPath brim;
      brim.moveTo(-9, -5.5);
      brim.quadTo(-20, -6.5, -27, -3.5);
      brim.quadTo(-20, -0.5, -8, -2.5);
      brim.closeSubpath();
      FillOutlined(p, brim, Dark(cap, -0.15), outline, 1.2);
      // A small emblem.
      p.setPen(QPen(Dark(look.coatTrim, 0.0), 0.8));
      p.setBrush(look.coatTrim);
      p.drawEllipse(QPointF(-7, -12), 2.4, 2.4);
    }
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

Look DefaultLook() { return Look{}; }

// Fields not set here keep Look's default values.
Look VillagerLook() {
  Look look;
  look.skin = QColor(250, 214, 178);
  look.hair = QColor(186, 186, 196);
  look.coat = QColor(74, 146, 86);
  look.coatTrim = QColor(236, 220, 170);
  look.pants = QColor(112, 86, 60);
  look.shoes = QColor(80, 56, 40);
  look.cap = QColor(150, 104, 60);
  look.eyes = QColor(60, 80, 50);
  look.longHair = true;
  return look;
}

// Action names with their frame counts. Each count equals the number of frames Poses() builds for
// that name.
std::vector<std::pair<std::string, int>> AvatarActions() {
  return {{"stand1", 3},  {"stand2", 3},    {"walk1", 4},   {"walk2", 4},   {"jump", 1},    {"alert", 3},
          {"prone", 1},   {"proneStab", 2}, {"ladder", 2},  {"rope", 2},    {"sit", 1},     {"fly", 2},
          {"heal", 3},    {"swingO1", 3},   {"swingO2", 3}, {"swingO3", 3}, {"swingOF", 4}, {"swingT1", 3},
          {"swingT2", 3}, {"swingT3", 3},   {"swingTF", 4}, {"swingP1", 3}, {"swingP2", 3}, {"swingPF", 4},
          {"stabO1", 2},  {"stabO2", 2},    {"stabOF", 3},  {"stabT1", 3},  {"stabT2", 3},  {"stabTF", 4},
          {"shoot1", 3},  {"shoot2", 5},    {"shootF", 3}};
}

// FaceItem builds 3 frames for "blink", 2 each for "cry" and "stunned", and 1 for the rest.
std::vector<std::string> FaceExpressions() {
  return {"blink", "default", "hit", "smile", "troubled", "cry", "angry", "bewildered", "stunned"};
}

// Earlier entries draw on top: PlaceAvatar sorts by descending index, so "backHair" is painted
// first and "weaponOverHand" last. A z name not in this list gets an index past the end and lies
// beneath everything.
std::vector<std::string> ZMapLayers() {
  return {"weaponOverHand", "hand", "mailArm",   "arm",   "weapon", "cap",  "hairOverHead", "face",
          "hair",           "head", "mailChest", "pants", "shoes",  "body", "backHair"};
}

namespace {
// Builds an item whose frames follow the body poses; `make` gives the pictures of one pose (or none).
ItemActions FromPoses(const std::function<std::map<std::string, Picture>(const std::string&, const Pose&)>& make,
                      bool withDelay, const std::string& only) {
  // For every action in Poses(), or only the named one when only is non-empty, make is called once
  // per frame. The first empty result stops that action. An action whose first frame yields
  // nothing is left out entirely, which is how back-facing actions end up with no weapon.
  ItemActions item;
  for (const auto& [action, frames] : Poses()) {
    if (!only.empty() && action != only) continue;
    Action out;
    for (const BodyFrame& frame : frames) {
      AvatarFrame f;
      f.parts = make(action, frame.pose);
      if (f.parts.empty()) break;
      // Only the body item passes withDelay, so only its frames carry timing.
      if (withDelay) f.delay = frame.delay;
      out.push_back(std::move(f));
    }
    if (!out.empty()) item[action] = std::move(out);
  }
  return item;
}
}  // namespace

namespace {
// Each frame gets a body picture and a front arm. twoHanded poses also get the far hand, stored as
// "lHand".
ItemActions BodyItemFor(const Look& look, const std::string& only) {
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        std::map<std::string, Picture> parts{{"body", BodyPicture(pose, look)}, {"arm", ArmPicture(pose, look)}};
        if (pose.twoHanded) parts["lHand"] = FarHandPicture(pose, look);
        return parts;
      },
      true, only);
}

ItemActions HeadItemFor(const Look& look, const std::string& only) {
  // The head does not depend on the pose, so both views are drawn once and copied into each frame.
  const Picture front = HeadPicture(look, false), back = HeadPicture(look, true);
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        return std::map<std::string, Picture>{{"head", pose.back ? back : front}};
      },
      false, only);
}

ItemActions HairItemFor(const Look& look, const std::string& only) {
  // All four hair pictures are drawn once. Back-facing poses get only the rear shape, without
  // bangs or tail.
  const Picture hair = HairMain(look, false), hairBack = HairMain(look, true);
  const Picture over = HairOverHead(look), tail = BackHair(look);
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        if (pose.back) return std::map<std::string, Picture>{{"hair", hairBack}};
        return std::map<std::string, Picture>{{"hair", hair}, {"hairOverHead", over}, {"backHair", tail}};
      },
      false, only);
}

ItemActions CoatItemFor(const Look& look, const std::string& only) {
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        return std::map<std::string, Picture>{{"mailChest", CoatChest(pose, look)}, {"mailArm", CoatArm(pose, look)}};
      },
      false, only);
}

ItemActions PantsItemFor(const Look& look, const std::string& only) {
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        return std::map<std::string, Picture>{{"pants", PantsPicture(pose, look)}};
      },
      false, only);
}

ItemActions ShoesItemFor(const Look& look, const std::string& only) {
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        return std::map<std::string, Picture>{{"shoes", ShoesPicture(pose, look)}};
      },
      false, only);
}

ItemActions CapItemFor(const Look& look, const std::string& only) {
  const Picture front = CapPicture(look, false), back = CapPicture(look, true);
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        return std::map<std::string, Picture>{{"cap", pose.back ? back : front}};
      },
      false, only);
}

ItemActions WeaponItemFor(const Look&, const std::string& only) {
  return FromPoses(
      [&](const std::string&, const Pose& pose) {
        // An empty map here makes FromPoses skip the whole action.
        if (pose.back) return std::map<std::string, Picture>{};
        return std::map<std::string, Picture>{{"weapon", WeaponPicture(pose)}};
      },
      false, only);
}

}  // namespace

// An empty only means every action.
ItemActions BodyItem(const Look& look) { return BodyItemFor(look, ""); }
ItemActions HeadItem(const Look& look) { return HeadItemFor(look, ""); }
ItemActions HairItem(const Look& look) { return HairItemFor(look, ""); }
ItemActions CoatItem(const Look& look) { return CoatItemFor(look, ""); }
ItemActions PantsItem(const Look& look) { return PantsItemFor(look, ""); }
ItemActions ShoesItem(const Look& look) { return ShoesItemFor(look, ""); }
ItemActions CapItem(const Look& look) { return CapItemFor(look, ""); }
ItemActions WeaponItem(const Look& look) { return WeaponItemFor(look, ""); }

// Each expression gets its frame count, and every frame gets a fresh face picture. Blink frames
// use delay 60 and the others 300; the delay is written both to the frame and to its face picture.
ItemActions FaceItem(const Look& look) {
  ItemActions item;
  for (const std::string& expression : FaceExpressions()) {
    const int frames = expression == "blink" ? 3 : expression == "cry" || expression == "stunned" ? 2 : 1;
    Action action;
    for (int f = 0; f < frames; ++f) {
      AvatarFrame frame;
      frame.delay = expression == "blink" ? 60 : 300;
      frame.parts["face"] = FacePicture(look, expression, f);
      frame.parts["face"].delay = frame.delay;
      action.push_back(std::move(frame));
    }
    item[expression] = std::move(action);
  }
  return item;
}


// ---------------------------------------------------------------------------------------------------
// Assembly.

std::vector<PlacedPart> PlaceAvatar(const std::vector<std::pair<std::string, const Picture*>>& parts) {
  // Places each picture by its anchors in foot space and sorts the results so that lower layers
  // come first.
  const std::vector<std::string> layers = ZMapLayers();
  // Maps a picture to its index in the layer list. Unknown layers go below all listed ones.
  auto layerOf = [&](const Picture& picture) {
    const auto it = std::find(layers.begin(), layers.end(), picture.z);
    return it == layers.end() ? int(layers.size()) : int(it - layers.begin());
  };
  // Returns a picture's anchor by name, or nothing when the picture is null or lacks the anchor.
  auto vec = [](const Picture* picture, const char* name) -> std::optional<QPoint> {
    if (!picture) return std::nullopt;
    const auto it = picture->map.find(name);
    if (it == picture->map.end()) return std::nullopt;
    return it->second;
  };
  // The body, arm and head are found by part name. If a name repeats, the last one wins.
  const Picture *body = nullptr, *arm = nullptr, *head = nullptr;
  for (const auto& [name, picture] : parts) {
    if (name == "body")
      body = picture;
    else if (name == "arm")
      arm = picture;
    else if (name == "head")
      head = picture;
  }
  // The shared anchor points, in foot space (the body's origin is the foot point).
  const QPoint bodyNeck = vec(body, "neck").value_or(QPoint());
  // The body's origin is the foot, so its anchors are foot-space points. For stand1 the navel is
  // (-1, -19).
  const QPoint bodyNavel = vec(body, "navel").value_or(QPoint());
  // Subtracting the arm's own navel offset gives where the arm's origin must land so that both
  // navels meet.
  const QPoint armOrigin = bodyNavel - vec(arm, "navel").value_or(QPoint());
  // With an arm, the hand point is the arm's hand anchor, measured from that origin, which is the
  // rounded front hand. Without an arm, it falls back to the body's "hand" anchor, and BodyPicture
  // never sets one, so the result is (0, 0).
  const QPoint handPoint = arm ? armOrigin + vec(arm, "hand").value_or(QPoint()) : vec(body, "hand").value_or(QPoint());
  // The head's neck anchor is pinned to the body's neck. The brow then works out to the body neck
  // minus (3, 16); a neck at (0, -31) puts the brow at (-3, -47).
  const QPoint headOrigin = bodyNeck - vec(head, "neck").value_or(QPoint());
  const QPoint browPoint = headOrigin + vec(head, "brow").value_or(QPoint());

  std::vector<PlacedPart> placed;
  for (const auto& [name, picture] : parts) {
    if (!picture) continue;
    // The anchors are checked in the order brow, hand, navel, and a later match overwrites an
    // earlier one. The arm has both "hand" and "navel", so its navel decides.
    QPoint at(0, 0);  // where this picture's origin lands; the anchor read last decides
    // The head also has a "brow" anchor, but it is placed from its neck instead, because the brow
    // point itself was derived from that placement.
    if (picture != head)
      if (auto brow = vec(picture, "brow")) at = browPoint - *brow;
    if (picture == head) at = headOrigin;
    if (auto hand = vec(picture, "hand")) at = handPoint - *hand;
    if (auto navel = vec(picture, "navel")) at = bodyNavel - *navel;
    // at is where the picture's origin lands, so subtracting the origin gives the top-left corner
    // in foot space.
    placed.push_back({name, picture, at - picture->origin, layerOf(*picture)});
  }
  // Higher indices, the lower layers, come first, so drawing in order paints the top layers last.
  // Ties keep the order in which the caller added the parts.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const PlacedPart& a, const PlacedPart& b) { return a.layer > b.layer; });
  return placed;
}

namespace {
// One item per wearable kind. ComposeAvatar fills these for a single action.
struct AvatarSet {
  ItemActions body, head, face, hair, coat, pants, shoes, cap, weapon;
};

// A missing or empty action gives null. An out-of-range frame falls back to frame 0 rather than
// failing.
const Picture* Find(const ItemActions& item, const std::string& action, int frame, const std::string& name) {
  const auto it = item.find(action);
  if (it == item.end() || it->second.empty()) return nullptr;
  const Action& frames = it->second;
  const AvatarFrame& f = frame >= 0 && frame < int(frames.size()) ? frames[frame] : frames[0];
  const auto part = f.parts.find(name);
  return part == f.parts.end() ? nullptr : &part->second;
}
}  // namespace

// Each item is built for the requested action only, with the face drawn for just one expression
// frame. The cap and weapon are built only when asked for. The parts are placed by anchors, their
// bounds in foot space are combined, and they are painted onto one canvas whose origin is the
// foot.
Picture ComposeAvatar(const Look& look, const std::string& action, int frame, const std::string& expression,
                      int faceFrame, bool weapon, bool cap) {
  const std::string& a = action;
  // Passing the action as only limits every FromPoses call to that action, though each still
  // rebuilds the full pose table.
  AvatarSet set{BodyItemFor(look, a),
                HeadItemFor(look, a),
                {},
                HairItemFor(look, a),
                CoatItemFor(look, a),
                PantsItemFor(look, a),
                ShoesItemFor(look, a),
                cap ? CapItemFor(look, a) : ItemActions{},
                weapon ? WeaponItemFor(look, a) : ItemActions{}};
  // Only the requested face frame is drawn, and it is stored as frame 0 of the expression. That is
  // why the lookup below uses frame 0 and not faceFrame.
  set.face[expression] = {AvatarFrame{0, {{"face", FacePicture(look, expression, faceFrame)}}}};
  std::vector<std::pair<std::string, const Picture*>> parts;
  auto add = [&](const ItemActions& item, const std::string& name) {
    if (const Picture* picture = Find(item, action, frame, name)) parts.emplace_back(name, picture);
  };
  // The add order only matters for parts that share a layer; the stable sort keeps their relative
  // order.
  add(set.weapon, "weapon");
  add(set.body, "body");
  add(set.body, "arm");
  add(set.body, "lHand");
  add(set.pants, "pants");
  add(set.shoes, "shoes");
  add(set.coat, "mailChest");
  add(set.coat, "mailArm");
  // Ladder and rope poses face away, so they get no face. The head, hair and cap switch to their
  // rear views through pose.back.
  if (action != "ladder" && action != "rope")
    if (const Picture* face = Find(set.face, expression, 0, "face")) parts.emplace_back("face", face);
  add(set.hair, "hair");
  add(set.hair, "hairOverHead");
  add(set.hair, "backHair");
  add(set.head, "head");
  add(set.cap, "cap");
  const std::vector<PlacedPart> placed = PlaceAvatar(parts);
  // The union of every placed rectangle in foot space. With no parts, it stays empty and the
  // canvas has zero size.
  QRect bounds;
  for (const PlacedPart& part : placed) bounds |= QRect(part.topLeft, part.picture->image.size());
  QImage canvas = NewCanvas(bounds.width(), bounds.height());
  {
    QPainter p(&canvas);
    // Shifting by the bounds' top-left moves the foot-space corner to pixel (0, 0).
    for (const PlacedPart& part : placed) p.drawImage(part.topLeft - bounds.topLeft(), part.picture->image);
  }
  // The foot point's position on the canvas is minus the top-left corner. For bounds starting at
  // (-20, -60), the foot is at (20, 60).
  return Finish(canvas, -bounds.topLeft());
}

}  // namespace sample_art
