// The grass and dirt tile set. Every piece paints its dirt from one 90 x 60 texture anchored at the
// piece's origin, and every surface band uses functions periodic in 90 pixels, so pieces placed on the
// 90 x 60 grid join without seams.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace sample_art {
using namespace detail;

namespace {
constexpr double kPi = std::numbers::pi;
// This is the grid step: BlockTiles places every piece at a multiple of kCellW from xl and a
// multiple of kCellH from surfaceY.
constexpr int kCellW = 90;
constexpr int kCellH = 60;
constexpr int kBlades = 12;  // rows of grass blades above the surface line

const QColor kDirt(156, 100, 60);
const QColor kGrass(92, 176, 58);
const QColor kGrassLight(160, 218, 92);
const QColor kGrassDark(46, 112, 40);
const QColor kRim(70, 44, 30);

// Thickness of the grass band below the surface at tile column u (periodic in 90).
double BandDepth(double u) {
  // Ranges from 5 to 11 pixels, and three and seven whole sine cycles per 90 columns give the
  // period. Example: u = 0 gives 8 + 1.2·sin(1.0) ≈ 9.0, the same as u = 90.
  return 8.0 + 1.8 * std::sin(2 * kPi * u * 3 / kCellW) + 1.2 * std::sin(2 * kPi * u * 7 / kCellW + 1.0);
}
// Horizontal wobble of a vertical edge at tile row v (periodic in 60).
double EdgeWobble(double v) {
  // Stays within ±2.2 pixels, with two and five cycles per 60 rows. SideRegion and DrawSideRim
  // call it with the same v0, so the dirt fill and its rim follow one curve.
  return 1.4 * std::sin(2 * kPi * v * 2 / kCellH) + 0.8 * std::sin(2 * kPi * v * 5 / kCellH + 0.7);
}

// Builds the one shared dirt texture: a grainy per-pixel base, then translucent clods and shaded
// pebbles.
QImage DirtTexture(std::uint64_t seed) {
  QImage tex(kCellW, kCellH, QImage::Format_ARGB32_Premultiplied);
  // Grainy base colour; the hash is on the pixel's own cell position so the texture repeats exactly.
  for (int y = 0; y < kCellH; ++y) {
    auto* row = reinterpret_cast<QRgb*>(tex.scanLine(y));
    for (int x = 0; x < kCellW; ++x) {
      // The +1 keeps pixel (0,0) from passing the seed through with a zero product.
      std::uint64_t z = std::uint64_t(y * kCellW + x + 1) * 0x9E3779B97F4A7C15ULL ^ seed;
      z = (z ^ (z >> 29)) * 0xBF58476D1CE4E5B9ULL;
      // The noise n lies in -8..8 and is added to each channel, halved for blue.
      const int n = int((z >> 40) % 17) - 8;
      // Adds a diagonal stripe of ±6 with two cycles across the cell and one down it, so it also
      // repeats at the edges. int() truncates toward zero, and green takes 70% of the stripe.
      const double band = 6 * std::sin(2 * kPi * (x * 2.0 / kCellW + y * 1.0 / kCellH));
      row[x] = qRgb(std::clamp(kDirt.red() + n + int(band), 0, 255),
                    std::clamp(kDirt.green() + n + int(band * 0.7), 0, 255), std::clamp(kDirt.blue() + n / 2, 0, 255));
    }
  }
  QPainter p(&tex);
  Prepare(p);
  Rng rng(seed);
  // Calls draw at all nine offsets of one cell width and height, so a shape near an edge also
  // paints its copy from the neighbouring cell. Every shape is far smaller than a cell, so one
  // ring of neighbours covers each overlap.
  auto wrapped = [&](auto draw) {
    for (int dy : {-kCellH, 0, kCellH})
      for (int dx : {-kCellW, 0, kCellW}) draw(QPointF(dx, dy));
  };
  // The centre and radii are drawn once per clod and reused for all nine copies.
  for (int i = 0; i < 5; ++i) {  // darker clods
    const QPointF c(rng.Uniform(0, kCellW), rng.Uniform(0, kCellH));
    const double rx = rng.Uniform(6, 12), ry = rng.Uniform(3, 6);
    wrapped([&](QPointF d) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(110, 66, 38, 70));
      p.drawEllipse(c + d, rx, ry);
    });
  }
  for (int i = 0; i < 6; ++i) {  // pebbles
    const QPointF c(rng.Uniform(0, kCellW), rng.Uniform(0, kCellH));
    const double rx = rng.Uniform(1.6, 3.4), ry = rx * rng.Uniform(0.6, 0.85);
    wrapped([&](QPointF d) {
      // The highlight sits up and to the left of the pebble centre, so every copy has the same
      // lighting.
      QRadialGradient g(c + d + QPointF(-rx * 0.4, -ry * 0.5), rx * 1.4);
      g.setColorAt(0, QColor(222, 196, 160));
      g.setColorAt(1, QColor(150, 120, 96));
      p.setPen(QPen(QColor(96, 60, 36), 0.8));
      p.setBrush(g);
      p.drawEllipse(c + d, rx, ry);
    });
  }
  p.end();
  return tex;
}

