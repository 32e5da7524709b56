// NPCs and mobs.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace sample_art {
using namespace detail;

// Builds the NPC's two actions from the stand1 body pose: stand with three frames and speak with
// two. Each frame is its own ComposeAvatar call, and indexing the map creates an action's Frames
// on its first push_back.
std::map<std::string, Frames> NpcActions(const Look& look) {
  std::map<std::string, Frames> actions;
  // Standing: breathing with a blink on the last frame.
  const char* faces[3] = {"blink", "blink", "blink"};
  const int faceFrames[3] = {0, 0, 2};
  for (int f = 0; f < 3; ++f) {
    Picture picture = ComposeAvatar(look, "stand1", f, faces[f], faceFrames[f], false, true);
    // The third frame is the blink and lasts 180 ms against 600 ms for each breathing frame, so
    // one stand loop takes 1380 ms.
    picture.delay = f == 2 ? 180 : 600;
    actions["stand"].push_back(picture);
  }
  for (int f = 0; f < 2; ++f) {
    // Speaking alternates a smile face on frame 0 with the default face on frame 1, 400 ms each.
    Picture picture = ComposeAvatar(look, "stand1", f, f == 0 ? "smile" : "default", 0, false, true);
    picture.delay = 400;
    actions["speak"].push_back(picture);
  }
  return actions;
}

