// Pictures of the folder that the picture library does not draw: speech balloon slices, the sword's
// swing trail, a skill's hit burst and its icon.
#include "Builders.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace sample_game::detail {

using sample_art::Picture;
using namespace sample_art::detail;

// Builds nine-slice speech balloon pieces keyed by compass name ("nw" … "se", "n", "s", "w", "e",
// "c") plus a downward "arrow". Each corner is a rounded rectangle larger than its 9 x 9 canvas,
// placed so only one rounded corner falls inside the canvas.
std::map<std::string, Picture> BalloonSlices(QColor fill, QColor outline) {
  // Corners 9 x 9, edges and centre 10 wide, rows 13 high; the outline is 1.5 pixels.
  constexpr int kCorner = 9, kEdge = 10, kRow = 13;
  std::map<std::string, Picture> slices;
  const auto Corner = [&](const std::string& name, bool right, bool bottom) {
    QImage canvas = NewCanvas(kCorner, kCorner);
    QPainter p(&canvas);
    Prepare(p);
    // A quarter of a rounded rectangle whose corner lies in this slice.
    const QRectF whole(right ? -kCorner : 0.75, bottom ? -kCorner : 0.75, 2 * kCorner - 0.75, 2 * kCorner - 0.75);
    QPainterPath path;
    path.addRoundedRect(whole, 7, 7);
    p.setPen(QPen(outline, 1.5));
    p.setBrush(fill);
    p.drawPath(path);
    p.end();
    // The origin's y is kCorner for top pieces and 0 for bottom pieces, the same split the "n" and
    // "s" edges use below.
    slices[name] = Finish(canvas, QPoint(0, bottom ? 0 : kCorner));
  };
  Corner("nw", false, false);
  Corner("ne", true, false);
  Corner("sw", false, true);
  Corner("se", true, true);
  const auto Edge = [&](const std::string& name, int w, int h, QLineF line, QPoint origin) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    p.fillRect(canvas.rect(), fill);
    // Only the centre slice passes a null line, so it is filled with no outline.
    if (!line.isNull()) {
      p.setPen(QPen(outline, 1.5));
      p.drawLine(line);
    }
    p.end();
    slices[name] = Finish(canvas, origin);
  };
  // Each outline runs along the slice's outer side, 0.75 in from the edge, so it lines up with the
  // corners' strokes. "n" is at y 0.75, "s" at 9 - 0.75, and "w" and "e" likewise in x.
  Edge("n", kEdge, kCorner, QLineF(0, 0.75, kEdge, 0.75), QPoint(0, kCorner));
  Edge("s", kEdge, kCorner, QLineF(0, kCorner - 0.75, kEdge, kCorner - 0.75), QPoint(0, 0));
  Edge("w", kCorner, kRow, QLineF(0.75, 0, 0.75, kRow), QPoint(0, 0));
  Edge("e", kCorner, kRow, QLineF(kCorner - 0.75, 0, kCorner - 0.75, kRow), QPoint(0, 0));
  Edge("c", kEdge, kRow, QLineF(), QPoint(0, 0));
  // The arrow: a small tail pointing down, its top row hiding the bottom outline above it.
  QImage canvas = NewCanvas(12, 9);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath tail;
  // The path is left open, so the pen strokes only the two slanted sides, while the brush still
  // fills the triangle.
  tail.moveTo(0.5, 0);
  tail.lineTo(4, 8.2);
  tail.lineTo(11.5, 0);
  p.setPen(QPen(outline, 1.5));
  p.setBrush(fill);
  p.drawPath(tail);
  p.setPen(Qt::NoPen);
  // The strip covers x 1.5 to 10.5 at the top, leaving the stroke ends at x 0.5 and 11.5 visible.
  p.fillRect(QRectF(1.5, 0, 9, 1.2), fill);
  p.end();
  // The origin's y is kCorner - 2, two rows above the value the top pieces use, so the arrow's top
  // overlaps the balloon's bottom.
  slices["arrow"] = Finish(canvas, QPoint(0, kCorner - 2));
  return slices;
}

