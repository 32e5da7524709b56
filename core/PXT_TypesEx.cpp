/*
 * Angles here are 1/256 turns read from one cosine table that this unit fills at static
 * initialization. The overlap tests compare rectangle edges, test quadrangle corners against
 * half-planes, and step each polygon edge pixel by pixel through the even-odd test of
 * PointInPolygon.
 */
#include "core/PXT_TypesEx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

std::array<double, 256> CosTable{};

// Fills the table when the program starts, before anything can ask for an angle.
const bool CosTableReady = (InitCosTable(), true);

// Even-odd test of one edge (A, B) against the horizontal ray to the left of the point.
bool EdgeCounts(const TPoint& Pt, const TPoint& A, const TPoint& B) {
  if (A.Y == B.Y) return false;
  // The Y range excludes the edge's smaller end and includes its larger one, so a vertex the
  // outline passes through counts once.
  if (Pt.Y <= std::min(A.Y, B.Y) || Pt.Y > std::max(A.Y, B.Y)) return false;
  if (Pt.X > std::max(A.X, B.X)) return false;
  if (A.X == B.X) return true;
  // X where the edge meets the point's row; e.g. A (0,0), B (10,10), point (3,5): cross is 5, and
  // 3 <= 5 counts the edge.
  const double cross = static_cast<double>(std::int64_t{Pt.Y} - A.Y) * static_cast<double>(std::int64_t{B.X} - A.X) /
                           static_cast<double>(std::int64_t{B.Y} - A.Y) +
                       A.X;
  return Pt.X <= cross;
}

int RoundToInt(double V) { return static_cast<int>(std::nearbyint(V)); }

// Steps the edge P0-P1 one unit along its longer axis (ends included) and asks whether any stepped
// point lies inside Other.
bool EdgeHits(const TPoint& P0, const TPoint& P1, const TPolygon& Other) {
  const std::int64_t dx = std::int64_t{P1.X} - P0.X;
  const std::int64_t dy = std::int64_t{P1.Y} - P0.Y;
  // This branch also takes a zero-length edge as one point, and keeps the divisions below away
  // from zero.
  if (dx == 0) {
    const std::int64_t from = std::min(P0.Y, P1.Y);
    const std::int64_t to = std::max(P0.Y, P1.Y);
    for (std::int64_t y = from; y <= to; ++y)
      if (PointInPolygon({P0.X, static_cast<std::int32_t>(y)}, Other)) return true;
    return false;
  }
  // Steep edge: step Y and round X; e.g. (0,0) to (2,4) tests (1,2) on row 2.
  if (std::llabs(dx) < std::llabs(dy)) {
    const double slope = static_cast<double>(dx) / static_cast<double>(dy);
    const std::int64_t from = std::min(P0.Y, P1.Y);
    const std::int64_t to = std::max(P0.Y, P1.Y);
    for (std::int64_t y = from; y <= to; ++y) {
      const int x = RoundToInt(slope * static_cast<double>(y - P0.Y) + P0.X);
      if (PointInPolygon({x, static_cast<std::int32_t>(y)}, Other)) return true;
    }
    return false;
  }
  const double slope = static_cast<double>(dy) / static_cast<double>(dx);
  const std::int64_t from = std::min(P0.X, P1.X);
  const std::int64_t to = std::max(P0.X, P1.X);
  for (std::int64_t x = from; x <= to; ++x) {
    const int y = RoundToInt(slope * static_cast<double>(x - P0.X) + P0.Y);
    if (PointInPolygon({static_cast<std::int32_t>(x), y}, Other)) return true;
  }
  return false;
}

