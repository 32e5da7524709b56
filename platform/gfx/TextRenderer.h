#pragma once
// Text drawn on a canvas. Each distinct text in each font is rasterised once (QFont/QPainter) into
// a texture of white coverage, kept in a bounded cache and drawn as a quad whose top and bottom
// corners take the colour pair (a vertical gradient) scaled by the opacity. Positions are the
// top-left of the text's line box and are snapped to whole pixels.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Types.h"

namespace gfx {

struct ColorPair {
  Color top = 0xFFFFFFFFu;
  Color bottom = 0xFFFFFFFFu;
};

constexpr ColorPair SameColors(Color c) { return {c, c}; }

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class TextRenderer {
public:
  static constexpr int kRegularWeight = 4;  // weight steps 0 (thinnest) to 10 (heaviest)
  static constexpr int kNormalWidth = 4;    // width steps 0 (narrowest) to 8 (widest)
  static constexpr float kDefaultRenderingFactor = 0.75f;

  // Registers the Tahoma font files of /usr/share/wine/fonts with Qt when they exist (they lie
  // outside fontconfig). Done once; the constructor calls it.
  static void RegisterExtraFonts();

  // cachePixels bounds the total size of the cached text pictures.
  explicit TextRenderer(Canvas& canvas, std::size_t cachePixels = 4u << 20);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Family, size in pixels, weight and width steps; the rendering factor goes back to its default.
  void SetFont(const std::string& family, float size, int weightStep = kRegularWeight, int widthStep = kNormalWidth);
  // Exponent applied to glyph coverage: below 1 the antialiased edges come out heavier.
  void SetRenderingFactor(float factor);

  const std::string& Family() const { return family_; }
  float Size() const { return size_; }
  int WeightStep() const { return weightStep_; }
  int WidthStep() const { return widthStep_; }
  float RenderingFactor() const { return factor_; }

  void Draw(const std::string& text, float x, float y, ColorPair colors, float opacity = 1.0f,
            BlendCode blend = kBlendNormal);
  void DrawAligned(const std::string& text, const RectF& box, HAlign h, VAlign v, ColorPair colors,
                   float opacity = 1.0f, BlendCode blend = kBlendNormal);

  // Advance width and line height of the text.
  SizeF Extent(const std::string& text) const;
  // Pixels the text covers relative to the draw point: left offset (0 or below when glyphs reach
  // left of it), top 0, width to the larger of the advance and the ink's right edge, line height.
  RectF Bounds(const std::string& text) const;

  std::size_t CachedTexts() const { return entries_.size(); }
  void ClearCache();

private:
  struct Entry {
    std::string key;
    Texture texture;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
  };
  const Entry* Lookup(const std::string& text);
  void Evict(std::size_t incomingPixels);

  Canvas& canvas_;
  std::size_t cachePixels_;
  std::size_t usedPixels_ = 0;
  std::string family_ = "Arial";
  float size_ = 12.0f;
  int weightStep_ = kRegularWeight;
  int widthStep_ = kNormalWidth;
  float factor_ = kDefaultRenderingFactor;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace gfx