// Three 110 x 90 frames, each 90 ms. The arc widens from 70 to 115 to 160 degrees while alpha
// drops from 230 to 170 to 110.
sample_art::Frames SwordTrail() {
  // A crescent sweeping in front of the avatar (which faces left), fading frame by frame.
  sample_art::Frames frames;
  const int w = 110, h = 90;
  for (int f = 0; f < 3; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    const double sweep = 70 + 45 * f;
    QPainterPath crescent;
    const QRectF outer(6, 4, 100, 84), inner(22, 14, 84, 66);
    // Qt measures arc angles counter-clockwise from three o'clock. The outer arc starts at 100
    // degrees, near the top, and sweeps toward the left. The inner arc returns over the same
    // angles to close the crescent.
    crescent.arcMoveTo(outer, 100);
    crescent.arcTo(outer, 100, sweep);
    crescent.arcTo(inner, 100 + sweep, -sweep);
    crescent.closeSubpath();
    QLinearGradient g(0, 0, 0, h);
    const int alpha = 230 - 60 * f;
    g.setColorAt(0, QColor(255, 255, 255, alpha));
    g.setColorAt(0.5, QColor(190, 230, 255, alpha));
    // The bottom stop is a third as opaque, for example 110 / 3 = 36 in the last frame.
    g.setColorAt(1, QColor(120, 180, 255, alpha / 3));
    p.setPen(QPen(QColor(90, 150, 230, alpha / 2), 1.0));
    p.setBrush(g);
    p.drawPath(crescent);
    p.end();
    Picture pic = Finish(canvas, QPoint(w - 20, h - 12));
    pic.delay = 90;
    frames.push_back(std::move(pic));
  }
  return frames;
}

