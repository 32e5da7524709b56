// Map objects: trees, bushes, a sign, houses, a lamp post, a flag, a lantern, water, ladders, ropes,
// portals and the mini map.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace sample_art {
using namespace detail;

namespace {
constexpr double kPi = std::numbers::pi;

// Two-stop linear gradients. Vertical blends a at the top to b at the bottom, and Horizontal below
// blends a at the left to b at the right; the other coordinate does not affect the colour.
QLinearGradient Vertical(double top, double bottom, const QColor& a, const QColor& b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}
QLinearGradient Horizontal(double left, double right, const QColor& a, const QColor& b) {
  QLinearGradient g(left, 0, right, 0);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// A leafy clump: overlapping round lobes with light from the upper left.
void Foliage(QPainter& p, Rng& rng, QPointF centre, double rx, double ry, const QColor& base, int lobes) {
  QPainterPath crown;
  crown.setFillRule(Qt::WindingFill);
  for (int i = 0; i < lobes; ++i) {
    // Lobe centres ring the clump at evenly spaced angles with up to 0.2 rad of jitter. Each
    // centre is pulled in by 0.8 of its radius, so a lobe reaches only 0.2 r past rx or ry.
    const double a = 2 * kPi * i / lobes + rng.Uniform(-0.2, 0.2);
    const double r = std::min(rx, ry) * rng.Uniform(0.42, 0.58);
    crown.addEllipse(centre + QPointF(std::cos(a) * (rx - r * 0.8), std::sin(a) * (ry - r * 0.8)), r, r);
  }
  // A core ellipse fills the hole the ring of lobes would leave.
  crown.addEllipse(centre, rx * 0.7, ry * 0.7);
  // simplified() merges the overlapping ellipses into one path with no inner edges, so the outline
  // follows only the crown's rim.
  crown = crown.simplified();
  QRadialGradient g(centre + QPointF(-rx * 0.4, -ry * 0.45), std::max(rx, ry) * 1.5);
  g.setColorAt(0, Light(base, 0.35));
  g.setColorAt(0.55, base);
  g.setColorAt(1, Dark(base, -0.15));
  FillOutlined(p, crown, g, Dark(base, 0.05), 1.6);
  // Leaf texture: small arcs and light dabs inside.
  p.save();
  p.setClipPath(crown);
  // Texture density follows area: the tree's main clump (58 by 44) gets 42 arcs, and a bush side
  // clump (22 by 16) gets 5.
  for (int i = 0; i < int(rx * ry / 60); ++i) {
    const QPointF c = centre + QPointF(rng.Uniform(-rx, rx), rng.Uniform(-ry, ry));
    const double s = rng.Uniform(3, 6);
    // A dab counts as lit when it lies up-left of the centre (dx + dy < 0), matching the
    // gradient's light from the upper left. The clip keeps dabs near the rim inside the crown.
    const bool lit = (c.x() - centre.x()) + (c.y() - centre.y()) < 0;
    p.setPen(QPen(lit ? WithAlpha(Light(base, 0.5), 150) : WithAlpha(Dark(base, -0.1), 120), 1.2, Qt::SolidLine,
                  Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - s, c.y() - s * 0.6, 2 * s, 1.2 * s), 200 * 16, 140 * 16);
  }
  p.restore();
}
}  // namespace

Picture Tree(int variant, std::uint64_t seed) {
  Rng rng(seed + 977 * std::uint64_t(variant));
  // Tall enough for the highest crown (the picture is cropped to what is drawn).
  const int w = 170, h = 240;
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  const double base = h - 6, cx = w / 2.0;
  // Height cycles with variant: 150, 170, 190. For 190, top is 234 - 190 = 44, and the central
  // clump (centred at top + 44, ry 44) reaches y = 0, the canvas top.
  const double height = 150 + 20 * (variant % 3);
  const QColor bark(120, 80, 48);
  // Roots and trunk.
  QPainterPath trunk;
  trunk.moveTo(cx - 16, base);
  trunk.cubicTo(cx - 8, base - 6, cx - 8, base - 30, cx - 7, base - height * 0.55);
  trunk.lineTo(cx + 6, base - height * 0.55);
  trunk.cubicTo(cx + 7, base - 30, cx + 8, base - 6, cx + 18, base);
  trunk.quadTo(cx, base + 4, cx - 16, base);
  FillOutlined(p, trunk, Horizontal(cx - 10, cx + 10, Light(bark, 0.2), Dark(bark, -0.1)), Dark(bark, 0.1), 1.6);
  p.setPen(QPen(Dark(bark, -0.05), 1.0, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 5; ++i) {
    const double y = base - rng.Uniform(12, height * 0.5);
    p.drawLine(QPointF(cx - rng.Uniform(1, 5), y), QPointF(cx + rng.Uniform(-2, 2), y - rng.Uniform(4, 9)));
  }
  // Two branches.
  Limb(p, {QPointF(cx - 2, base - height * 0.45), QPointF(cx - 26, base - height * 0.62)}, 5, bark, Dark(bark, 0.1));
  Limb(p, {QPointF(cx + 2, base - height * 0.5), QPointF(cx + 28, base - height * 0.66)}, 5, bark, Dark(bark, 0.1));
  // Crown: a few clumps, back ones darker.
  const QColor leaf = variant % 2 ? QColor(70, 156, 62) : QColor(88, 170, 58);
  const double top = base - height;
  // Clumps are painted back to front: the two darker side clumps first, then the main and lower
  // clumps over them.
  Foliage(p, rng, QPointF(cx - 34, top + 64), 38, 32, Dark(leaf, -0.2), 6);
  Foliage(p, rng, QPointF(cx + 36, top + 60), 38, 32, Dark(leaf, -0.2), 6);
  Foliage(p, rng, QPointF(cx, top + 44), 58, 44, leaf, 9);
  Foliage(p, rng, QPointF(cx - 10, top + 80), 44, 26, leaf, 7);
  // Only the tallest variant, variant % 3 == 2, gets fruit.
  if (variant % 3 == 2) {  // fruit
    for (int i = 0; i < 6; ++i) {
      const QPointF c(cx + rng.Uniform(-50, 50), top + rng.Uniform(30, 90));
      QRadialGradient g(c + QPointF(-1.5, -1.5), 5);
      g.setColorAt(0, QColor(255, 170, 150));
      g.setColorAt(1, QColor(200, 40, 40));
      p.setPen(QPen(QColor(110, 20, 20), 1.0));
      p.setBrush(g);
      p.drawEllipse(c, 4, 4);
    }
  }
  // Ending the painter finishes drawing before CropFinish reads the canvas. The anchor is the
  // trunk's foot at (85, 234).
  p.end();
  return CropFinish(canvas, QPoint(int(cx), int(base)));
}

Picture Bush(int variant, std::uint64_t seed) {
  Rng rng(seed + 131 * std::uint64_t(variant));
  QImage canvas = NewCanvas(90, 56);
  QPainter p(&canvas);
  Prepare(p);
  const QColor leaf = variant % 2 ? QColor(80, 160, 70) : QColor(98, 176, 64);
  // The bush uses the same layering as the tree crown: darker side clumps first, then the brighter
  // middle clump on top.
  Foliage(p, rng, QPointF(30, 34), 22, 16, Dark(leaf, -0.2), 5);
  Foliage(p, rng, QPointF(58, 33), 22, 17, Dark(leaf, -0.2), 5);
  Foliage(p, rng, QPointF(44, 30), 28, 20, leaf, 7);
  const QColor berry = variant % 2 ? QColor(240, 90, 120) : QColor(250, 230, 110);
  for (int i = 0; i < 5; ++i) {
    const QPointF c(rng.Uniform(24, 66), rng.Uniform(20, 42));
    p.setPen(QPen(Dark(berry, 0.0), 0.8));
    p.setBrush(berry);
    p.drawEllipse(c, 2.4, 2.4);
  }
  p.end();
  // The anchor (45, 50) is where the three clumps' ellipses end at the bottom: 34 + 16, 33 + 17
  // and 30 + 20 all give 50.
  return CropFinish(canvas, QPoint(45, 50));
}

Picture Signpost(std::uint64_t seed) {
  Rng rng(seed);
  QImage canvas = NewCanvas(70, 70);
  QPainter p(&canvas);
  Prepare(p);
  const QColor wood(176, 124, 70);
  QPainterPath post;
  post.addRoundedRect(QRectF(31, 18, 8, 48), 2, 2);
  // The post is filled before the board, so the board covers its top.
  FillOutlined(p, post, Horizontal(31, 39, Light(wood, 0.15), Dark(wood, -0.1)), Dark(wood, 0.1), 1.4);
  QPainterPath board;
  board.moveTo(8, 12);
  board.lineTo(52, 12);
  board.lineTo(62, 22);
  board.lineTo(52, 32);
  board.lineTo(8, 32);
  board.closeSubpath();
  FillOutlined(p, board, Vertical(12, 32, Light(wood, 0.25), wood), Dark(wood, 0.1), 1.6);
  p.setPen(QPen(Dark(wood, -0.05), 1.0));
  p.drawLine(QPointF(10, 22), QPointF(56, 22));
  // Painted marks standing in for lettering.
  p.setPen(QPen(QColor(90, 50, 30), 2.0, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    const double x = 14 + i * 9 + rng.Uniform(0, 2);
    p.drawLine(QPointF(x, 16), QPointF(x + 5, 16));
    p.drawLine(QPointF(x + 1, 27), QPointF(x + 4, 27));
  }
  p.setPen(QPen(QColor(70, 40, 20), 1.4));
  p.setBrush(QColor(200, 200, 190));
  p.drawEllipse(QPointF(35, 17), 1.5, 1.5);
  p.drawEllipse(QPointF(35, 28), 1.5, 1.5);
  // Grass tuft at the foot.
  p.setPen(QPen(QColor(70, 150, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
  // Seven blades fan out from the foot, the outer ones leaning further and shorter: i = 3 runs
  // from (41, 66) to (44, 57).
  for (int i = -3; i <= 3; ++i) p.drawLine(QPointF(35 + i * 2, 66), QPointF(35 + i * 3, 60 - std::abs(i)));
  p.end();
  return CropFinish(canvas, QPoint(35, 66));
}

Picture House(int variant, std::uint64_t seed) {
  Rng rng(seed + 59 * std::uint64_t(variant));
  const int w = 200, h = 180;
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  const double base = h - 4;
  const QColor wall = variant % 2 ? QColor(236, 222, 190) : QColor(244, 232, 214);
  const QColor roof = variant % 2 ? QColor(60, 110, 170) : QColor(190, 70, 52);
  const QColor timber(112, 74, 46);
  // The wall box spans x 26 to 174 and y 78 to the base at 176. The door, windows and stones are
  // placed relative to it.
  const QRectF body(26, 78, 148, base - 78);
  // Chimney behind the roof.
  QPainterPath chimney;
  chimney.addRect(130, 26, 16, 40);
  // The chimney is drawn before the roof, so only the part above the slope stays visible; the
  // slope crosses x 130 near y 40.
  FillOutlined(p, chimney, Horizontal(130, 146, QColor(190, 120, 100), QColor(140, 84, 70)), QColor(70, 40, 34), 1.4);
  // Walls with a timber frame.
  QPainterPath walls;
  walls.addRect(body);
  FillOutlined(p, walls, Vertical(body.top(), body.bottom(), wall, Dark(wall, -0.25)), QColor(80, 56, 40), 1.6);
  p.setPen(QPen(timber, 4));
  p.drawLine(QPointF(body.left() + 2, body.top() + 36), QPointF(body.right() - 2, body.top() + 36));
  for (double x : {body.left() + 3, body.center().x(), body.right() - 3})
    p.drawLine(QPointF(x, body.top()), QPointF(x, body.bottom()));
  // Stone footing.
  p.setPen(QPen(QColor(90, 84, 80), 1.0));
  for (int i = 0; i < 9; ++i) {
    // Nine stones at a 16.5-pixel pitch cover 148.5 pixels, just past the 148-pixel wall.
    const QRectF stone(body.left() + i * 16.5, base - 9, 16, 9);
    p.setBrush(Mix(QColor(150, 146, 140), QColor(186, 180, 170), rng.Uniform(0, 1)));
    p.drawRoundedRect(stone, 2, 2);
  }
  // Door.
  QPainterPath door;
  door.moveTo(body.center().x() + 10, base - 9);
  door.lineTo(body.center().x() + 10, base - 46);
  // The arc's rect spans y base-58 to base-34 and is centred on base-46, where the straight left
  // side stops. Starting at 180 degrees and sweeping -180, it runs clockwise over the top to the
  // right side at +38.
  door.arcTo(QRectF(body.center().x() + 10, base - 58, 28, 24), 180, -180);
  door.lineTo(body.center().x() + 38, base - 9);
  door.closeSubpath();
  FillOutlined(p, door,
               Horizontal(body.center().x() + 10, body.center().x() + 38, QColor(150, 92, 52), QColor(104, 60, 34)),
               QColor(60, 34, 22), 1.6);
  p.setPen(QPen(QColor(80, 46, 26), 1.0));
  p.drawLine(QPointF(body.center().x() + 24, base - 56), QPointF(body.center().x() + 24, base - 9));
  p.setBrush(QColor(240, 200, 80));
  p.drawEllipse(QPointF(body.center().x() + 33, base - 28), 1.8, 1.8);
  // Windows with warm light and crossbars.
  auto window = [&](QRectF r) {
    QPainterPath frame;
    frame.addRoundedRect(r, 3, 3);
    QRadialGradient glow(r.center(), r.width());
    glow.setColorAt(0, QColor(255, 246, 190));
    glow.setColorAt(1, QColor(240, 180, 90));
    FillOutlined(p, frame, glow, QColor(80, 50, 30), 2.2);
    p.setPen(QPen(QColor(112, 74, 46), 2));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    p.setPen(QPen(QColor(90, 130, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() - 2, r.bottom() + 2), QPointF(r.right() + 2, r.bottom() + 2));
  };
  window(QRectF(body.left() + 18, body.top() + 48, 28, 24));
  window(QRectF(body.left() + 14, body.top() + 8, 22, 20));
  window(QRectF(body.right() - 38, body.top() + 8, 22, 20));
  // Roof with rows of shingles.
  QPainterPath roofPath;
  // The eaves at y 84 overlap the wall top at 78. The curved underside dips to about 87 at the
  // middle, hiding the joint.
  roofPath.moveTo(8, 84);
  roofPath.lineTo(w / 2.0, 18);
  roofPath.lineTo(w - 8, 84);
  roofPath.quadTo(w / 2.0, 90, 8, 84);
  FillOutlined(p, roofPath, Vertical(18, 88, Light(roof, 0.2), Dark(roof, -0.15)), Dark(roof, 0.1), 2.0);
  p.save();
  p.setClipPath(roofPath);
  p.setPen(QPen(Dark(roof, -0.1), 1.2));
  for (int row = 0; row < 7; ++row) {
    const double y = 30 + row * 9;
    // Shingle rows run every 9 pixels from y 30, with odd rows shifted half a shingle (7) to
    // stagger them. The arcs span the whole width, and the clip trims them to the roof.
    for (double x = (row % 2) * 7; x < w; x += 14) p.drawArc(QRectF(x, y - 4, 14, 8), 180 * 16, 180 * 16);
  }
  p.restore();
  p.setPen(QPen(Light(roof, 0.4), 2, Qt::SolidLine, Qt::RoundCap));
  // A light stroke runs just inside the left slope as a highlight.
  p.drawLine(QPointF(w / 2.0 - 2, 22), QPointF(14, 80));
  p.end();
  return CropFinish(canvas, QPoint(w / 2, int(base)));
}

Picture LampPost(std::uint64_t /*seed*/) {
  QImage canvas = NewCanvas(50, 128);
  QPainter p(&canvas);
  Prepare(p);
  p.translate(0, 4);  // room above the lamp for its glow
  const QColor iron(58, 62, 74);
  // Glow first, behind everything.
  QRadialGradient glow(QPointF(25, 22), 24);
  glow.setColorAt(0, QColor(255, 236, 160, 170));
  glow.setColorAt(1, QColor(255, 220, 120, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(25, 22), 24, 24);
  QPainterPath pole;
  pole.addRoundedRect(QRectF(22, 34, 6, 80), 2, 2);
  FillOutlined(p, pole, Horizontal(22, 28, Light(iron, 0.3), iron), Dark(iron, 0.2), 1.2);
  QPainterPath foot;
  foot.moveTo(14, 120);
  foot.lineTo(18, 108);
  foot.lineTo(32, 108);
  foot.lineTo(36, 120);
  foot.closeSubpath();
  FillOutlined(p, foot, Vertical(108, 120, Light(iron, 0.25), iron), Dark(iron, 0.2), 1.2);
  QPainterPath lamp;
  lamp.moveTo(17, 14);
  lamp.lineTo(33, 14);
  lamp.lineTo(30, 34);
  lamp.lineTo(20, 34);
  lamp.closeSubpath();
  QRadialGradient light(QPointF(25, 24), 9);
  light.setColorAt(0, QColor(255, 255, 220));
  light.setColorAt(1, QColor(255, 196, 90));
  FillOutlined(p, lamp, light, Dark(iron, 0.2), 1.6);
  QPainterPath cap;
  cap.moveTo(13, 15);
  cap.lineTo(25, 5);
  cap.lineTo(37, 15);
  cap.closeSubpath();
  FillOutlined(p, cap, Vertical(5, 15, Light(iron, 0.3), iron), Dark(iron, 0.2), 1.4);
  p.end();
  // The anchor (25, 124) is the foot's bottom edge at 120 plus the 4-pixel shift above.
  return CropFinish(canvas, QPoint(25, 124));
}

Frames Flag(std::uint64_t /*seed*/) {
  const QColor cloth = QColor(220, 60, 60);
  Frames frames;
  for (int f = 0; f < 6; ++f) {
    QImage canvas = NewCanvas(80, 130);
    QPainter p(&canvas);
    Prepare(p);
    Limb(p, {QPointF(12, 126), QPointF(12, 10)}, 3.5, QColor(150, 110, 70), QColor(70, 46, 30));
    p.setPen(QPen(QColor(120, 90, 30), 1.2));
    p.setBrush(QColor(240, 200, 80));
    p.drawEllipse(QPointF(12, 8), 4, 4);
    // The cloth's edges follow a travelling wave whose amplitude grows away from the pole.
    const double phase = 2 * kPi * f / 6;
    // The amplitude 5t is zero at the pole (t = 0), which keeps the hoist edge straight, and 1.2
    // waves fit along the cloth. At the fly end the edge swings up to 5 pixels.
    auto wave = [&](double t) { return 5.0 * t * std::sin(2 * kPi * t * 1.2 - phase); };
    QPainterPath flag;
    const double len = 58, top = 12, height = 36;
    flag.moveTo(14, top);
    for (double t = 0; t <= 1.0001; t += 0.05) flag.lineTo(14 + len * t, top + wave(t));
    // The bottom edge runs back from the fly end to the pole, lifted by 3t and pulled in by 4t²,
    // so the loose corner is shorter than the hoist. At t = 1 it ends at x 68, y 45 plus the wave.
    for (double t = 1; t >= -0.0001; t -= 0.05) flag.lineTo(14 + len * t - 4 * t * t, top + height + wave(t) - 3 * t);
    flag.closeSubpath();
    QLinearGradient g(14, 0, 14 + len, 0);
    for (int s = 0; s <= 8; ++s) {
      const double t = s / 8.0;
      // Shading uses the cosine of the wave's own argument, the slope of the sine that shapes the
      // edges, so light and dark bands move with the folds.
      const double shade = std::cos(2 * kPi * t * 1.2 - phase);
      g.setColorAt(t, shade > 0 ? Light(cloth, 0.25 * shade) : Dark(cloth, -0.35 * shade - 0.35));
    }
    FillOutlined(p, flag, g, Dark(cloth, 0.05), 1.5);
    // An emblem: a white star-ish diamond moving with the cloth.
    const QPointF c(14 + len * 0.45, top + height / 2 + wave(0.45) - 1);
    QPainterPath emblem;
    emblem.moveTo(c + QPointF(0, -9));
    emblem.lineTo(c + QPointF(6, 0));
    emblem.lineTo(c + QPointF(0, 9));
    emblem.lineTo(c + QPointF(-6, 0));
    emblem.closeSubpath();
    FillOutlined(p, emblem, QColor(255, 240, 200), Dark(cloth, 0.05), 1.2);
    p.end();
    Picture picture = Finish(canvas, QPoint(12, 126));
    picture.delay = 120;
    frames.push_back(picture);
  }
  return frames;
}

Frames Lantern(std::uint64_t /*seed*/) {
  Frames frames;
  // The lantern swings left, centre, right, centre. The painter is moved to the hook at (30, 4)
  // before rotating, so each frame pivots about the hook, which is also the anchor.
  const double angles[4] = {-12, 0, 12, 0};
  for (double angle : angles) {
    QImage canvas = NewCanvas(60, 70);
    QPainter p(&canvas);
    Prepare(p);
    p.translate(30, 4);
    p.rotate(angle);
    QRadialGradient glow(QPointF(0, 40), 26);
    glow.setColorAt(0, QColor(255, 220, 130, 150));
    glow.setColorAt(1, QColor(255, 200, 100, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, 40), 26, 26);
    p.setPen(QPen(QColor(70, 60, 50), 1.6));
    p.drawLine(QPointF(0, 0), QPointF(0, 22));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 22), 3, 3);
    QPainterPath body;
    body.addRoundedRect(QRectF(-10, 25, 20, 28), 6, 6);
    QRadialGradient light(QPointF(-2, 36), 16);
    light.setColorAt(0, QColor(255, 250, 210));
    light.setColorAt(0.6, QColor(255, 170, 70));
    light.setColorAt(1, QColor(200, 70, 40));
    FillOutlined(p, body, light, QColor(90, 40, 26), 1.6);
    p.setPen(QPen(QColor(140, 60, 36), 1.0));
    for (int i = 1; i < 4; ++i) p.drawLine(QPointF(-9, 25 + 7 * i), QPointF(9, 25 + 7 * i));
    p.setPen(QPen(QColor(60, 40, 30), 1.2));
    p.setBrush(QColor(90, 60, 40));
    p.drawRoundedRect(QRectF(-8, 23, 16, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(-8, 52, 16, 4), 1.5, 1.5);
    p.setPen(QPen(QColor(220, 60, 40), 1.4));
    p.drawLine(QPointF(0, 56), QPointF(0, 63));
    p.end();
    Picture picture = Finish(canvas, QPoint(30, 4));
    picture.delay = 150;
    frames.push_back(picture);
  }
  return frames;
}

Frames Water(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  // A whole number of wave cycles across the width makes the crest match at x = 0 and x = w, so
  // tiles join. w = 200 gives 4 cycles of 50 pixels, and any width below 90 gets 1.
  const int cycles = std::max(1, w / 45);
  Frames frames;
  for (int f = 0; f < 4; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    // Four frames a quarter cycle apart loop back to frame 0.
    const double phase = 2 * kPi * f / 4;
    auto crest = [&](double x) { return 6 + 2.5 * std::sin(2 * kPi * cycles * x / w + phase); };
    QPainterPath water;
    water.moveTo(0, h);
    // The surface is sampled once per pixel column, and the crest stays between 3.5 and 8.5 pixels
    // from the top.
    for (int x = 0; x <= w; ++x) water.lineTo(x, crest(x));
    water.lineTo(w, h);
    water.closeSubpath();
    // Deeper down the water darkens, then fades into whatever holds it: its bottom shows no edge.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(120, 200, 240, 220));
    g.setColorAt(0.65, QColor(42, 106, 184, 232));
    g.setColorAt(1, QColor(30, 90, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(water);
    QPainterPath foam;
    foam.moveTo(0, crest(0));
    for (int x = 0; x <= w; ++x) foam.lineTo(x, crest(x));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 250, 255), 2.0));
    p.drawPath(foam);
    // Glints drifting with the phase; periodic across the width.
    p.setPen(QPen(QColor(220, 244, 255, 170), 1.4, Qt::SolidLine, Qt::RoundCap));
    // The generator is reseeded with the same value each frame, so every frame places the same
    // glints, only shifted.
    Rng glints(seed + 5);
    for (int i = 0; i < w / 20; ++i) {
      const double x0 = glints.Uniform(0, w), y = glints.Uniform(14, h - 4);
      // Each frame moves the glints a quarter wavelength, w / (4 × cycles), which is 12.5 pixels
      // for w = 200. fmod wraps them back into the width.
      const double x = std::fmod(x0 + f * w / (4.0 * cycles), double(w));
      // Drawing each glint at -w, 0 and +w lets a glint cut by the right edge continue at the
      // left, keeping the tile seamless.
      for (int shift : {-w, 0, w}) p.drawLine(QPointF(x + shift, y), QPointF(x + shift + 6, y));
    }
    p.end();
    Picture picture = Finish(canvas, QPoint(0, 0));
    picture.delay = 150;
    frames.push_back(picture);
  }
  return frames;
}

Picture Ladder(int height) {
  // Heights below 12 are raised to 12.
  height = std::max(height, 12);
  const int w = 28;
  QImage canvas = NewCanvas(w, height);
  QPainter p(&canvas);
  Prepare(p);
  const QColor wood(168, 112, 62);
  // Rungs sit every 12 pixels from y 8 while they stay more than 2 pixels above the bottom: height
  // 40 gives rungs at 8, 20 and 32.
  for (double y = 8; y < height - 2; y += 12) {
    QPainterPath rung;
    rung.addRoundedRect(QRectF(4, y - 2, w - 8, 4), 1.5, 1.5);
    FillOutlined(p, rung, Vertical(y - 2, y + 2, Light(wood, 0.2), Dark(wood, -0.15)), Dark(wood, 0.05), 1.0);
  }
  // Rails are painted after the rungs, so they cover the rung ends.
  for (double x : {4.0, double(w - 4)}) {
    QPainterPath rail;
    rail.addRoundedRect(QRectF(x - 3, 0.5, 6, height - 1), 2, 2);
    FillOutlined(p, rail, Horizontal(x - 3, x + 3, Light(wood, 0.25), Dark(wood, -0.1)), Dark(wood, 0.05), 1.2);
  }
  p.end();
  // The anchor is the top centre (14, 0), so the ladder hangs down from its origin.
  return Finish(canvas, QPoint(w / 2, 0));
}

Picture Rope(int height) {
  height = std::max(height, 12);
  const int w = 12;
  QImage canvas = NewCanvas(w, height);
  QPainter p(&canvas);
  Prepare(p);
  const QColor hemp(214, 178, 112);
  QPainterPath rope;
  rope.addRoundedRect(QRectF(3, 0, 6, height), 3, 3);
  FillOutlined(p, rope, Horizontal(3, 9, Light(hemp, 0.3), Dark(hemp, -0.2)), Dark(hemp, 0.05), 1.1);
  p.save();
  p.setClipPath(rope);
  p.setPen(QPen(Dark(hemp, -0.15), 1.1));
  // Twist lines start above the top and end below the bottom, so the clip leaves no bare gap at
  // either end.
  for (double y = -4; y < height + 4; y += 4) p.drawLine(QPointF(2, y), QPointF(10, y + 4));
  p.restore();
  // A knot sits every 40 pixels from y 30 while more than 6 pixels from the bottom: height 100
  // gives knots at 30 and 70.
  for (double y = 30; y < height - 6; y += 40) {
    QPainterPath knot;
    knot.addEllipse(QPointF(6, y), 5, 4);
    FillOutlined(p, knot, Vertical(y - 4, y + 4, Light(hemp, 0.25), Dark(hemp, -0.1)), Dark(hemp, 0.05), 1.1);
  }
  p.end();
  return Finish(canvas, QPoint(w / 2, 0));
}

Frames PortalFrames(std::uint64_t /*seed*/) {
  Frames frames;
  const int w = 84, h = 150;
  // The swirl is centred 56 pixels above the bottom, and the base glow and anchor sit at h - 6 =
  // 144.
  const QPointF centre(w / 2.0, h - 56);
  for (int f = 0; f < 4; ++f) {
    QImage canvas = NewCanvas(w, h);
    QPainter p(&canvas);
    Prepare(p);
    // Halo.
    QRadialGradient halo(centre, 46);
    halo.setColorAt(0, QColor(200, 250, 255, 200));
    halo.setColorAt(0.5, QColor(90, 190, 255, 110));
    halo.setColorAt(1, QColor(60, 120, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, 42, 60);
    // Spiral arms turning a quarter of their spacing every frame.
    p.save();
    p.translate(centre);
    // The uneven scale stretches the circular spirals into a tall oval inside the halo.
    p.scale(0.75, 1.15);
    for (int arm = 0; arm < 3; ++arm) {
      QPainterPath spiral;
      // The arms are 120 degrees apart and turn 30 degrees per frame, a quarter of that spacing.
      // After four frames the pattern matches frame 0 again.
      const double start = arm * 2 * kPi / 3 + f * (2 * kPi / 3) / 4;
      for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double a = start + t * 2.6 * kPi;
        const QPointF pt(std::cos(a) * (4 + 34 * t), std::sin(a) * (4 + 34 * t));
        if (i == 0)
          spiral.moveTo(pt);
        else
          spiral.lineTo(pt);
      }
      p.setBrush(Qt::NoBrush);
      // Each arm is stroked twice: a wide translucent pass as glow, then a thin bright line on
      // top.
      p.setPen(QPen(QColor(120, 220, 255, 150), 7, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(spiral);
      p.setPen(QPen(QColor(240, 255, 255, 230), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(spiral);
    }
    p.restore();
    QRadialGradient core(centre, 12);
    core.setColorAt(0, QColor(255, 255, 255, 255));
    core.setColorAt(1, QColor(160, 230, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(core);
    // The core is drawn after the arms, so their inner ends fade into it.
    p.drawEllipse(centre, 12, 16);
    // Sparkles rising.
    for (int i = 0; i < 6; ++i) {
      const double x = centre.x() + 30 * std::sin(i * 2.1 + 0.5);
      // Each sparkle keeps a fixed x and climbs 12 pixels per frame from 10 above the bottom. fmod
      // keeps it within a 120-pixel column.
      const double y = h - 10 - std::fmod(i * 23.0 + f * 12.0, 120.0);
      p.setBrush(QColor(230, 250, 255, 220));
      p.drawEllipse(QPointF(x, y), 1.8, 1.8);
    }
    // The glowing base on the ground.
    QRadialGradient base(QPointF(w / 2.0, h - 6), 34);
    base.setColorAt(0, QColor(220, 255, 255, 230));
    base.setColorAt(1, QColor(80, 170, 255, 0));
    p.setBrush(base);
    p.drawEllipse(QPointF(w / 2.0, h - 6), 34, 7);
    p.end();
    Picture picture = Finish(canvas, QPoint(w / 2, h - 6));
    picture.delay = 100;
    frames.push_back(picture);
  }
  return frames;
}

Picture MiniMap(QSize size, const std::vector<QLine>& ground, std::uint64_t seed) {
  // Each side is raised to at least 8 pixels.
  const int w = std::max(size.width(), 8), h = std::max(size.height(), 8);
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, QColor(96, 158, 230));
  sky.setColorAt(1, QColor(200, 232, 250));
  p.fillRect(canvas.rect(), sky);
  Rng rng(seed);
  const double ph = rng.Uniform(0, 2 * kPi);
  QPainterPath hills;
  hills.moveTo(0, h);
  // The hills are two sine waves across the width, around 55 percent of the height and 8 percent
  // up or down, with a phase drawn from the seeded generator.
  for (int x = 0; x <= w; ++x) hills.lineTo(x, h * (0.55 + 0.08 * std::sin(2 * kPi * 2 * x / w + ph)));
  hills.lineTo(w, h);
  hills.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(132, 188, 140));
  p.drawPath(hills);
  // Without ground lines, a flat strip over the bottom fifth takes their place, with a 2-pixel
  // grass edge on top.
  if (ground.empty()) {
    p.setBrush(QColor(150, 100, 60));
    p.drawRect(QRectF(0, h * 0.8, w, h * 0.2));
    p.setBrush(QColor(96, 176, 60));
    p.drawRect(QRectF(0, h * 0.8, w, 2));
  }
  // Ground lines are in canvas pixels. Each one becomes a dirt slab hanging 4 pixels under it,
  // with a grass stroke along the line itself.
  for (const QLine& line : ground) {
    // A platform: dirt hanging under the line, grass on top.
    QPainterPath slab;
    slab.moveTo(line.p1());
    slab.lineTo(line.p2());
    slab.lineTo(line.p2() + QPointF(0, 4));
    slab.lineTo(line.p1() + QPointF(0, 4));
    slab.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 100, 60));
    p.drawPath(slab);
    p.setPen(QPen(QColor(96, 176, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(line);
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(40, 50, 70), 1));
  // The half-pixel offset centres the 1-pixel border on the edge pixels instead of between two
  // pixels.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

}  // namespace sample_art