// Q lies on the inner side of every edge of the quadrangle; each edge takes the following edge as
// its inward normal.
bool PointInQuadrangle(const TPointF& Q, const TPoint4& P) {
  for (int i = 0; i < 4; ++i) {
    // The following edge, from corner i+1 to i+2, is the normal; for a rectangle it is
    // perpendicular and points inward.
    const TPointF& a = P[(i + 1) % 4];
    const TPointF& b = P[(i + 2) % 4];
    const double nx = static_cast<double>(b.X) - a.X;
    const double ny = static_cast<double>(b.Y) - a.Y;
    const double qx = static_cast<double>(Q.X) - P[i].X;
    const double qy = static_cast<double>(Q.Y) - P[i].Y;
    // A zero dot product passes, so points on an edge are inside.
    if (nx * qx + ny * qy < 0.0) return false;
  }
  return true;
}

}  // namespace

void InitCosTable() {
  for (int i = 0; i < 256; ++i) CosTable[i] = std::cos(i * 2.0 * std::numbers::pi / 256.0);
}

double Cos256(int Angle) { return CosTable[static_cast<unsigned>(Angle) & 255u]; }

// Adding 192 subtracts a quarter turn, which turns cosine into sine; angle 64 reads entry 0.
double Sin256(int Angle) { return CosTable[(static_cast<unsigned>(Angle) + 192u) & 255u]; }

int Angle256(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  // A target at or above point 1 gives 128; one below gives 0.
  if (X1 == X2) return Y1 >= Y2 ? 128 : 0;
  const float dx = static_cast<float>(std::int64_t{X2} - X1);
  const float dy = static_cast<float>(std::int64_t{Y2} - Y1);
  // Scales radians to 1/256 turns; atan2 gives -pi/2 for a target to the left, hence 64.
  const double turns = std::atan2(static_cast<double>(dx), static_cast<double>(dy)) * (-128.0 / std::numbers::pi);
  // Negative results wrap: a target to the right gives -64, hence 192.
  return static_cast<int>(std::nearbyint(turns)) & 255;
}

double TargetAngle(std::int32_t DX, std::int32_t DY) {
  // (0, 1) gives 128; (0, -1) gives about 0.77.
  return std::atan2(static_cast<double>(DX), static_cast<double>(DY)) * -40.5 + 128.0;
}

bool OverlapRect(const TRect& R1, const TRect& R2) {
  return R1.Left < R2.Right && R2.Left < R1.Right && R1.Top < R2.Bottom && R2.Top < R1.Bottom;
}

bool OverlapQuadrangle(const TPoint4& Q1, const TPoint4& Q2) {
  for (const TPointF& corner : Q2)
    if (PointInQuadrangle(corner, Q1)) return true;
  return false;
}

bool OverlapPolygon(const TPolygon& P1, const TPolygon& P2) {
  if (P1.empty() || P2.empty()) return false;
  const TPolygon& walked = P1.size() < P2.size() ? P1 : P2;
  const TPolygon& other = P1.size() < P2.size() ? P2 : P1;
  // The repeated first point supplies the closing edge.
  for (std::size_t i = 0; i + 1 < walked.size(); ++i)
    if (EdgeHits(walked[i], walked[i + 1], other)) return true;
  // Reached only when no outline point hit, so one ring nested in the other still holds its first
  // point.
  return PointInPolygon(walked[0], other) || PointInPolygon(other[0], walked);
}

bool PointInRect(const TPoint& Point, const TRect& Rect) {
  return Rect.Left <= Point.X && Point.X <= Rect.Right && Rect.Top <= Point.Y && Point.Y <= Rect.Bottom;
}

bool RectInRect(const TRect& R1, const TRect& R2) {
  return R1.Left >= R2.Left && R1.Right <= R2.Right && R1.Top >= R2.Top && R1.Bottom <= R2.Bottom;
}

bool PointInPolygon(const TPoint& Point, const TPolygon& Polygon) {
  if (Polygon.size() < 2) return false;
  const std::size_t n = Polygon.size() - 1;
  bool inside = false;
  TPoint a = Polygon[0];
  for (std::size_t i = 1; i <= n; ++i) {
    // i % n closes the ring at index 0; the stored repeat is never read.
    const TPoint b = Polygon[i % n];
    if (EdgeCounts(Point, a, b)) inside = !inside;
    a = b;
  }
  return inside;
}
