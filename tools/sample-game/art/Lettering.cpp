/*
 * Turns text into vector outlines from one of two font files and paints them with a QPainter.
 * TheFonts builds one Fonts object on first use, opening FreeType and both faces and keeping them
 * for the process. Layout locks its mutex and sizes the chosen face. It then walks the text's code
 * points, feeding each glyph outline through the four decompose callbacks into a QPainterPath via
 * a Builder, and sums the unhinted advances. TextPath and TextWidth are Layout with and without a
 * path. Letter fills a path, and LetterIn measures first to shrink the size, then places the
 * baseline.
 */
#include "Lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <mutex>
#include <stdexcept>
#include <string>

namespace sample_art::detail {

namespace {

// One FreeType library with the two faces, opened on first use and kept for the process.
class Fonts {
public:
  Fonts() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
    Open(SAMPLE_ART_FONT_REGULAR, regular_);
    Open(SAMPLE_ART_FONT_BOLD, bold_);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts() {
    FT_Done_Face(regular_);
    FT_Done_Face(bold_);
    FT_Done_FreeType(library_);
  }
  FT_Face Face(Weight weight) const { return weight == Weight::Bold ? bold_ : regular_; }
  std::mutex& Lock() { return lock_; }

private:
  void Open(const char* file, FT_Face& face) {
    if (FT_New_Face(library_, file, 0, &face) != 0) throw std::runtime_error(std::string("cannot open font ") + file);
  }
  FT_Library library_ = nullptr;
  FT_Face regular_ = nullptr, bold_ = nullptr;
  std::mutex lock_;
};

// A function-local static is built on the first call, and C++ makes that initialisation
// thread-safe. If the constructor throws, the next call tries again.
Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

// Outline points are in 26.6 pixels with y up; the path has y down.
struct Builder {
  QPainterPath* path;
  QPointF pen;
  // Converts 26.6 values to pixels and flips y, offset by the glyph's pen position: v = (128, 640)
  // with pen (10, 0) gives (12, -10).
  QPointF At(const FT_Vector* v) const { return pen + QPointF(v->x / 64.0, -v->y / 64.0); }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  // Closes the previous contour before a new one starts, so each glyph contour is a closed
  // subpath. On a glyph's first contour there is nothing open to close.
  b->path->closeSubpath();
  b->path->moveTo(b->At(to));
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  b->path->lineTo(b->At(to));
  return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  b->path->quadTo(b->At(control), b->At(to));
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* b = static_cast<Builder*>(user);
  b->path->cubicTo(b->At(c1), b->At(c2), b->At(to));
  return 0;
}

// Lays out Text glyph by glyph (no kerning); with a Path, adds the outlines. Returns the advance.
double Layout(const QString& text, double pixelSize, Weight weight, QPainterPath* path) {
  Fonts& fonts = TheFonts();
  // The faces are shared, and FT_Set_Char_Size and FT_Load_Glyph change their state. Sizing,
  // loading and reading face->glyph must therefore happen under one lock.
  const std::lock_guard<std::mutex> hold(fonts.Lock());
  FT_Face face = fonts.Face(weight);
  // The size is rounded to 26.6 at 72 dpi, so points equal pixels: pixelSize 14 becomes 896.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * 64 + 0.5), 72, 72) != 0)
    throw std::runtime_error("cannot size the font");
  // Shift and delta are zero, so outline points reach the callbacks unchanged.
  static const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
  double x = 0;
  for (const uint code : text.toUcs4()) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // A glyph that fails to load is skipped and adds no advance.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    if (path && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      Builder b{path, QPointF(x, 0)};
      FT_Outline_Decompose(&slot->outline, &funcs, &b);
      // Closes the glyph's last contour, which no later MoveTo would close.
      path->closeSubpath();
    }
    // linearHoriAdvance is unhinted 16.16 fixed point: 655360 adds 10 pixels.
    x += slot->linearHoriAdvance / 65536.0;
  }
  return x;
}

}  // namespace

QPainterPath TextPath(const QString& text, double pixelSize, Weight weight) {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  Layout(text, pixelSize, weight, &path);
  return path;
}

double TextWidth(const QString& text, double pixelSize, Weight weight) {
  return Layout(text, pixelSize, weight, nullptr);
}

void Letter(QPainter& p, QPointF baselineLeft, const QString& text, double pixelSize, QColor ink, Weight weight,
            QColor halo) {
  const QPainterPath path = TextPath(text, pixelSize, weight).translated(baselineLeft);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  if (halo.alpha() > 0) {
    // The halo is stroked before the fill covers its inner half. Its width is pixelSize / 6 but at
    // least 1.6: 12 gives 2, and 6 gives 1.6.
    p.setPen(QPen(halo, std::max(1.6, pixelSize / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(path);
  p.restore();
}

void LetterIn(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text, double pixelSize, QColor ink,
              Weight weight, QColor halo) {
  double size = pixelSize;
  double width = TextWidth(text, size, weight);
  // Shrinks in half-pixel steps until the text fits or the size reaches 60 percent: pixelSize 20
  // stops at 12 after at most 16 steps, and text can still overflow then.
  while (width > box.width() && size > pixelSize * 0.6) {
    size -= 0.5;
    width = TextWidth(text, size, weight);
  }
  const double capHeight = size * 0.73;  // the capitals of the sans face
  double x = box.left();
  // If both flags are set, right wins over centre. With neither set, the text starts at the left
  // edge.
  if (align & Qt::AlignRight)
    x = box.right() - width;
  else if (align & Qt::AlignHCenter)
    x = box.left() + (box.width() - width) / 2;
  // Puts the baseline half a cap height below the box centre, so capitals are centred vertically:
  // size 20 gives cap height 14.6 and a baseline 7.3 below the centre.
  const double baseline = box.center().y() + capHeight / 2;
  Letter(p, QPointF(x, baseline), text, size, ink, weight, halo);
}

}  // namespace sample_art::detail
