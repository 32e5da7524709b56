#pragma once
// Geometry and angle toolkit of the sprite engine: the 1/256-turn cosine table, directions between
// points and the overlap and containment tests behind sprite collisions, plus the small value types
// shared with the colour functions and the sprites.
#include <array>
#include <cstdint>
#include <vector>

// One pixel as it lies in memory: blue, green, red, alpha (straight, not premultiplied).
struct TRGB32 {
  std::uint8_t B;
  std::uint8_t G;
  std::uint8_t R;
  std::uint8_t A;

  friend bool operator==(const TRGB32&, const TRGB32&) = default;
};
static_assert(sizeof(TRGB32) == 4, "TRGB32 must be exactly four bytes");

// Integer point and rectangle (Left, Top, Right, Bottom).
struct TPoint {
  std::int32_t X;
  std::int32_t Y;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  std::int32_t Left;
  std::int32_t Top;
  std::int32_t Right;
  std::int32_t Bottom;

  friend bool operator==(const TRect&, const TRect&) = default;
};

// Single-precision point: a corner of a collision quadrangle.
struct TPointF {
  float X;
  float Y;

  friend bool operator==(const TPointF&, const TPointF&) = default;
};

// Collision quadrangle, corners 0 to 3 in order around the outline.
using TPoint4 = std::array<TPointF, 4>;

// Collision polygon: a closed ring whose last point repeats the first.
using TPolygon = std::vector<TPoint>;

// Fills the cosine table. Runs once at program start-up; calling it again changes nothing.
void InitCosTable();

// Cosine and sine of an angle in 1/256 turns; only the low byte of the angle counts.
double Cos256(int Angle);
double Sin256(int Angle);

// Direction from point 1 to point 2 in 1/256 turns, screen Y downwards: 0 down, 64 left, 128 up,
// 192 right. The same point, or a target straight up, gives 128.
int Angle256(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);

// Unrounded turning angle used by the sprites' turning steps: atan2(DX, DY) * -40.5 + 128.
double TargetAngle(std::int32_t DX, std::int32_t DY);

// Rectangles share interior area (touching edges do not overlap).
bool OverlapRect(const TRect& R1, const TRect& R2);

// A corner of Q2 lies inside Q1 (corners of Q1 are not tried against Q2).
bool OverlapQuadrangle(const TPoint4& Q1, const TPoint4& Q2);

// The outlines cross, or one polygon holds the other's first point. An empty polygon overlaps nothing.
bool OverlapPolygon(const TPolygon& P1, const TPolygon& P2);

// Inclusive containment of a point.
bool PointInRect(const TPoint& Point, const TRect& Rect);

// R1 lies wholly inside R2, edges included.
bool RectInRect(const TRect& R1, const TRect& R2);

// Even-odd containment; a polygon of fewer than two points contains nothing.
bool PointInPolygon(const TPoint& Point, const TPolygon& Polygon);