// Passed to every piece builder: the texture that all dirt fills tile from, and the seed that the
// builders offset for their decorations.
struct TileKit {
  QImage dirt;
  std::uint64_t seed;
};

// Fills `region` with dirt whose texture starts at `origin`.
void FillDirt(QPainter& p, const TileKit& kit, const QPainterPath& region, QPointF origin) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrushOrigin(origin);
  p.setBrush(QBrush(kit.dirt));
  p.setRenderHint(QPainter::Antialiasing, false);
  p.drawPath(region);
  p.restore();
}

// The grass surface along surface(x) for canvas columns [x0, x1]; `u0` is the tile column of canvas
// column 0 (so band shapes line up with neighbours). `decor` adds flowers away from the edges.
void DrawGrass(QPainter& p, const std::function<double(double)>& surface, double x0, double x1, double u0,
               std::uint64_t decorSeed, bool decor) {
  // The outline runs along the top from x0 to x1 half a pixel above the surface, then back along
  // the bottom at BandDepth below it. The 0.01 slack includes x1 itself when x1 - x0 is whole.
  QPainterPath band;
  band.moveTo(x0, surface(x0));
  for (double x = x0; x <= x1 + 0.01; x += 1) band.lineTo(x, surface(x) - 0.5);
  // BandDepth is read at the tile column x + u0, so the band profile matches the neighbouring
  // pieces.
  for (double x = x1; x >= x0 - 0.01; x -= 1) band.lineTo(x, surface(x) + BandDepth(x + u0));
  band.closeSubpath();
  // Shadow on the dirt just under the band.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 34, 20, 70));
  // The same outline shifted 3 pixels down is painted first, so only its lower 3 pixels show below
  // the band.
  p.drawPath(band.translated(0, 3));
  // The gradient spans 11 pixels from just above the surface at the middle column, and it stays
  // fixed in canvas y along the whole band.
  QLinearGradient g(0, surface((x0 + x1) / 2) - 1, 0, surface((x0 + x1) / 2) + 10);
  g.setColorAt(0, kGrassLight);
  g.setColorAt(0.45, kGrass);
  g.setColorAt(1, kGrassDark);
  p.setBrush(g);
  p.drawPath(band);
  // A dark lip along the bottom of the band.
  QPainterPath lip;
  lip.moveTo(x0, surface(x0) + BandDepth(x0 + u0));
  for (double x = x0; x <= x1 + 0.01; x += 1) lip.lineTo(x, surface(x) + BandDepth(x + u0));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kGrassDark.darker(130), 1.3));
  p.drawPath(lip);
  // Blades: placed every 5 tile columns with a height from the column, so they repeat every 90.
  p.setPen(Qt::NoPen);
  // k walks the 5-column blade grid in tile columns, one step past each end, so blades that jitter
  // (up to 1.5) carries into range are kept. Example: x0 = 0, x1 = 90, u0 = 0 runs k from -1 to
  // 19.
  for (int k = int(std::floor((x0 + u0) / 5)) - 1; k <= int(std::ceil((x1 + u0) / 5)) + 1; ++k) {
    // key is k modulo 18, made non-negative for negative k. Since 18 × 5 = 90, columns 90 apart
    // get the same jitter, height, lean and colour. Example: k = -1 and k = 17 both give key 17.
    const int key = ((k % 18) + 18) % 18;
    const double jitter = std::sin(key * 12.9898) * 1.5;
    const double x = k * 5 - u0 + jitter;
    if (x < x0 - 1 || x > x1 + 1) continue;
    // Heights range from 3.5 to 6.5 pixels. Every third key is painted mid green and the rest
    // light green.
    const double height = 3.5 + 3.0 * (0.5 + 0.5 * std::sin(key * 78.233));
    const double lean = 1.5 * std::sin(key * 3.7);
    // The clamp keeps surface reads inside [x0, x1] for blades in the one-pixel margin.
    const double y = surface(std::clamp(x, x0, x1)) + 1.5;
    QPainterPath blade;
    blade.moveTo(x - 1.8, y);
    blade.quadTo(x + lean * 0.3, y - height * 0.6, x + lean, y - height);
    blade.quadTo(x + 0.6, y - height * 0.5, x + 1.8, y);
    blade.closeSubpath();
    p.setBrush(key % 3 == 0 ? kGrass : kGrassLight);
    p.drawPath(blade);
  }
  if (decor) {
    Rng rng(decorSeed);
    const int flowers = rng.Range(1, 3);
    for (int i = 0; i < flowers; ++i) {
      // Flowers stay 14 pixels clear of both ends, which needs x1 - x0 above 28. TopCorner passes
      // decor as false.
      const double x = rng.Uniform(x0 + 14, x1 - 14);
      const double y = surface(x) - rng.Uniform(3, 6);
      const QColor petal = i % 2 ? QColor(255, 236, 120) : QColor(255, 150, 190);
      p.setPen(QPen(kGrassDark, 1.0));
      p.drawLine(QPointF(x, y), QPointF(x, surface(x) + 2));
      p.setPen(QPen(Dark(petal, -0.1), 0.7));
      p.setBrush(petal);
      for (int a = 0; a < 5; ++a)
        p.drawEllipse(QPointF(x + 2 * std::cos(a * 2 * kPi / 5), y + 2 * std::sin(a * 2 * kPi / 5)), 1.5, 1.5);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(250, 180, 40));
      p.drawEllipse(QPointF(x, y), 1.1, 1.1);
    }
  }
  p.restore();
}

