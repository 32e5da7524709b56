#pragma once
// Drawing helpers shared by the picture generators (not part of the library's interface).
#include "SampleArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>

namespace sample_art::detail {

// SplitMix64: small, fast and identical on every platform (unlike the standard distributions).
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * double(Next() >> 11) / double(1ULL << 53); }
  int Range(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }  // inclusive

private:
  std::uint64_t state_;
};

// A transparent premultiplied canvas to paint on.
QImage NewCanvas(int w, int h);
// Sets the usual render hints.
void Prepare(QPainter& p);
// Converts a painted canvas to a straight-alpha picture with the given origin.
Picture Finish(const QImage& canvas, QPoint origin);
// Crops a painted canvas to its non-transparent pixels (plus `margin`); `origin` is in canvas pixels.
Picture CropFinish(const QImage& canvas, QPoint origin, int margin = 1);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Dark(const QColor& c, double amount = 0.45);   // toward a warm near-black outline colour
QColor Light(const QColor& c, double amount = 0.35);  // toward white
QColor WithAlpha(QColor c, int alpha);

// A path filled with `fill` and outlined with `outline` of width `width`.
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline, double width = 1.2);
// A rounded limb through the points: an outline stroke of width + 2 under a fill stroke of `width`.
void Limb(QPainter& p, std::initializer_list<QPointF> points, double width, const QColor& fill, const QColor& outline);
// A smooth closed blob through the points (Catmull-Rom converted to cubic segments).
QPainterPath SmoothClosed(const std::vector<QPointF>& points);
// A smooth open curve through the points.
QPainterPath SmoothOpen(const std::vector<QPointF>& points);

// A cheap periodic value noise in [0, 1): period px horizontally (0 = not periodic).
double PeriodicNoise(double x, int period, std::uint64_t seed, int octaves = 3);

}  // namespace sample_art::detail
