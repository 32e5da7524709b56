// Sky, hills, tree lines, clouds and the ground backdrop.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample_art {
using namespace detail;

namespace {
constexpr double kPi = std::numbers::pi;

// A cloud's outline: a row of puffs over a flat bottom, `w` x `h` with its bottom-left at (x, y).
QPainterPath CloudPath(Rng& rng, double x, double y, double w, double h) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  const int puffs = 4 + rng.Range(0, 2);
  for (int i = 0; i < puffs; ++i) {
    const double t = (i + 0.5) / puffs;
    const double r = h * (0.32 + 0.28 * std::sin(t * kPi)) * rng.Uniform(0.85, 1.1);
    const double cx = x + w * (0.12 + 0.76 * t);
    path.addEllipse(QPointF(cx, y - r * 0.9), r * 1.15, r);
  }
  path.addRoundedRect(QRectF(x + w * 0.06, y - h * 0.34, w * 0.88, h * 0.34), h * 0.17, h * 0.17);
  return path.simplified();
}

void DrawCloud(QPainter& p, const QPainterPath& path, double top, double bottom, int alpha) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0.0, QColor(255, 255, 255, alpha));
  g.setColorAt(0.6, QColor(246, 250, 255, alpha));
  g.setColorAt(1.0, QColor(196, 214, 238, alpha));
  p.setPen(QPen(QColor(170, 192, 226, alpha * 3 / 4), 1.2));
  p.setBrush(g);
  p.drawPath(path);
  // A soft highlight on the upper puffs.
  p.save();
  p.setClipPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, alpha / 2));
  p.drawPath(path.translated(-3, -4).intersected(path.translated(3, 6)));
  p.restore();
}
}  // namespace

