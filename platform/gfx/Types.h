#pragma once
// Plain value types of the graphics kit: colours, points, rectangles, quads and blend codes.
#include <array>
#include <cstdint>

namespace gfx {

// A colour as one number: bytes from low to high are red, green, blue, alpha (0xAABBGGRR).
using Color = std::uint32_t;

// Corner colours of a quad in corner order: top-left, top-right, bottom-right, bottom-left.
using Color4 = std::array<Color, 4>;

constexpr Color4 kWhite4 = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

constexpr Color4 SameColor4(Color c) { return {c, c, c, c}; }

// Blending effect of a draw. The kit knows these codes; any other value draws as kBlendNormal.
using BlendCode = std::uint8_t;
constexpr BlendCode kBlendNormal = 1;     // alpha blending
constexpr BlendCode kBlendAdd = 2;        // source (scaled by its alpha) added to the target
constexpr BlendCode kBlendAddBright = 3;  // the same additive blending
constexpr BlendCode kBlendMultiply = 5;   // target multiplied by the source colour

struct PointF {
  float x = 0;
  float y = 0;
};

struct SizeF {
  float width = 0;
  float height = 0;
};

// A rectangle by its top-left corner and size.
struct RectF {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float Right() const { return left + width; }
  float Bottom() const { return top + height; }
};

// A rectangle of whole pixels by its edges; right and bottom are exclusive.
struct RectI {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Four corners in order top-left, top-right, bottom-right, bottom-left (positions or texture
// coordinates).
using Quad = std::array<PointF, 4>;

constexpr Quad RectQuad(float x, float y, float w, float h) {
  return {PointF{x, y}, PointF{x + w, y}, PointF{x + w, y + h}, PointF{x, y + h}};
}

}  // namespace gfx