// Three centred frames, each 80 ms, growing 40, 54, 68 pixels square. Each is a glowing
// eight-pointed star that turns 0.2 radians per frame and fades.
sample_art::Frames HitSpark() {
  sample_art::Frames frames;
  for (int f = 0; f < 3; ++f) {
    const int size = 40 + 14 * f;
    QImage canvas = NewCanvas(size, size);
    QPainter p(&canvas);
    Prepare(p);
    const QPointF c(size / 2.0, size / 2.0);
    QRadialGradient glow(c, size / 2.0);
    glow.setColorAt(0, QColor(255, 250, 210, 230 - 60 * f));
    glow.setColorAt(0.45, QColor(255, 200, 80, 150 - 40 * f));
    glow.setColorAt(1, QColor(255, 140, 40, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
      // Steps of pi/8 give 16 vertices 22.5 degrees apart. Even vertices are tips at half the
      // size, touching the canvas edge where the glow reaches alpha 0. Odd vertices are notches at
      // a fifth of the size.
      const double a = i * 3.14159265358979 / 8 + f * 0.2;
      const double r = (i % 2 == 0 ? 0.5 : 0.2) * size;
      const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
      if (i == 0)
        star.moveTo(q);
      else
        star.lineTo(q);
    }
    star.closeSubpath();
    p.drawPath(star);
    p.end();
    Picture pic = Finish(canvas, QPoint(size / 2, size / 2));
    pic.delay = 80;
    frames.push_back(std::move(pic));
  }
  return frames;
}

// The default icon uses the gold-to-rust gradient.
Picture SkillIcon() { return SkillIcon(QColor(250, 200, 90), QColor(200, 90, 40)); }

// A 32 x 32 rounded tile with a diagonal gradient, crossed by a blade from (8, 25) to (24, 7) with
// a short hilt at its lower end. The origin handed to Finish is the bottom-left corner.
Picture SkillIcon(QColor from, QColor to) {
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient back(0, 0, 32, 32);
  back.setColorAt(0, from);
  back.setColorAt(1, to);
  FillOutlined(
      p,
      [] {
        QPainterPath r;
        r.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
        return r;
      }(),
      back, QColor(90, 40, 20), 1.5);
  // A sword slash across the icon.
  Limb(p, {QPointF(8, 25), QPointF(24, 7)}, 3.0, QColor(235, 240, 250), QColor(60, 60, 80));
  Limb(p, {QPointF(6, 21), QPointF(11, 26)}, 2.5, QColor(150, 100, 50), QColor(60, 40, 20));
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

// Four 64 x 28 frames, each 60 ms, with the origin at the head's centre (12, 14).
sample_art::Frames SkillBall() {
  // A bolt flying left (the engine mirrors it for the right), with a fading tail.
  sample_art::Frames frames;
  const int w = 64, h = 28;
  for (int f = 0; f < 4; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    QLinearGradient tail(8, 0, w - 4, 0);
    tail.setColorAt(0, QColor(255, 255, 255, 230));
    tail.setColorAt(0.3, QColor(140, 220, 255, 170));
    tail.setColorAt(1, QColor(60, 140, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(tail);
    // Even frames bend the body one way and odd frames the other. The head's radius alternates
    // between 10 and 11, so frames 0 and 2 match, as do frames 1 and 3.
    const double wobble = (f % 2 == 0 ? 1.5 : -1.5);
    QPainterPath body;
    body.moveTo(6, h / 2.0);
    body.cubicTo(18, 4 + wobble, 40, 8, w - 2, h / 2.0 + wobble);
    body.cubicTo(40, h - 8, 18, h - 4 - wobble, 6, h / 2.0);
    p.drawPath(body);
    QRadialGradient head(QPointF(12, h / 2.0), 10);
    head.setColorAt(0, QColor(255, 255, 255));
    head.setColorAt(0.6, QColor(170, 230, 255, 220));
    head.setColorAt(1, QColor(90, 160, 255, 0));
    p.setBrush(head);
    p.drawEllipse(QPointF(12, h / 2.0), 10 + f % 2, 10 + f % 2);
    p.end();
    Picture pic = Finish(canvas, QPoint(12, h / 2));
    pic.delay = 60;
    frames.push_back(std::move(pic));
  }
  return frames;
}

sample_art::Frames SkillBurst(QColor colour) {
  sample_art::Frames frames;
  const int size = 150;
  for (int f = 0; f < 4; ++f) {
    QImage canvas = NewCanvas(size, size);
    QPainter p(&canvas);
    Prepare(p);
    // The centre sits 10 below the canvas middle, at (75, 85). The origin at (75, 115) lies 30
    // below that.
    const QPointF c(size / 2.0, size / 2.0 + 10);
    const double r = 24 + 15 * f;
    const int alpha = 220 - 45 * f;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(WithAlpha(Light(colour, 0.5), alpha), 5 - f));
    p.drawEllipse(c, r, r * 0.45);
    p.setPen(QPen(WithAlpha(colour, alpha), 2));
    for (int i = 0; i < 10; ++i) {
      const double a = i * 3.14159265358979 / 5 + f * 0.15;
      // Ten rays, 36 degrees apart and turning 0.15 radians per frame, run from 0.6 r to r. They
      // are raised 30 to 40 pixels, and their outer ends rise 8 more per frame.
      p.drawLine(QPointF(c.x() + r * 0.6 * std::cos(a), c.y() - 30 + r * 0.3 * std::sin(a)),
                 QPointF(c.x() + r * std::cos(a), c.y() - 40 - 8 * f + r * 0.45 * std::sin(a)));
    }
    p.end();
    Picture pic = Finish(canvas, QPoint(size / 2, size / 2 + 40));
    pic.delay = 90;
    frames.push_back(std::move(pic));
  }
  return frames;
}

// Three 60 x 70 frames, each 100 ms, of three flame tongues rooted at y 66. The variant picks the
// colours (variant % 3) and shifts the flicker pattern.
sample_art::Frames GroundFlame(int variant) {
  sample_art::Frames frames;
  const int w = 60, h = 70;
  const QColor cores[] = {QColor(255, 240, 150), QColor(255, 210, 120), QColor(255, 250, 210)};
  const QColor edges[] = {QColor(240, 90, 20), QColor(220, 50, 40), QColor(250, 140, 30)};
  for (int f = 0; f < 3; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    for (int tongue = 0; tongue < 3; ++tongue) {
      // Tongues sit near x 14, 30 and 46, nudged by -2.5, 0 or +2.5. With variant 0 in frame 0,
      // tongue 0 is at x 11.5 with top 10, and tongue 1 is at x 30 with top 17.
      const double x = 14 + 16 * tongue + ((f + tongue + variant) % 3 - 1) * 2.5;
      const double top = 10 + ((tongue * 7 + f * 11 + variant * 5) % 18);
      QPainterPath flame;
      flame.moveTo(x - 10, h - 4);
      flame.cubicTo(x - 12, h - 26, x - 3, top + 14, x, top);
      flame.cubicTo(x + 4, top + 14, x + 12, h - 26, x + 10, h - 4);
      flame.closeSubpath();
      QLinearGradient g(0, top, 0, h);
      g.setColorAt(0, WithAlpha(edges[variant % 3], 60));
      g.setColorAt(0.4, WithAlpha(edges[variant % 3], 220));
      g.setColorAt(1, WithAlpha(cores[variant % 3], 240));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawPath(flame);
    }
    p.end();
    Picture pic = Finish(canvas, QPoint(w / 2, h - 4));
    pic.delay = 100;
    frames.push_back(std::move(pic));
  }
  return frames;
}

// Reuses the damage digits with the red and green channels swapped in each pixel. For example,
// (200, 80, 40) becomes (80, 200, 40); blue and alpha are kept.
sample_art::Frames SkinDigits(sample_art::DigitColour colour, int variant) {
  sample_art::Frames digits = sample_art::DamageDigits(colour, variant);
  for (Picture& digit : digits)
    for (int y = 0; y < digit.image.height(); ++y)
      for (int x = 0; x < digit.image.width(); ++x) {
        const QColor c = digit.image.pixelColor(x, y);
        digit.image.setPixelColor(x, y, QColor(c.green(), c.red(), c.blue(), c.alpha()));
      }
  return digits;
}

}  // namespace sample_game::detail