Picture SkyGradient(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  // The horizon's gradient takes the bottom 900 rows (the whole of a lower picture); above them the
  // sky deepens slowly towards the zenith, so a taller picture keeps the same horizon.
  const int horizon = std::min(h, 900), top = h - horizon;
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  const QColor high(56, 118, 214);
  QLinearGradient g(0, top, 0, h);
  g.setColorAt(0.0, high);
  g.setColorAt(0.45, QColor(112, 176, 240));
  g.setColorAt(0.85, QColor(190, 226, 250));
  g.setColorAt(1.0, QColor(228, 242, 250));
  p.fillRect(QRect(0, top, w, horizon), g);
  if (top > 0) {
    QLinearGradient zenith(0, 0, 0, top);
    zenith.setColorAt(0.0, QColor(30, 80, 180));
    zenith.setColorAt(1.0, high);
    p.fillRect(QRect(0, 0, w, top), zenith);
  }
  // Faint high haze bands, constant along x so the sky tiles horizontally.
  Rng rng(seed);
  for (int i = 0; i < 4; ++i) {
    const double y = top + horizon * rng.Uniform(0.1, 0.6);
    QLinearGradient band(0, y - 10, 0, y + 10);
    band.setColorAt(0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 22));
    band.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, y - 10, w, 20), band);
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture Hills(QSize size, bool far, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  Rng rng(seed);
  // The ridge is a sum of sines with whole numbers of cycles across the width: it tiles horizontally.
  double phase[3], amp[3];
  int cycles[3] = {1 + rng.Range(0, 1), 3 + rng.Range(0, 1), 6 + rng.Range(0, 2)};
  for (int i = 0; i < 3; ++i) {
    phase[i] = rng.Uniform(0, 2 * kPi);
    amp[i] = h * (i == 0 ? 0.18 : i == 1 ? 0.1 : 0.04);
  }
  auto ridge = [&](double x) {
    double y = h * 0.42;
    for (int i = 0; i < 3; ++i) y += amp[i] * std::sin(2 * kPi * cycles[i] * x / w + phase[i]);
    return y;
  };
  QPainterPath path;
  path.moveTo(0, h);
  for (int x = 0; x <= w; x += 2) path.lineTo(x, ridge(x));
  path.lineTo(w, h);
  path.closeSubpath();
  const QColor top = far ? QColor(140, 190, 170) : QColor(108, 180, 84);
  const QColor bottom = far ? QColor(170, 208, 200) : QColor(62, 128, 64);
  QLinearGradient g(0, h * 0.2, 0, h);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(path);
  // The light rim runs along the ridge only, from beyond one side to beyond the other, so the
  // picture's first and last columns continue each other and copies side by side show no seam.
  QPainterPath rim;
  rim.moveTo(-4, ridge(-4));
  for (int x = -2; x <= w + 4; x += 2) rim.lineTo(x, ridge(x));
  p.setPen(QPen(far ? QColor(190, 226, 206) : QColor(170, 222, 120), 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(rim);
  // Shaded folds: darker bands following the ridge, lower down.
  p.setPen(Qt::NoPen);
  for (int band = 1; band <= 2; ++band) {
    QPainterPath fold;
    fold.moveTo(0, h);
    for (int x = 0; x <= w; x += 4)
      fold.lineTo(x, ridge(x) + band * h * 0.16 + h * 0.05 * std::sin(2 * kPi * (cycles[1] + band) * x / w));
    fold.lineTo(w, h);
    fold.closeSubpath();
    p.setBrush(WithAlpha(Dark(bottom, 0.0), far ? 24 : 40));
    p.drawPath(fold);
  }
  if (!far) {
    // Little round shrubs along the slopes, drawn wrapped at the edges, none cut by the bottom edge.
    for (int i = 0; i < w / 40; ++i) {
      const double x = rng.Uniform(0, w);
      const double slope = ridge(x) + rng.Uniform(8, h * 0.3);
      const double r = rng.Uniform(4, 8);
      const double y = std::min(slope, h - r - 2);
      for (int shift : {-w, 0, w}) {
        QRadialGradient bush(x + shift - r * 0.3, y - r * 0.3, r * 1.3);
        bush.setColorAt(0, QColor(120, 190, 90));
        bush.setColorAt(1, QColor(48, 110, 52));
        p.setBrush(bush);
        p.drawEllipse(QPointF(x + shift, y), r * 1.3, r);
      }
    }
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture DistantTrees(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  Rng rng(seed);
  const double bank = h * 0.72;
  // Crowns: a row of rounded trees of two depths, wrapped so the strip tiles horizontally.
  for (int depth = 0; depth < 2; ++depth) {
    const QColor dark = depth == 0 ? QColor(64, 122, 96) : QColor(44, 104, 62);
    const QColor light = depth == 0 ? QColor(104, 164, 122) : QColor(86, 156, 78);
    const int count = w / (depth == 0 ? 28 : 36);
    for (int i = 0; i < count; ++i) {
      const double x = (i + rng.Uniform(-0.3, 0.3)) * w / count;
      const double r = rng.Uniform(14, 22) * (depth == 0 ? 0.9 : 1.1);
      const double y = bank - r * (depth == 0 ? 1.6 : 1.0) - rng.Uniform(0, 10);
      for (int shift : {-w, 0, w}) {
        const QPointF c(x + shift, y);
        p.setPen(Qt::NoPen);
        p.setBrush(Dark(dark, -0.2));
        p.drawRect(QRectF(c.x() - 2, c.y(), 4, bank - c.y()));
        QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
        g.setColorAt(0, light);
        g.setColorAt(1, dark);
        p.setPen(QPen(Dark(dark, -0.15), 1.2));
        p.setBrush(g);
        p.drawEllipse(c, r, r * 1.15);
      }
    }
  }
  QLinearGradient g(0, bank, 0, h);
  g.setColorAt(0, QColor(92, 160, 70));
  g.setColorAt(1, QColor(60, 120, 56));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(QRectF(0, bank, w, h - bank));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture Cloud(int variant, std::uint64_t seed) {
  Rng rng(seed + 7919 * std::uint64_t(variant));
  const double w = 120 + 40 * (variant % 3) + rng.Uniform(0, 20);
  const double h = 56 + 10 * (variant % 2) + rng.Uniform(0, 10);
  // The puffs rise well above the cloud's height over its flat bottom: the canvas is made around
  // the whole outline (and its pen), so no puff is cut off.
  const QPainterPath path = CloudPath(rng, 0, 0, w, h);
  const QRectF box = path.boundingRect();
  const int left = int(std::floor(box.left())) - 3, top = int(std::floor(box.top())) - 3;
  QImage canvas = NewCanvas(int(std::ceil(box.right())) + 3 - left, int(std::ceil(box.bottom())) + 3 - top);
  QPainter p(&canvas);
  Prepare(p);
  p.translate(-left, -top);
  DrawCloud(p, path, -h, 0, 235);
  p.end();
  return CropFinish(canvas, QPoint(int(w / 2) - left, 1 - top));
}

Picture CloudStrip(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  Rng rng(seed);
  const int count = std::max(2, w / 160);
  for (int i = 0; i < count; ++i) {
    // A cloud's puffs reach up to about 1.3 times its height over its bottom.
    const double cw = rng.Uniform(90, 170), ch = rng.Uniform(36, std::min(70.0, (h - 8) / 1.4));
    const double x = (i + rng.Uniform(0, 0.4)) * w / count;
    Rng shape(seed * 31 + std::uint64_t(i));
    const QPainterPath outline = CloudPath(shape, x, 0, cw, ch);
    // The whole cloud stays a few pixels inside the strip's top and bottom rows; only its sides wrap.
    const QRectF box = outline.boundingRect();
    const double highest = 3 - box.top(), lowest = std::max(highest, h - 3 - box.bottom());
    const double y = rng.Uniform(highest, lowest);
    const QPainterPath path = outline.translated(0, y);
    for (int shift : {-w, 0, w}) DrawCloud(p, path.translated(shift, 0), y - ch, y, 215);
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture GroundBackdrop(QSize size, std::uint64_t seed) {
  const int w = size.width(), h = size.height();
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  p.fillRect(canvas.rect(), QColor(92, 62, 44));
  Rng rng(seed);
  // Soft darker patches and stones, each drawn at every wrapped position so both directions tile.
  auto wrapped = [&](auto draw) {
    for (int dy : {-h, 0, h})
      for (int dx : {-w, 0, w}) draw(QPointF(dx, dy));
  };
  for (int i = 0; i < w * h / 2500; ++i) {
    const QPointF c(rng.Uniform(0, w), rng.Uniform(0, h));
    const double rx = rng.Uniform(14, 34), ry = rng.Uniform(8, 18);
    const int a = rng.Range(18, 40);
    wrapped([&](QPointF d) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(58, 38, 28, a));
      p.drawEllipse(c + d, rx, ry);
    });
  }
  for (int i = 0; i < w * h / 1400; ++i) {
    const QPointF c(rng.Uniform(0, w), rng.Uniform(0, h));
    const double rx = rng.Uniform(2.5, 6), ry = rx * rng.Uniform(0.55, 0.8);
    const QColor stone = Mix(QColor(128, 112, 98), QColor(160, 146, 128), rng.Uniform(0, 1));
    wrapped([&](QPointF d) {
      QRadialGradient g(c + d + QPointF(-rx * 0.3, -ry * 0.4), rx * 1.3);
      g.setColorAt(0, Light(stone, 0.3));
      g.setColorAt(1, Dark(stone, -0.2));
      p.setPen(QPen(QColor(60, 40, 30), 0.9));
      p.setBrush(g);
      p.drawEllipse(c + d, rx, ry);
    });
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture FlowCloud(QSize size, std::uint64_t seed) { return CloudStrip(size, seed ^ 0x5bd1e995ULL); }

}  // namespace sample_art
