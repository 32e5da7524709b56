#include "core/PXT_TypesEx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(TypesExAngles, CosineAndSineTable) {
  EXPECT_DOUBLE_EQ(Cos256(0), 1.0);
  EXPECT_NEAR(Cos256(64), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(Sin256(64), 1.0);
  EXPECT_NEAR(Sin256(0), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(Sin256(0), Cos256(192));
  EXPECT_DOUBLE_EQ(Cos256(128), -1.0);
  // Only the low byte of the angle counts.
  EXPECT_DOUBLE_EQ(Cos256(256 + 5), Cos256(5));
  EXPECT_DOUBLE_EQ(Cos256(-1), Cos256(255));
  EXPECT_DOUBLE_EQ(Sin256(7 + 192 + 256), Sin256(7 + 192));
  for (int i = 0; i < 256; ++i) {
    const double a = i * 2.0 * std::numbers::pi / 256.0;
    EXPECT_NEAR(Cos256(i), std::cos(a), 1e-12) << i;
    EXPECT_NEAR(Sin256(i), std::sin(a), 1e-12) << i;
  }
}

TEST(TypesExAngles, InitCosTableAgainChangesNothing) {
  const double before = Cos256(37);
  InitCosTable();
  EXPECT_DOUBLE_EQ(Cos256(37), before);
}

struct AngleCase {
  int X1, Y1, X2, Y2;
  int Expected;
};

TEST(TypesExAngles, Angle256Directions) {
  const AngleCase cases[] = {
      {0, 0, 0, 10, 0},                      // straight down
      {0, 10, 0, 0, 128},                    // straight up
      {0, 0, 0, 0, 128},                     // same point
      {0, 0, 10, 0, 192},                    // right
      {10, 0, 0, 0, 64},                     // left
      {0, 0, 10, 10, 224},                   // down-right
      {0, 0, -10, 10, 32},                   // down-left
      {0, 0, -10, -10, 96},                  // up-left
      {0, 0, 10, -10, 160},                  // up-right
      {0, 0, 10, 100, 252},                  // just right of down: wraps below 0 to the top of the range
      {0, 0, -10, 100, 4},                   // just left of down
      {5, 7, 5 + 1, 7 - 1000, 128},          // nearly straight up from an offset start
      {-2000000000, 0, 2000000000, 0, 192},  // far-apart points do not overflow
  };
  for (const AngleCase& c : cases)
    EXPECT_EQ(Angle256(c.X1, c.Y1, c.X2, c.Y2), c.Expected) << c.X1 << "," << c.Y1 << " -> " << c.X2 << "," << c.Y2;
}

TEST(TypesExAngles, TargetAngleIsUnrounded) {
  EXPECT_DOUBLE_EQ(TargetAngle(0, 1), 128.0);
  EXPECT_DOUBLE_EQ(TargetAngle(1, 0), std::numbers::pi / 2 * -40.5 + 128.0);
  EXPECT_DOUBLE_EQ(TargetAngle(-3, -4), std::atan2(-3.0, -4.0) * -40.5 + 128.0);
}

struct RectPair {
  TRect R1, R2;
  bool Overlap, Inside;
};

TEST(TypesExRects, OverlapAndContainment) {
  const RectPair cases[] = {
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, false},   // touching side by side
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false, false},   // touching one above the other
      {{0, 0, 10, 10}, {9, 9, 20, 20}, true, false},     // one unit shared
      {{2, 2, 8, 8}, {0, 0, 10, 10}, true, true},        // wholly inside
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true, true},      // equal: edges count for containment
      {{0, 0, 10, 10}, {2, 2, 8, 8}, true, false},       // holds the other
      {{0, 0, 10, 10}, {30, 30, 40, 40}, false, false},  // apart
      {{-1, 0, 10, 10}, {0, 0, 10, 10}, true, false},    // one unit out on the left
  };
  for (const RectPair& c : cases) {
    EXPECT_EQ(OverlapRect(c.R1, c.R2), c.Overlap);
    EXPECT_EQ(OverlapRect(c.R2, c.R1), c.Overlap);
    EXPECT_EQ(RectInRect(c.R1, c.R2), c.Inside);
  }
}

TEST(TypesExRects, PointInRectIsInclusive) {
  const TRect r{0, 0, 10, 10};
  EXPECT_TRUE(PointInRect({10, 10}, r));
  EXPECT_TRUE(PointInRect({0, 0}, r));
  EXPECT_TRUE(PointInRect({5, 10}, r));
  EXPECT_FALSE(PointInRect({11, 5}, r));
  EXPECT_FALSE(PointInRect({5, -1}, r));
}

TPoint4 Square(float left, float top, float size) {
  return {TPointF{left, top}, TPointF{left + size, top}, TPointF{left + size, top + size}, TPointF{left, top + size}};
}

