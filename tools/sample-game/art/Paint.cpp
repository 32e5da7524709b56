/*
 * Shared painting helpers for the picture generators. NewCanvas gives a transparent premultiplied
 * canvas, Prepare sets up the QPainter, and Finish or CropFinish turns the result into a
 * straight-alpha Picture; CropFinish also trims empty borders and shifts the origin to match.
 * Between those steps, the colour helpers blend toward a warm outline colour or white.
 * FillOutlined and Limb stroke shapes, SmoothClosed and SmoothOpen turn point lists into cubic
 * curves, and PeriodicNoise gives seeded value noise that can repeat horizontally.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace sample_art::detail {

QImage NewCanvas(int w, int h) {
  // Sizes below 1 are raised to 1, so NewCanvas(0, 5) gives a 1 x 5 canvas.
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

Picture Finish(const QImage& canvas, QPoint origin) {
  Picture picture;
  picture.image = canvas.convertToFormat(QImage::Format_ARGB32);
  picture.origin = origin;
  return picture;
}

Picture CropFinish(const QImage& canvas, QPoint origin, int margin) {
  const QImage image = canvas.convertToFormat(QImage::Format_ARGB32);
  // Bounds start inverted so any opaque pixel tightens them; if right is still -1 afterwards, no
  // pixel had alpha.
  int left = image.width(), top = image.height(), right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(row[x]) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // A fully transparent canvas gives a 1 x 1 transparent picture with origin (0,0), and the given
  // origin is dropped.
  if (right < 0) return Finish(NewCanvas(1, 1), QPoint(0, 0));
  const QRect box = QRect(QPoint(left, top), QPoint(right, bottom))
                        .adjusted(-margin, -margin, margin, margin)
                        .intersected(image.rect());
  Picture picture;
  picture.image = image.copy(box);
  // The origin moves into the cropped picture's coordinates: origin (50,80) with a box starting at
  // (10,20) becomes (40,60).
  picture.origin = origin - box.topLeft();
  return picture;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
  // Each channel is interpolated and rounded; red 100 to 200 at t=0.25 gives 125.
  auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

QColor Dark(const QColor& c, double amount) {
  QColor outline(48, 30, 28, c.alpha());
  // The weight is 0.35 + amount, clamped to [0,1], so the default 0.45 moves 80% toward the
  // outline colour while c's alpha is kept.
  return Mix(c, outline, std::clamp(0.35 + amount, 0.0, 1.0));
}

QColor Light(const QColor& c, double amount) { return Mix(c, QColor(255, 255, 255, c.alpha()), amount); }

QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline, double width) {
  p.setPen(QPen(outline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(fill);
  p.drawPath(path);
}

void Limb(QPainter& p, std::initializer_list<QPointF> points, double width, const QColor& fill, const QColor& outline) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first)
      path.moveTo(point);
    else
      path.lineTo(point);
    first = false;
  }
  // A single point gets a tiny segment so the round caps still paint a dot.
  if (points.size() == 1) path.lineTo(*points.begin() + QPointF(0.01, 0));
  p.setBrush(Qt::NoBrush);
  // The wider outline stroke goes down first, leaving a 1.1 px rim on each side of the fill stroke
  // drawn over it.
  p.setPen(QPen(outline, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

namespace {
void CatmullSegment(QPainterPath& path, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
  // Catmull-Rom to Bézier: the control points are p1 + (p2-p0)/6 and p2 - (p3-p1)/6.
  path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
}
}  // namespace

QPainterPath SmoothClosed(const std::vector<QPointF>& pts) {
  QPainterPath path;
  const size_t n = pts.size();
  if (n < 3) return path;
  path.moveTo(pts[0]);
  // Indices wrap modulo n, so the last segment curves back to pts[0].
  for (size_t i = 0; i < n; ++i) CatmullSegment(path, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
  path.closeSubpath();
  return path;
}

QPainterPath SmoothOpen(const std::vector<QPointF>& pts) {
  QPainterPath path;
  const size_t n = pts.size();
  if (n < 2) return path;
  path.moveTo(pts[0]);
  for (size_t i = 0; i + 1 < n; ++i)
    CatmullSegment(path, pts[i == 0 ? 0 : i - 1], pts[i], pts[i + 1], pts[std::min(n - 1, i + 2)]);
  return path;
}

namespace {
double Hash01(std::int64_t i, std::uint64_t seed) {
  std::uint64_t z = std::uint64_t(i) * 0x9E3779B97F4A7C15ULL + seed * 0xD1B54A32D192ED03ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return double(z >> 11) / double(1ULL << 53);
}
}  // namespace

double PeriodicNoise(double x, int period, std::uint64_t seed, int octaves) {
  double sum = 0, norm = 0, amplitude = 1;
  int cells = 4;
  for (int o = 0; o < octaves; ++o) {
    // When periodic, octave o splits the period into 4·2^o cells so the noise repeats every period
    // px; otherwise the cell size starts at 40 px and halves each octave.
    const double scale = period > 0 ? double(period) / cells : 40.0 / (1 << o);
    const double u = x / scale;
    const std::int64_t i0 = std::int64_t(std::floor(u));
    const double f = u - double(i0);
    auto at = [&](std::int64_t i) {
      // This wraps negative indices too, so x and x+period read the same lattice values.
      if (period > 0) i = ((i % cells) + cells) % cells;
      return Hash01(i + 1000 * o, seed);
    };
    const double s = f * f * (3 - 2 * f);
    sum += amplitude * (at(i0) * (1 - s) + at(i0 + 1) * s);
    norm += amplitude;
    amplitude *= 0.5;
    cells *= 2;
  }
  // Dividing by the amplitude sum (1 + 0.5 + 0.25 for three octaves) keeps the result in [0,1).
  return sum / norm;
}

}  // namespace sample_art::detail