// A dark rim with short hanging roots along bottom(x) for x in [x0, x1]; dirt lies above.
void DrawUnderside(QPainter& p, const std::function<double(double)>& bottom, double x0, double x1, double u0,
                   std::uint64_t seed) {
  p.save();
  QPainterPath rim;
  // The rim fills from 4 pixels above bottom(x) down to a ±1.5 wave with four cycles per 90 tile
  // columns. Offsetting by u0 aligns the wave across pieces, and the outline below follows the
  // same wave.
  rim.moveTo(x0, bottom(x0) - 4);
  for (double x = x0; x <= x1 + 0.01; x += 1) rim.lineTo(x, bottom(x) - 4);
  for (double x = x1; x >= x0 - 0.01; x -= 1)
    rim.lineTo(x, bottom(x) + 1.5 * std::sin(2 * kPi * (x + u0) * 4 / kCellW));
  rim.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(96, 60, 38));
  p.drawPath(rim);
  QPainterPath edge;
  edge.moveTo(x0, bottom(x0));
  for (double x = x0; x <= x1 + 0.01; x += 1)
    edge.lineTo(x, bottom(x) + 1.5 * std::sin(2 * kPi * (x + u0) * 4 / kCellW));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kRim, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(edge);
  Rng rng(seed);
  p.setPen(QPen(QColor(110, 74, 44), 1.1, Qt::SolidLine, Qt::RoundCap));
  // Three roots hang from columns kept 10 pixels from each end. Each is 4 to 9 pixels long and
  // starts one pixel inside the dirt.
  for (int i = 0; i < 3; ++i) {
    const double x = rng.Uniform(x0 + 10, x1 - 10);
    const double y = bottom(x);
    const double len = rng.Uniform(4, 9);
    QPainterPath root;
    root.moveTo(x, y - 1);
    root.cubicTo(x + 2, y + len * 0.4, x - 2, y + len * 0.7, x + 1, y + len);
    p.drawPath(root);
  }
  p.restore();
}

