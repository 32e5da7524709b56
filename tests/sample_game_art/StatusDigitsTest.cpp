// The status panel's and the experience bar's numbers read at 1:1: each digit and the separator of the
// HP and MP numbers, each level digit, and each digit, bracket, percent sign and point of the experience
// bar is a shape of its own, in the cell the layout counts on.
#include "GameScreenArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace sample_art;

namespace {

// A glyph's pixels at 1:1: ink (bright and nearly opaque), clear (see-through, or the dark rim around
// the strokes), or a blur between the two.
enum class Shade { Ink, Clear, Blur };

std::vector<Shade> Shades(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<Shade> shades;
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) >= 160 && qGray(p) >= 128)
        shades.push_back(Shade::Ink);
      else if (qAlpha(p) < 60 || qGray(p) < 64)
        shades.push_back(Shade::Clear);
      else
        shades.push_back(Shade::Blur);
    }
  return shades;
}

// Pixels that are ink in one glyph and clear in the other: what tells the two apart at a glance (a
// blur on either side tells nothing).
int ClearlyApart(const std::vector<Shade>& a, const std::vector<Shade>& b) {
  int apart = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    apart += (a[i] == Shade::Ink && b[i] == Shade::Clear) || (a[i] == Shade::Clear && b[i] == Shade::Ink);
  return apart;
}

}  // namespace

TEST(StatusDigits, EveryGlyphReadsApartFromEveryOtherAtOneToOne) {
  // A single pixel is easily lost between neighbours; three make a stroke of its own.
  constexpr int kApart = 3;
  const struct {
    const char* name;
    std::map<char, Picture> glyphs;
    std::string chars;
    QSize cell;
  } sets[] = {{"gauge numbers", GaugeNumberGlyphs(), "0123456789\\", {6, 9}},
              {"level", LevelNumberGlyphs(), "0123456789", {7, 10}},
              {"experience", ExpNumberGlyphs(), "%.0123456789[]", {5, 8}}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.name);
    std::string chars;
    for (const auto& [c, glyph] : set.glyphs) {
      chars += c;
      // The panel places each glyph by its cell: the size and the origin stay.
      EXPECT_EQ(glyph.image.size(), set.cell) << c;
      EXPECT_EQ(glyph.origin, QPoint(0, 0)) << c;
      const std::vector<Shade> shades = Shades(glyph.image);
      // A point is a small dot; every other glyph has strokes.
      EXPECT_GE(std::count(shades.begin(), shades.end(), Shade::Ink), c == '.' ? 4 : 6) << c << " shows";
    }
    EXPECT_EQ(chars, set.chars);
    for (auto a = set.glyphs.begin(); a != set.glyphs.end(); ++a)
      for (auto b = std::next(a); b != set.glyphs.end(); ++b)
        EXPECT_GE(ClearlyApart(Shades(a->second.image), Shades(b->second.image)), kApart)
            << a->first << " and " << b->first;
  }
}