TEST(TypesExQuadrangles, CornersOfTheSecondInsideTheFirst) {
  const TPoint4 big = Square(0, 0, 10);
  EXPECT_TRUE(OverlapQuadrangle(big, Square(8, 8, 5)));
  EXPECT_TRUE(OverlapQuadrangle(big, Square(10, 10, 5)));  // corner on the corner counts
  EXPECT_FALSE(OverlapQuadrangle(big, Square(11, 0, 5)));
  // Only the second quadrangle's corners are tried: a big one around a small one does not count.
  EXPECT_TRUE(OverlapQuadrangle(big, Square(2, 2, 3)));
  EXPECT_FALSE(OverlapQuadrangle(Square(2, 2, 3), big));
  // A rotated square (a diamond) with its corners in order.
  const TPoint4 diamond{TPointF{5, 0}, TPointF{10, 5}, TPointF{5, 10}, TPointF{0, 5}};
  EXPECT_TRUE(OverlapQuadrangle(diamond, Square(4, 4, 20)));
  EXPECT_FALSE(OverlapQuadrangle(diamond, Square(8, 8, 20)));
  // Two bars crossing like a plus sign have no corner inside each other.
  const TPoint4 wide{TPointF{0, 4}, TPointF{20, 4}, TPointF{20, 6}, TPointF{0, 6}};
  const TPoint4 tall{TPointF{9, -5}, TPointF{11, -5}, TPointF{11, 15}, TPointF{9, 15}};
  EXPECT_FALSE(OverlapQuadrangle(wide, tall));
}

TPolygon SquareRing(int left, int top, int size) {
  return {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}, {left, top}};
}

TEST(TypesExPolygons, PointInPolygon) {
  const TPolygon square = SquareRing(0, 0, 10);
  EXPECT_TRUE(PointInPolygon({5, 5}, square));
  EXPECT_FALSE(PointInPolygon({15, 5}, square));
  EXPECT_FALSE(PointInPolygon({5, -1}, square));
  // On the outline: the left and top edges are outside, the right and bottom edges inside.
  EXPECT_FALSE(PointInPolygon({0, 5}, square));
  EXPECT_TRUE(PointInPolygon({10, 5}, square));
  EXPECT_FALSE(PointInPolygon({5, 0}, square));
  EXPECT_TRUE(PointInPolygon({5, 10}, square));

  const TPolygon triangle{{0, 0}, {20, 10}, {0, 20}, {0, 0}};
  EXPECT_TRUE(PointInPolygon({9, 10}, triangle));
  EXPECT_FALSE(PointInPolygon({15, 5}, triangle));
  EXPECT_TRUE(PointInPolygon({5, 5}, triangle));
}

TEST(TypesExPolygons, StoredLastPointIsNotRead) {
  // The ring closes back to the first point whatever the last stored point holds.
  const TPolygon ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {500, -500}};
  EXPECT_TRUE(PointInPolygon({5, 5}, ring));
  EXPECT_FALSE(PointInPolygon({100, -100}, ring));
}

TEST(TypesExPolygons, TooFewPointsHoldNothing) {
  EXPECT_FALSE(PointInPolygon({0, 0}, TPolygon{}));
  EXPECT_FALSE(PointInPolygon({0, 0}, TPolygon{{0, 0}}));
  EXPECT_FALSE(PointInPolygon({0, 0}, TPolygon{{0, 0}, {0, 0}}));
}

TEST(TypesExPolygons, OverlapPolygon) {
  const TPolygon a = SquareRing(0, 0, 10);
  EXPECT_TRUE(OverlapPolygon(a, SquareRing(5, 5, 10)));
  EXPECT_FALSE(OverlapPolygon(a, SquareRing(20, 0, 10)));
  // One holding the other, either way round.
  EXPECT_TRUE(OverlapPolygon(SquareRing(3, 3, 2), SquareRing(0, 0, 20)));
  EXPECT_TRUE(OverlapPolygon(SquareRing(0, 0, 20), SquareRing(3, 3, 2)));
  // Two bars crossing like a plus sign: only the outlines meet.
  const TPolygon wide{{0, 4}, {20, 4}, {20, 6}, {0, 6}, {0, 4}};
  const TPolygon tall{{9, -5}, {11, -5}, {11, 15}, {9, 15}, {9, -5}};
  EXPECT_TRUE(OverlapPolygon(wide, tall));
  // A slanted edge (stepped along its longer axis) crossing a square's corner.
  const TPolygon slanted{{-5, 10}, {10, -5}, {-20, -20}, {-5, 10}};
  EXPECT_TRUE(OverlapPolygon(slanted, a));
  const TPolygon steep{{2, -30}, {4, 30}, {-30, 0}, {2, -30}};
  EXPECT_TRUE(OverlapPolygon(steep, a));
  EXPECT_FALSE(OverlapPolygon(steep, SquareRing(40, 0, 10)));
}

TEST(TypesExPolygons, TouchingSquaresFollowTheEdgeRule) {
  // Shared side x = 10: the walked polygon (the second on a tie) steps along it, and those points
  // count as inside only on the other polygon's right-hand edge.
  EXPECT_TRUE(OverlapPolygon(SquareRing(0, 0, 10), SquareRing(10, 0, 10)));
  EXPECT_FALSE(OverlapPolygon(SquareRing(10, 0, 10), SquareRing(0, 0, 10)));
}

TEST(TypesExPolygons, EmptyPolygonOverlapsNothing) {
  const TPolygon square = SquareRing(0, 0, 10);
  EXPECT_FALSE(OverlapPolygon(TPolygon{}, square));
  EXPECT_FALSE(OverlapPolygon(square, TPolygon{}));
  EXPECT_FALSE(OverlapPolygon(TPolygon{}, TPolygon{}));
  // A lone point still answers by containment.
  EXPECT_TRUE(OverlapPolygon(TPolygon{{5, 5}}, square));
  EXPECT_FALSE(OverlapPolygon(TPolygon{{50, 5}}, square));
}

}  // namespace