// A vertical dirt edge at canvas column edgeX(v); `left` puts the dirt to the right of it.
QPainterPath SideRegion(double edgeX, double top, double bottom, bool left, double width, double v0) {
  // Outlines the dirt between the wobbly edge and the canvas side: the side at width when left is
  // set, otherwise the side at 0. The wobble's sign flips with left, so the two sides mirror each
  // other. v0 is the canvas row of tile row 0; TopCorner passes kBlades because its canvas starts
  // kBlades rows above the grid point.
  QPainterPath region;
  region.moveTo(left ? width : 0, top);
  for (double y = top; y <= bottom + 0.01; y += 1) region.lineTo(edgeX + (left ? 1 : -1) * EdgeWobble(y - v0), y);
  region.lineTo(left ? width : 0, bottom);
  region.closeSubpath();
  return region;
}

void DrawSideRim(QPainter& p, double edgeX, double top, double bottom, bool left, double v0) {
  QPainterPath line;
  line.moveTo(edgeX + (left ? 1 : -1) * EdgeWobble(top - v0), top);
  for (double y = top; y <= bottom + 0.01; y += 1) line.lineTo(edgeX + (left ? 1 : -1) * EdgeWobble(y - v0), y);
  // Inner shade, then the outline.
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(90, 56, 34, 120), 6));
  // The wide translucent stroke is shifted 3 pixels toward the dirt, so the shade lies inside the
  // outline.
  p.drawPath(line.translated(left ? 3 : -3, 0));
  p.setPen(QPen(kRim, 1.8));
  p.drawPath(line);
  p.restore();
}

Picture Tile(QImage canvas, QPoint origin, int z) {
  Picture picture = Finish(canvas, origin);
  // The z values used run from 0 for Basic, 1 for DirtCell and 2 for SideEdge, through 3 for
  // TopEdge and SlopeTop, to 4 for BottomCorner and 5 for TopCorner.
  picture.zOrder = z;
  return picture;
}