namespace {
constexpr double kPi = std::numbers::pi;

// Per-frame parameters for the two drawers, with the resting pose as the defaults. DrawSnail reads
// stretch, bob, stalk, hurt and tilt. DrawBlob reads squash, bob and hurt. MobFrame applies fade
// to the whole drawing.
struct MobPose {
  double stretch = 0;  // body length change (move)
  double bob = 0;      // shell / body vertical offset
  double squash = 1;   // vertical scale of the body (blob), < 1 squashed
  double stalk = 0;    // eye stalk angle wobble (snail)
  bool hurt = false;   // hit: squeezed eyes
  double fade = 1;     // die: opacity
  double tilt = 0;     // shell tilt in degrees
};

// Draws a mob in ground space (origin on the ground point under the mob's middle), facing left.
void DrawSnail(QPainter& p, const MobPose& m, const QColor& shell) {
  const QColor skin(236, 204, 150), skinDark(150, 110, 70);
  // Foot and head.
  QPainterPath body;
  // The head edge sits left of the tail at x = 16, and stretch moves it further left: stretch 4
  // puts it at x = -24, lengthening the body in the facing direction.
  const double head = -20 - m.stretch;
  body.moveTo(16, 0);
  body.cubicTo(8, 1.5, head + 4, 1.5, head, -1);
  body.cubicTo(head - 3, -4, head - 2, -12, head + 4, -13);
  body.cubicTo(head + 9, -13, head + 11, -8, head + 12, -5);
  body.lineTo(16, -5);
  body.cubicTo(19, -4, 19, -1, 16, 0);
  body.closeSubpath();
  QLinearGradient g(0, -13, 0, 1);
  g.setColorAt(0, Light(skin, 0.2));
  g.setColorAt(1, Dark(skin, -0.2));
  FillOutlined(p, body, g, skinDark, 1.3);
  // Eye stalks with eyes.
  for (int i = 0; i < 2; ++i) {
    // The base angles are -112 and -90 degrees, which in y-down space point up-left and straight
    // up. Stalk turns the two stalks in opposite directions: stalk 6 gives -118 and -84, spreading
    // them apart.
    const double a = (-112 + i * 22 + m.stalk * (i ? 1 : -1)) * kPi / 180;
    // A hurt snail pulls both stalks in to length 5. Otherwise the front stalk is 10 long and the
    // rear one 9.
    const double len = m.hurt ? 5 : 10 - i;
    const QPointF root(head + 4 + i * 3, -12);
    const QPointF tip = root + QPointF(std::cos(a), std::sin(a)) * len;
    Limb(p, {root, tip}, 2.0, skin, skinDark);
    p.setPen(QPen(QColor(30, 20, 20), 1.0));
    p.setBrush(Qt::white);
    p.drawEllipse(tip, 2.4, 2.4);
    if (m.hurt) {
      p.drawLine(tip + QPointF(-1.4, -1.4), tip + QPointF(1.4, 1.4));
      p.drawLine(tip + QPointF(-1.4, 1.4), tip + QPointF(1.4, -1.4));
    } else {
      p.setBrush(QColor(30, 20, 20));
      p.drawEllipse(tip + QPointF(-0.6, 0.2), 1.2, 1.4);
    }
  }
  // Mouth.
  p.setPen(QPen(skinDark, 1.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree. The mouth runs 140 degrees counterclockwise from
  // the leftmost point, through the bottom.
  p.drawArc(QRectF(head - 1, -7, 4, 3), 180 * 16, 140 * 16);
  // Shell with a spiral.
  p.save();
  // The shell is drawn in its own frame centred at (5, -13). Bob lifts it and tilt turns it about
  // its own centre, leaving the foot in place, and restore keeps this transform from leaking out.
  p.translate(5, -13 + m.bob);
  p.rotate(m.tilt);
  QRadialGradient sg(QPointF(-4, -5), 16);
  sg.setColorAt(0, Light(shell, 0.4));
  sg.setColorAt(0.6, shell);
  sg.setColorAt(1, Dark(shell, -0.2));
  QPainterPath shellPath;
  shellPath.addEllipse(QPointF(0, 0), 12.5, 11.5);
  FillOutlined(p, shellPath, sg, Dark(shell, 0.0), 1.5);
  QPainterPath spiral;
  for (int i = 0; i <= 40; ++i) {
    // The spiral has 41 points over 1.6 turns. Its radius shrinks linearly from 10 at the rim to
    // 0.5 at the centre, and y is scaled by 0.95 to follow the slightly flatter shell ellipse.
    const double t = i / 40.0, a = t * 3.2 * kPi, r = 9.5 * (1 - t) + 0.5;
    const QPointF pt(std::cos(a) * r, std::sin(a) * r * 0.95);
    if (i == 0)
      spiral.moveTo(pt);
    else
      spiral.lineTo(pt);
  }
  p.setPen(QPen(Dark(shell, -0.05), 1.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(spiral);
  p.restore();
}

void DrawBlob(QPainter& p, const MobPose& m, const QColor& colour) {
  // Height scales with squash and width with its inverse square root, so a squashed blob spreads
  // sideways. Squash 0.78 gives h about 20.3 and w about 22.6, against 26 and 20 at rest.
  const double h = 26 * m.squash, w = 20 / std::sqrt(m.squash);
  QPainterPath body;
  body.moveTo(-w, 0);
  body.cubicTo(-w - 2, -h * 0.55, -w * 0.5, -h, 2, -h);
  body.cubicTo(w * 0.6, -h, w + 2, -h * 0.5, w, 0);
  body.quadTo(0, 2.5, -w, 0);
  body.closeSubpath();
  // The outline is built resting on the ground, then shifted by bob. The gradient, shine, eyes and
  // mouth add bob themselves to stay on the body.
  body.translate(0, m.bob);
  QRadialGradient g(QPointF(-w * 0.35, -h * 0.65 + m.bob), w * 1.6);
  g.setColorAt(0, Light(colour, 0.55));
  g.setColorAt(0.5, colour);
  g.setColorAt(1, Dark(colour, -0.15));
  FillOutlined(p, body, g, Dark(colour, 0.0), 1.5);
  // Shine and a drip.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 190));
  p.drawEllipse(QPointF(-w * 0.45, -h * 0.72 + m.bob), 3.2, 2.0);
  p.drawEllipse(QPointF(-w * 0.25, -h * 0.55 + m.bob), 1.2, 1.2);
  // Eyes (looking left) and mouth.
  const double ey = -h * 0.5 + m.bob;
  for (double ex : {-9.0, -1.0}) {
    if (m.hurt) {
      p.setPen(QPen(QColor(30, 20, 30), 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(ex - 2, ey - 2), QPointF(ex + 2, ey));
      p.drawLine(QPointF(ex + 2, ey), QPointF(ex - 2, ey + 2));
    } else {
      p.setPen(QPen(QColor(30, 20, 30), 0.9));
      p.setBrush(QColor(30, 20, 30));
      // Eye height follows squash but is capped at its rest size: squash 0.78 gives 2.8 × 0.88,
      // about 2.46.
      p.drawEllipse(QPointF(ex, ey), 1.9, 2.8 * std::min(1.0, m.squash + 0.1));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(ex - 0.6, ey - 1.1), 0.8, 0.9);
    }
  }
  p.setPen(QPen(QColor(40, 30, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(-7, ey + 3, 4, 3), 180 * 16, 180 * 16);
}

Picture MobFrame(MobKind kind, const MobPose& pose, const QColor& colour, double scale, int delay) {
  const int w = int(std::ceil(80 * scale)), h = int(std::ceil(60 * scale));
  // The origin is at the horizontal middle, 6 scaled pixels above the bottom, leaving room for
  // parts drawn below y = 0. Scale 1.5 gives a 120 by 90 canvas with the origin at (60, 81).
  const QPoint zero(w / 2, h - int(std::ceil(6 * scale)));
  QImage canvas = NewCanvas(w, h);
  {
    QPainter p(&canvas);
    Prepare(p);
    // Opacity is set before any drawing, so it fades the whole mob at once; the die frames rely on
    // this.
    p.setOpacity(pose.fade);
    p.translate(zero);
    p.scale(scale, scale);
    if (kind == MobKind::Snail)
      DrawSnail(p, pose, colour);
    else
      DrawBlob(p, pose, colour);
  }
  Picture picture = CropFinish(canvas, zero);
  // Body box and head point of the upright mob, whatever the frame shows.
  const double top = kind == MobKind::Snail ? -26 : -27;
  const double left = kind == MobKind::Snail ? -26 : -22, right = kind == MobKind::Snail ? 19 : 22;
  picture.vectors["lt"] = QPoint(int(std::lround(left * scale)), int(std::lround(top * scale)));
  picture.vectors["rb"] = QPoint(int(std::lround(right * scale)), 0);
  // A snail at scale 1 gets lt (-26, -26), rb (19, 0) and head (-4, -32).
  picture.vectors["head"] = QPoint(int(std::lround(-4 * scale)), int(std::lround((top - 6) * scale)));
  picture.delay = delay;
  return picture;
}
}  // namespace

std::map<std::string, Frames> MobActions(MobKind kind, QColor colour, double scale) {
  std::map<std::string, Frames> actions;
  const bool snail = kind == MobKind::Snail;
  // The pose is copied into each call, so later changes to a local pose leave frames already added
  // untouched.
  auto add = [&](const char* action, MobPose pose, int delay) {
    actions[action].push_back(MobFrame(kind, pose, colour, scale, delay));
  };
  MobPose pose;
  add("stand", pose, 600);
  // These changes build on the default pose for the second stand frame: the snail's stalks wobble
  // and the blob squashes slightly, and each kind ignores the other's field.
  pose.stalk = 6;
  pose.squash = 0.94;
  add("stand", pose, 600);
  const double stretch[4] = {0, 2, 4, 2};
  const double squash[4] = {1.0, 0.82, 1.12, 0.9};
  // At frame 2 the blob hops 5 pixels while stretched tall (squash 1.12), and the snail's shell
  // alone bobs by 1.
  const double bob[4] = {0, 0, snail ? -1.0 : -5.0, 0};
  for (int f = 0; f < 4; ++f) {
    MobPose move;
    move.stretch = snail ? stretch[f] : 0;
    move.squash = snail ? 1 : squash[f];
    move.bob = bob[f];
    // The snail's stalks swing between -4 and 8 on alternate frames while its body stretches 0, 2,
    // 4, 2.
    move.stalk = snail ? (f % 2 ? 8 : -4) : 0;
    add("move", move, 150);
  }
  MobPose hit;
  hit.hurt = true;
  hit.tilt = snail ? 14 : 0;
  hit.squash = snail ? 1 : 0.78;
  add("hit1", hit, 500);
  for (int f = 0; f < 3; ++f) {
    // Death frames start from the hit pose, so the hurt eyes stay. Fade runs 0.8, 0.55, 0.3, the
    // blob flattens to 0.7, 0.52, 0.34, and the snail's shell tilts 14, 34, 54 degrees.
    MobPose die = hit;
    die.fade = 0.8 - 0.25 * f;
    die.squash = snail ? 1 : 0.7 - 0.18 * f;
    die.tilt = snail ? 14 + 20 * f : 0;
    add("die1", die, 150);
  }
  return actions;
}

}  // namespace sample_art