Picture Basic(const TileKit& kit, int no) {
  QImage canvas = NewCanvas(kCellW, kCellH);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath all;
  all.addRect(0, 0, kCellW, kCellH);
  FillDirt(p, kit, all, QPointF(0, 0));
  // Interior decorations that keep clear of the edges.
  Rng rng(kit.seed + 101 * std::uint64_t(no));
  if (no == 1) {
    // The centre stays within 25..65 by 18..42, and the outline points reach at most 9 pixels
    // sideways and 6 up or down. They therefore stay at least 12 pixels from every cell edge.
    const QPointF c(rng.Uniform(25, 65), rng.Uniform(18, 42));
    QRadialGradient g(c + QPointF(-3, -3), 10);
    g.setColorAt(0, QColor(190, 182, 170));
    g.setColorAt(1, QColor(118, 108, 100));
    p.setPen(QPen(QColor(80, 56, 40), 1.2));
    p.setBrush(g);
    p.drawPath(SmoothClosed(
        {c + QPointF(-9, 1), c + QPointF(-4, -6), c + QPointF(6, -5), c + QPointF(9, 2), c + QPointF(2, 6)}));
  } else if (no == 2) {
    p.setPen(QPen(QColor(112, 72, 42), 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath root;
    root.moveTo(20, 14);
    root.cubicTo(36, 22, 44, 16, 58, 30);
    root.cubicTo(62, 34, 66, 36, 70, 44);
    p.drawPath(root);
    p.drawLine(QPointF(44, 21), QPointF(48, 12));
  }
  p.end();
  return Tile(canvas, QPoint(0, 0), 0);
}

Picture TopEdge(const TileKit& kit, int no) {
  // Has 34 rows: kBlades rows for blades above the surface line and 22 rows of grass and dirt
  // below it. The piece origin (0, kBlades) is the left end of the surface line.
  const int h = kBlades + 22;
  QImage canvas = NewCanvas(kCellW, h);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath dirt;
  dirt.addRect(0, kBlades, kCellW, h - kBlades);
  FillDirt(p, kit, dirt, QPointF(0, kBlades));
  DrawGrass(
      p, [](double) { return double(kBlades); }, 0, kCellW, 0, kit.seed + 7 * std::uint64_t(no), no > 0);
  p.end();
  return Tile(canvas, QPoint(0, kBlades), 3);
}

// A full-width cell of dirt from the top edge down to Bottom, with the underside drawn along it.
Picture DirtCell(const TileKit& kit, int height, const std::function<double(double)>& bottom, std::uint64_t seed) {
  QImage canvas = NewCanvas(kCellW, height);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath dirt;
  dirt.moveTo(0, 0);
  dirt.lineTo(kCellW, 0);
  // The bottom is traced from right to left so that the path closes back at (0, 0).
  for (double x = kCellW; x >= 0; x -= 1) dirt.lineTo(x, bottom(x));
  dirt.closeSubpath();
  FillDirt(p, kit, dirt, QPointF(0, 0));
  DrawUnderside(p, bottom, 0, kCellW, 0, seed);
  p.end();
  return Tile(canvas, QPoint(0, 0), 1);
}

Picture BottomEdge(const TileKit& kit, int no) {
  // The bottom sits 14 ± 2 rows down with two cycles per 90, so both ends match. BlockTiles places
  // these pieces below the last row.
  auto bottom = [](double x) { return 14.0 + 2.0 * std::sin(2 * kPi * x * 2 / kCellW); };
  return DirtCell(kit, 24, bottom, kit.seed + 13 * std::uint64_t(no));
}

Picture SideEdge(const TileKit& kit, bool left, int no) {
  const int w = 24;
  QImage canvas = NewCanvas(w, kCellH);
  QPainter p(&canvas);
  Prepare(p);
  // The edge sits 5 pixels outside the grid line at canvas x 12 (at x 7 on the left piece and x 17
  // on the right), and the dirt reaches 12 pixels into the cell.
  const double edgeX = left ? 7 : w - 7;
  const double origin = w / 2;
  FillDirt(p, kit, SideRegion(edgeX, 0, kCellH, left, w, 0), QPointF(origin, 0));
  // Rows -1 to 61 put both ends of the outline outside the canvas.
  DrawSideRim(p, edgeX, -1, kCellH + 1, left, 0);
  if (no == 1) {  // a small stone stuck in the side
    const QPointF c(edgeX + (left ? 4 : -4), 34);
    p.setPen(QPen(kRim, 1.0));
    p.setBrush(QColor(170, 160, 150));
    p.drawEllipse(c, 3.5, 2.6);
  }
  p.end();
  return Tile(canvas, QPoint(int(origin), 0), 2);
}

Picture TopCorner(const TileKit& kit, bool left) {
  const int w = 40, h = kBlades + 32;
  // ox is the grid point's canvas column: 22 on the left piece and 18 on the right. edgeX is then
  // 17 or 23, the same 5-pixel offset as SideEdge, so the corner's side meets the side edge below
  // it.
  const int ox = left ? 22 : w - 22;
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  const double edgeX = left ? ox - 5 : ox + 5;
  FillDirt(p, kit, SideRegion(edgeX, kBlades, h, left, w, kBlades), QPointF(ox, kBlades));
  DrawSideRim(p, edgeX, kBlades + 4, h + 1, left, kBlades);
  // The grass rolls over the corner: a flat band that droops a little at the end.
  const double end = left ? edgeX - 3 : edgeX + 3;
  auto surface = [&](double x) {
    const double d = left ? x - end : end - x;  // distance from the rounded end
    // Within 8 pixels of the end the surface drops by up to 3 pixels: d = 0 gives 3, and d = 4
    // gives 0.75.
    return kBlades + (d < 8 ? 3.0 * (1 - d / 8) * (1 - d / 8) : 0.0);
  };
  p.save();
  QPainterPath clip;
  // The clip keeps the band from one pixel outside end inward, plus an ellipse at end that rounds
  // the tip. DrawGrass draws 4 pixels past end, and the clip trims that part.
  clip.addRect(left ? end - 1 : 0, 0, left ? w - end + 1 : end + 1, h);
  clip.addEllipse(QPointF(end, kBlades + 5), 4.5, 6);
  p.setClipPath(clip);
  // u0 = -ox maps canvas column ox to tile column 0, so the blades and band depth match TopEdge at
  // the grid point.
  DrawGrass(p, surface, left ? end - 4 : 0, left ? w : end + 4, -ox, kit.seed, false);
  p.restore();
  p.end();
  return Tile(canvas, QPoint(ox, kBlades), 5);
}

Picture BottomCorner(const TileKit& kit, bool left) {
  const int w = 40, h = 26;
  const int ox = left ? 22 : w - 22;
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  const double edgeX = left ? ox - 5 : ox + 5;
  // Dirt inside the side edge, above a bottom that curves up into the side.
  auto bottom = [&](double x) {
    const double d = left ? x - edgeX : edgeX - x;
    // This is the BottomEdge curve shifted so canvas column ox reads as tile column 0, lifted by
    // up to 10 near the edge. At d = 0 it sits about 3 rows down on the left piece and 5 on the
    // right. Outside the edge d is negative and the lift keeps growing; the path below clamps it
    // at row 0.
    return 14.0 + 2.0 * std::sin(2 * kPi * (x - ox) * 2 / kCellW) - (d < 10 ? 10.0 * (1 - d / 10) * (1 - d / 10) : 0);
  };
  QPainterPath region = SideRegion(edgeX, 0, h, left, w, 0);
  QPainterPath below;
  below.moveTo(0, h);
  for (double x = 0; x <= w; x += 1) below.lineTo(x, std::max(bottom(x), 0.0));
  below.lineTo(w, h);
  below.closeSubpath();
  // Subtracting the area below the curve leaves dirt only above the underside and inside the side
  // edge.
  region = region.subtracted(below);
  FillDirt(p, kit, region, QPointF(ox, 0));
  // The side rim covers only the top rows, where the side edge above continues.
  DrawSideRim(p, edgeX, -1, 8, left, 0);
  // The underside runs from just outside the edge to the canvas side away from it.
  const double x0 = left ? edgeX - 1 : 0, x1 = left ? w : edgeX + 1;
  DrawUnderside(p, bottom, x0, x1, -ox, kit.seed + 3);
  p.end();
  return Tile(canvas, QPoint(ox, 0), 4);
}

Picture SlopeTop(const TileKit& kit, bool leftUp, int no) {
  // Has 94 rows: blades above, the 60-row drop across the cell, and 22 rows of dirt below the
  // lower end.
  const int h = kBlades + kCellH + 22;
  QImage canvas = NewCanvas(kCellW, h);
  QPainter p(&canvas);
  Prepare(p);
  // The surface is a straight line falling 60 rows over 90 columns. Example: with leftUp at x = 45
  // it gives 12 + 30 = 42.
  auto surface = [leftUp](double x) { return kBlades + (leftUp ? x : kCellW - x) * kCellH / double(kCellW); };
  QPainterPath dirt;
  dirt.moveTo(0, surface(0));
  dirt.lineTo(kCellW, surface(kCellW));
  dirt.lineTo(kCellW, h);
  dirt.lineTo(0, h);
  dirt.closeSubpath();
  FillDirt(p, kit, dirt, QPointF(0, kBlades));
  DrawGrass(p, surface, 0, kCellW, 0, kit.seed + 17 * std::uint64_t(no), no > 0);
  p.end();
  return Tile(canvas, QPoint(0, kBlades), 3);
}

Picture SlopeBottom(const TileKit& kit, bool leftDown, int no) {
  // The underside runs from row 6 to row 66 across the cell, the same slope as SlopeTop, on a
  // canvas of kCellH + 14 rows.
  auto bottom = [leftDown](double x) { return (leftDown ? x : kCellW - x) * kCellH / double(kCellW) + 6; };
  return DirtCell(kit, kCellH + 14, bottom, kit.seed + 19 * std::uint64_t(no));
}
}  // namespace

std::vector<std::string> TileVariants() {
  // Lists the 11 keys that GrassTileSet fills, in the order it builds them.
  return {"bsc", "enH0", "enH1", "enV0", "enV1", "edU", "edD", "slLU", "slRU", "slLD", "slRD"};
}

std::map<std::string, Frames> GrassTileSet(std::uint64_t seed) {
  // The texture is built once and shared by every piece.
  const TileKit kit{DirtTexture(seed), seed};
  std::map<std::string, Frames> set;
  // bsc and enH0 get three frames each and every other key two; BlockTiles picks frame indices
  // within these counts.
  for (int no = 0; no < 3; ++no) set["bsc"].push_back(Basic(kit, no));
  for (int no = 0; no < 3; ++no) set["enH0"].push_back(TopEdge(kit, no));
  for (int no = 0; no < 2; ++no) set["enH1"].push_back(BottomEdge(kit, no));
  for (int no = 0; no < 2; ++no) set["enV0"].push_back(SideEdge(kit, true, no));
  for (int no = 0; no < 2; ++no) set["enV1"].push_back(SideEdge(kit, false, no));
  // Index 0 is the left piece and index 1 the right, matching BlockTiles' placement at xl and xr.
  set["edU"] = {TopCorner(kit, true), TopCorner(kit, false)};
  set["edD"] = {BottomCorner(kit, true), BottomCorner(kit, false)};
  for (int no = 0; no < 2; ++no) set["slLU"].push_back(SlopeTop(kit, true, no));
  for (int no = 0; no < 2; ++no) set["slRU"].push_back(SlopeTop(kit, false, no));
  for (int no = 0; no < 2; ++no) set["slLD"].push_back(SlopeBottom(kit, true, no));
  for (int no = 0; no < 2; ++no) set["slRD"].push_back(SlopeBottom(kit, false, no));
  return set;
}

std::vector<TileRef> BlockTiles(int xl, int columns, int surfaceY, int rows, bool floating, std::uint64_t seed) {
  std::vector<TileRef> tiles;
  Rng rng(seed);
  // xr is the right grid line. Example: xl = 0 with 3 columns gives xr = 270, where the right side
  // and corner pieces go.
  const int xr = xl + columns * kCellW;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      tiles.push_back({"bsc", rng.Range(0, 5) < 4 ? 0 : rng.Range(1, 2), xl + c * kCellW, surfaceY + r * kCellH});
  for (int c = 0; c < columns; ++c) tiles.push_back({"enH0", rng.Range(0, 2), xl + c * kCellW, surfaceY});
  for (int r = 0; r < rows; ++r) {
    tiles.push_back({"enV0", rng.Range(0, 1), xl, surfaceY + r * kCellH});
    tiles.push_back({"enV1", rng.Range(0, 1), xr, surfaceY + r * kCellH});
  }
  tiles.push_back({"edU", 0, xl, surfaceY});
  tiles.push_back({"edU", 1, xr, surfaceY});
  // Only floating blocks get underside edges and bottom corners, at the row below the last. The
  // count is rows × columns + columns + 2 × rows + 2 refs, plus columns + 2 when floating: 3
  // columns by 2 rows give 15, or 20.
  if (floating) {
    const int bottom = surfaceY + rows * kCellH;
    for (int c = 0; c < columns; ++c) tiles.push_back({"enH1", rng.Range(0, 1), xl + c * kCellW, bottom});
    tiles.push_back({"edD", 0, xl, bottom});
    tiles.push_back({"edD", 1, xr, bottom});
  }
  return tiles;
}

}  // namespace sample_art
