// The game-style screen: status panel, experience bar, menus, quick slots, chat and mini map.
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "GameScreenArt.h"
#include "Lettering.h"
#include "Paint.h"

namespace sample_art {

using namespace detail;

namespace {

// Palette for the screen's panels: kNavy and kSteel are the body colours, kGold is the trim, and
// kRim is the dark outline used for glyph rims and panel edges.
const QColor kNavy(28, 36, 58);
const QColor kSteel(74, 92, 128);
const QColor kGold(236, 196, 92);
const QColor kRim(16, 18, 28);

// The status panel's and the experience bar's glyphs pixel by pixel, one text a row ('#' ink): 4 x 7
// for the HP and MP numbers (with the separator, drawn as a slash), 5 x 8 for the level, 3 x 6 for the
// experience bar, whose yellow gauge is six pixels high. Each glyph differs from every other by whole
// strokes, so that the numbers read at 1:1.
using PixelRows = std::vector<const char*>;
const std::map<char, PixelRows> kGaugeDigits = {
    {'0', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'1', {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"}},
    {'2', {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}},
    {'3', {"###.", "...#", "...#", ".##.", "...#", "...#", "###."}},
    {'4', {"#..#", "#..#", "#..#", "####", "...#", "...#", "...#"}},
    {'5', {"####", "#...", "###.", "...#", "...#", "#..#", ".##."}},
    {'6', {".###", "#...", "#...", "###.", "#..#", "#..#", ".##."}},
    {'7', {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."}},
    {'8', {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}},
    {'9', {".##.", "#..#", "#..#", ".###", "...#", "...#", "###."}},
    {'\\', {"...#", "...#", "..#.", "..#.", ".#..", ".#..", "#..."}},
};
const std::map<char, PixelRows> kLevelDigits = {
    {'0', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'3', {".###.", "#...#", "....#", "..##.", "....#", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "...#."}},
    {'5', {"#####", "#....", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "...#.", "..#..", "..#..", "..#..", "..#.."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
};
const std::map<char, PixelRows> kExpGlyphs = {
    {'0', {"###", "#.#", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", "..#", ".#.", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "..#", "###"}},
    {'4', {"#.#", "#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", ".#.", "#.#", "#.#", "###"}}, {'9', {"###", "#.#", "#.#", "###", "..#", "##."}},
    {'[', {"##.", "#..", "#..", "#..", "#..", "##."}}, {']', {".##", "..#", "..#", "..#", "..#", ".##"}},
    {'%', {"#.#", "..#", ".#.", ".#.", "#..", "#.#"}}, {'.', {"...", "...", "...", "...", "##.", "##."}},
};

// A glyph drawn from Rows without smoothing: the ink in Fill, ringed by a one-pixel dark rim that
// keeps it apart from the gauge below and from its neighbours, in a cell one pixel larger than the
// rows on every side; origin at the top left.
Picture PixelGlyph(const PixelRows& rows, QColor fill) {
  // The width is taken from the first row and the height from the row count, each plus 2 for the
  // rim. A 4 x 7 gauge digit gives a 6 x 9 canvas, a 5 x 8 level digit 7 x 10, and a 3 x 6
  // experience glyph 5 x 8. Rows must be non-empty and all of equal length.
  const int w = static_cast<int>(std::char_traits<char>::length(rows.front())) + 2;
  const int h = static_cast<int>(rows.size()) + 2;
  // ink is false on the outer ring and anywhere outside it. The neighbour tests below can
  // therefore ask about coordinates from -1 to w without indexing past rows.
  const auto ink = [&rows, w, h](int x, int y) {
    return x >= 1 && y >= 1 && x < w - 1 && y < h - 1 && rows[static_cast<std::size_t>(y - 1)][x - 1] == '#';
  };
  QImage canvas = NewCanvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Ink pixels take Fill. Any other pixel with ink among its eight neighbours becomes kRim,
      // including diagonal neighbours, so corners get rimmed too. All other pixels stay as
      // NewCanvas left them.
      if (ink(x, y)) {
        canvas.setPixelColor(x, y, fill);
        continue;
      }
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (ink(x + dx, y + dy)) canvas.setPixelColor(x, y, kRim);
    }
  return Finish(canvas, QPoint(0, 0));
}

// A bevelled rounded box filling Rect.
void Box(QPainter& p, const QRectF& rect, QColor base, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0, Light(base, 0.35));
  g.setColorAt(0.5, base);
  g.setColorAt(1, Dark(base, 0.25));
  FillOutlined(p, path, g, kRim, 1.0);
  // The highlight line runs 1.5 below the top, inset by the radius so it stays off the rounded
  // corners.
  p.setPen(QPen(WithAlpha(Qt::white, 90), 1.0));
  p.drawLine(QPointF(rect.left() + radius, rect.top() + 1.5), QPointF(rect.right() - radius, rect.top() + 1.5));
}

// The base colour of a button in a state.
QColor StateColor(QColor base, int state) {
  // State 0 and any unlisted value return base unchanged. State 3 gives a flat grey whatever the
  // base.
  switch (state) {
    case 1: return Light(base, 0.25);
    case 2: return Dark(base, 0.2);
    case 3: return QColor(128, 128, 128);
    default: return base;
  }
}

// A small symbol in a Size x Size square at Centre: circle, square, triangle, diamond, star, bars.
void Symbol(QPainter& p, int index, QPointF centre, double size, QColor colour) {
  const double r = size / 2;
  // The pen and brush stay set on p after the call. Anything drawn next with p inherits them
  // unless it sets its own.
  p.setPen(QPen(Dark(colour, 0.5), 1.0));
  p.setBrush(colour);
  QPainterPath path;
  switch (index % 6) {
    case 0: path.addEllipse(centre, r, r); break;
    case 1: path.addRect(QRectF(centre.x() - r, centre.y() - r, size, size)); break;
    case 2:
      path.moveTo(centre + QPointF(0, -r));
      path.lineTo(centre + QPointF(r, r));
      path.lineTo(centre + QPointF(-r, r));
      path.closeSubpath();
      break;
    case 3:
      path.moveTo(centre + QPointF(0, -r));
      path.lineTo(centre + QPointF(r, 0));
      path.lineTo(centre + QPointF(0, r));
      path.lineTo(centre + QPointF(-r, 0));
      path.closeSubpath();
      break;
    case 4:
      // The star has ten points 36 degrees apart, starting straight up. The even points lie at r
      // and the odd ones at 0.45r, which gives five tips.
      for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double rr = k % 2 ? r * 0.45 : r;
        const QPointF q = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (k == 0)
          path.moveTo(q);
        else
          path.lineTo(q);
      }
      path.closeSubpath();
      break;
    default:
      // The three bars are 2 high and full width, centred at -0.66r, 0 and +0.66r.
      for (int k = -1; k <= 1; ++k) path.addRect(QRectF(centre.x() - r, centre.y() + k * r * 0.66 - 1, size, 2));
      break;
  }
  p.drawPath(path);
}

// The name of a key by its keyboard scan code, as its key cap shows it.
QString KeyName(int code) {
  // The search is linear and the first matching code wins. Codes 42 and 54 both read "Shift".
  static const std::array<std::pair<int, const char*>, 22> names = {{
      {1, "Esc"},    {14, "Back"}, {15, "Tab"}, {28, "Enter"}, {29, "Ctrl"}, {42, "Shift"}, {54, "Shift"}, {56, "Alt"},
      {57, "Space"}, {59, "F1"},   {60, "F2"},  {61, "F3"},    {62, "F4"},   {71, "Home"},  {73, "PgUp"},  {79, "End"},
      {81, "PgDn"},  {82, "Ins"},  {83, "Del"}, {41, "`"},     {12, "-"},    {13, "="},
  }};
  for (const auto& [c, name] : names)
    if (c == code) return QString::fromLatin1(name);
  // The letter rows of the keyboard.
  static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int firsts[] = {16, 30, 44};
  // A code minus its row's first code indexes that row's letters. For example, 16 gives Q, 25
  // gives P, 30 gives A and 50 gives M. Codes before a row's start or past its length, such as 26
  // or 40, fall through.
  for (int r = 0; r < 3; ++r) {
    const int at = code - firsts[r];
    if (at >= 0 && at < int(std::char_traits<char>::length(rows[r]))) return QString(QChar(rows[r][at]));
  }
  // Codes 2 to 11 are the digit row. (code - 1) % 10 maps 2 to 1, 10 to 9 and 11 to 0.
  if (code >= 2 && code <= 11) return QString::number((code - 1) % 10);
  // Any other code shows as its number, so a cap is never left blank.
  return QString::number(code);
}

}  // namespace

std::map<char, Picture> GaugeNumberGlyphs() {
  std::map<char, Picture> glyphs;
  // Every character in the table becomes one glyph picture, so the result has exactly the table's
  // keys, all built up front.
  for (const auto& [c, rows] : kGaugeDigits) glyphs[c] = PixelGlyph(rows, QColor(250, 250, 250));
  return glyphs;
}

std::map<char, Picture> LevelNumberGlyphs() {
  std::map<char, Picture> glyphs;
  for (const auto& [c, rows] : kLevelDigits) glyphs[c] = PixelGlyph(rows, QColor(240, 200, 90));
  return glyphs;
}

std::map<char, Picture> ExpNumberGlyphs() {
  std::map<char, Picture> glyphs;
  for (const auto& [c, rows] : kExpGlyphs) glyphs[c] = PixelGlyph(rows, QColor(255, 255, 255));
  return glyphs;
}

Picture StatusBackground() {
  QImage canvas = NewCanvas(200, 44);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath path;
  // The 0.5 offsets centre the 1-pixel outline on pixel centres. The 199 x 43 size keeps it inside
  // the 200 x 44 canvas.
  path.addRoundedRect(QRectF(0.5, 0.5, 199, 43), 6, 6);
  QLinearGradient g(0, 0, 0, 44);
  g.setColorAt(0, WithAlpha(kSteel, 235));
  g.setColorAt(1, WithAlpha(kNavy, 235));
  FillOutlined(p, path, g, kRim, 1.0);
  // Gauge wells.
  for (int y : {4, 20}) {
    QPainterPath well;
    well.addRoundedRect(QRectF(21.5, y - 0.5, 174, 14), 3, 3);
    FillOutlined(p, well, QColor(12, 14, 22), Dark(kSteel, 0.3), 1.0);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 60, 60));
  // The red and blue dots sit left of the wells at x 11, one beside each well.
  p.drawEllipse(QPointF(11, 10), 5, 5);
  p.setBrush(QColor(70, 120, 230));
  p.drawEllipse(QPointF(11, 26), 5, 5);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture StatusCover() {
  QImage canvas = NewCanvas(210, 70);
  QPainter p(&canvas);
  Prepare(p);
  // The level badge at the left and the name plate at the top.
  QPainterPath badge;
  badge.addRoundedRect(QRectF(20.5, 4.5, 60, 18), 8, 8);
  QLinearGradient g(0, 4, 0, 22);
  g.setColorAt(0, Light(kNavy, 0.2));
  g.setColorAt(1, kNavy);
  // The badge spans 20.5..80.5 and the plate 82.5..200.5, so the two sit side by side with a
  // 2-pixel gap.
  FillOutlined(p, badge, g, kGold, 1.2);
  QPainterPath plate;
  plate.addRoundedRect(QRectF(82.5, 1.5, 118, 20), 5, 5);
  FillOutlined(p, plate, WithAlpha(QColor(12, 16, 28), 210), Dark(kGold, 0.2), 1.0);
  // A gold rim along the panel's top edge.
  p.setPen(QPen(kGold, 1.4));
  // The gold rim is drawn only at 6..18 and 202..206 at y 24.5, the stretches left of the badge
  // and right of the plate.
  p.drawLine(QPointF(6, 24.5), QPointF(18, 24.5));
  p.drawLine(QPointF(202, 24.5), QPointF(206, 24.5));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture LevelBadge() {
  QImage canvas = NewCanvas(12, 10);
  QPainter p(&canvas);
  Prepare(p);
  // "L" and "v" as strokes.
  p.setPen(QPen(kGold, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 8.5));
  p.drawLine(QPointF(1.5, 8.5), QPointF(5, 8.5));
  p.drawLine(QPointF(6.5, 4.5), QPointF(8.5, 8.5));
  p.drawLine(QPointF(8.5, 8.5), QPointF(10.5, 4.5));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture Gauge(bool hp) {
  QImage canvas = NewCanvas(172, 12);
  QPainter p(&canvas);
  Prepare(p);
  const QColor base = hp ? QColor(222, 48, 48) : QColor(48, 110, 232);
  QLinearGradient g(0, 0, 0, 12);
  g.setColorAt(0, Light(base, 0.55));
  g.setColorAt(0.45, base);
  g.setColorAt(1, Dark(base, 0.3));
  QPainterPath bar;
  // The bar fills the whole 172 x 12 canvas, with only its corners rounded.
  bar.addRoundedRect(QRectF(0, 0, 172, 12), 3, 3);
  p.fillPath(bar, g);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ExpBack(int width) {
  QImage canvas = NewCanvas(width, 10);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient g(0, 0, 0, 10);
  g.setColorAt(0, QColor(60, 64, 80));
  g.setColorAt(1, QColor(18, 20, 28));
  p.fillRect(QRect(0, 0, width, 10), g);
  p.setPen(QPen(kGold, 1.0));
  p.drawLine(QPointF(0, 0.5), QPointF(width, 0.5));
  // "EXP" mark at the left as three bars.
  p.setPen(QPen(kGold, 1.5));
  // The three bars stand 3 apart at x 3, 6 and 9.
  for (int k = 0; k < 3; ++k) p.drawLine(QPointF(3 + 3 * k, 3), QPointF(3 + 3 * k, 8));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ExpGauge(int width) {
  // The gauge is 17 narrower than ExpBack's width; for example, width 800 gives 783. The floor of
  // 1 keeps the canvas valid when width is 17 or less.
  const int w = std::max(1, width - 17);
  QImage canvas = NewCanvas(w, 6);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient g(0, 0, 0, 6);
  g.setColorAt(0, QColor(250, 244, 140));
  g.setColorAt(1, QColor(196, 170, 40));
  p.fillRect(QRect(0, 0, w, 6), g);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ExpCover(int width) {
  // The cover is 100 narrower than the width, again with a floor of 1.
  const int w = std::max(1, width - 100);
  QImage canvas = NewCanvas(w, 8);
  QPainter p(&canvas);
  Prepare(p);
  p.setPen(QPen(WithAlpha(kRim, 150), 1.0));
  for (int k = 1; k < 10; ++k) {
    // The nine ticks fall at tenths of the width. With w 700 they are at 70, 140 ... 630, each
    // plus 0.5 so the 1-pixel line lands on a pixel column.
    const double x = std::round(w * k / 10.0) + 0.5;
    p.drawLine(QPointF(x, 1), QPointF(x, 7));
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture MenuButton(int index, int state) {
  QImage canvas = NewCanvas(30, 30);
  QPainter p(&canvas);
  Prepare(p);
  const std::array<QColor, 6> bases = {QColor(214, 150, 40), QColor(90, 160, 90),   QColor(80, 120, 200),
                                       QColor(160, 90, 170), QColor(110, 110, 130), QColor(190, 80, 70)};
  // The colour is picked by index % 6 and then shaded by state with StateColor.
  const QColor base = StateColor(bases[static_cast<std::size_t>(index % 6)], state);
  QPainterPath disc;
  // Only the disc drops 0.6 when pressed. The symbol stays centred at (15, 15).
  disc.addEllipse(QPointF(15, 15 + (state == 2 ? 0.6 : 0)), 13.5, 13.5);
  // The radial highlight is centred up and to the left of the disc's centre, at (11, 9) against
  // (15, 15).
  QRadialGradient g(QPointF(11, 9), 18);
  g.setColorAt(0, Light(base, 0.5));
  g.setColorAt(1, Dark(base, 0.2));
  FillOutlined(p, disc, g, kRim, 1.2);
  Symbol(p, index, QPointF(15, 15), 11, QColor(250, 248, 236));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture SubmenuTitle(int index, const QString& caption) {
  QImage canvas = NewCanvas(100, 28);
  QPainter p(&canvas);
  Prepare(p);
  const std::array<QColor, 5> bases = {QColor(90, 160, 90), QColor(80, 120, 200), QColor(160, 90, 170),
                                       QColor(110, 110, 130), QColor(190, 80, 70)};
  // These five bases equal MenuButton's bases 1 to 5, and the symbol index below is index + 1.
  // SubmenuTitle(i) therefore shares colour and symbol with MenuButton(i + 1) for i 0 to 4.
  Box(p, QRectF(2.5, 2.5, 95, 22), bases[static_cast<std::size_t>(index % 5)], 5);
  Symbol(p, index + 1, QPointF(13, 13.5), 9, QColor(250, 248, 236));
  LetterIn(p, QRectF(23, 2.5, 71, 22), Qt::AlignLeft, caption, 11, QColor(250, 248, 236), Weight::Bold, kRim);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture SubmenuBack(int piece) {
  // Piece 0 is the 30-high top, piece 1 the 1-high middle, and any other value the 12-high bottom.
  const int height = piece == 0 ? 30 : piece == 1 ? 1 : 12;
  QImage canvas = NewCanvas(100, height);
  QPainter p(&canvas);
  Prepare(p);
  const QColor fill = WithAlpha(QColor(24, 30, 48), 230);
  QPainterPath path;
  // Each piece draws only its part of one outlined shape. The top's rectangle runs 8 below its
  // canvas, so only the upper corners show. The middle overhangs 1 above and below, so only its
  // side edges show. The bottom starts 8 above its canvas, so only the lower corners show.
  if (piece == 0) {
    path.addRoundedRect(QRectF(0.5, 0.5, 99, height + 8), 6, 6);
  } else if (piece == 1) {
    path.addRect(QRectF(0.5, -1, 99, height + 2));
  } else {
    path.addRoundedRect(QRectF(0.5, -8, 99, height + 7.5), 6, 6);
  }
  FillOutlined(p, path, fill, kGold, 1.0);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture SubmenuButton(int index, int state, const QString& caption) {
  QImage canvas = NewCanvas(88, 18);
  QPainter p(&canvas);
  Prepare(p);
  // State 0 draws no background, only the symbol and caption.
  if (state != 0) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, 87, 17), 4, 4);
    // Disabled uses a translucent grey. Hover and pressed use kSteel shaded by StateColor at alpha
    // 200.
    p.fillPath(path, state == 3 ? QColor(80, 80, 80, 120) : WithAlpha(StateColor(kSteel, state), 200));
  }
  const QColor ink = state == 3 ? QColor(150, 150, 150) : QColor(236, 232, 214);
  Symbol(p, index, QPointF(9, 9), 8, state == 3 ? ink : kGold);
  LetterIn(p, QRectF(18, 0, 68, 18), Qt::AlignLeft, caption, 10, ink);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture QuickSlotBack() {
  QImage canvas = NewCanvas(585, 76);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, 584, 75), 5, 5);
  FillOutlined(p, path, WithAlpha(kNavy, 215), kRim, 1.0);
  // There are 2 rows of 16 slots, stepping 35 across and 36 down. The last slot ends at 13.5 + 525
  // + 33 = 571.5 and the second row at 74.5, both inside the 585 x 76 panel.
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 16; ++i) {
      QPainterPath slot;
      slot.addRoundedRect(QRectF(13.5 + 35 * i, 5.5 + 36 * row, 33, 33), 3, 3);
      FillOutlined(p, slot, QColor(14, 16, 26), Dark(kSteel, 0.2), 1.0);
    }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture QuickSlotCover() {
  QImage canvas = NewCanvas(585, 76);
  QPainter p(&canvas);
  Prepare(p);
  p.setPen(QPen(kGold, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1.5, 1.5, 582, 73), 5, 5);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ExtendButton(int state) {
  QImage canvas = NewCanvas(12, 76);
  QPainter p(&canvas);
  Prepare(p);
  Box(p, QRectF(0.5, 0.5, 11, 75), StateColor(kSteel, state), 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 248, 236));
  // The triangle points left, with its tip at x 3.5 on the button's vertical centre at 38.
  p.drawPolygon(QPolygonF({QPointF(8, 32), QPointF(8, 44), QPointF(3.5, 38)}));
  p.end();
  // This is the only picture in this file finished with a non-zero origin.
  return Finish(canvas, QPoint(14, 0));
}

Picture KeyCap(int code) {
  QImage canvas = NewCanvas(33, 33);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath cap;
  cap.addRoundedRect(QRectF(1.5, 1.5, 30, 30), 4, 4);
  QLinearGradient g(0, 0, 0, 33);
  g.setColorAt(0, QColor(96, 106, 132));
  g.setColorAt(1, QColor(52, 58, 78));
  FillOutlined(p, cap, g, kRim, 1.0);
  // The key's name in the upper left corner, where the slot's icon leaves it readable.
  LetterIn(p, QRectF(4, 3, 25, 10), Qt::AlignLeft, KeyName(code), 9, QColor(240, 236, 220), Weight::Bold, kRim);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ChatTarget(int index, int state, const QString& caption) {
  QImage canvas = NewCanvas(46, 16);
  QPainter p(&canvas);
  Prepare(p);
  const std::array<QColor, 5> bases = {QColor(200, 200, 200), QColor(230, 140, 60), QColor(90, 190, 110),
                                       QColor(110, 150, 230), QColor(200, 110, 200)};
  // The cell uses the base darkened by 0.3 and then shaded for state. The caption's outline colour
  // darkens the raw base by 0.5 and ignores state.
  Box(p, QRectF(0.5, 0.5, 45, 15), StateColor(Dark(bases[static_cast<std::size_t>(index % 5)], 0.3), state), 4);
  LetterIn(p, QRectF(3, 0.5, 40, 15), Qt::AlignHCenter, caption, 9, QColor(250, 248, 236), Weight::Bold,
           Dark(bases[static_cast<std::size_t>(index % 5)], 0.5));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ChatViewPiece(int piece) {
  // This uses the same three-piece scheme as SubmenuBack: a 15-high top with a grip, a 1-high
  // middle and a 20-high bottom.
  const int height = piece == 0 ? 15 : piece == 1 ? 1 : 20;
  QImage canvas = NewCanvas(410, height);
  QPainter p(&canvas);
  Prepare(p);
  const QColor fill = WithAlpha(QColor(10, 12, 20), 150);
  if (piece == 1) {
    p.fillRect(QRect(0, 0, 410, 1), fill);
    // The middle piece draws its side edges as single kSteel pixels at x 0 and 409, which matches
    // the outline of the other pieces.
    p.fillRect(QRect(0, 0, 1, 1), kSteel);
    p.fillRect(QRect(409, 0, 1, 1), kSteel);
  } else {
    QPainterPath path;
    if (piece == 0)
      path.addRoundedRect(QRectF(0.5, 0.5, 409, height + 6), 5, 5);
    else
      path.addRoundedRect(QRectF(0.5, -6, 409, height + 5.5), 5, 5);
    FillOutlined(p, path, fill, kSteel, 1.0);
    if (piece == 0) {
      // The grip of the edge the user drags.
      p.setPen(QPen(WithAlpha(Qt::white, 140), 1.0));
      for (int k = 0; k < 3; ++k) p.drawLine(QPointF(195, 4.5 + 2 * k), QPointF(215, 4.5 + 2 * k));
    }
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ChatEnterStrip() {
  QImage canvas = NewCanvas(760, 24);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, 759, 23), 6, 6);
  FillOutlined(p, path, WithAlpha(kNavy, 230), kSteel, 1.0);
  // The typing field, under the edit box once the strip is drawn at its scale.
  QPainterPath field;
  field.addRoundedRect(QRectF(108.5, 3.5, 426, 17), 3, 3);
  FillOutlined(p, field, QColor(8, 10, 16), Dark(kSteel, 0.2), 1.0);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ChatButton(int index, int state) {
  QImage canvas = NewCanvas(20, 20);
  QPainter p(&canvas);
  Prepare(p);
  Box(p, QRectF(0.5, 0.5, 19, 19), StateColor(kSteel, state), 4);
  Symbol(p, index, QPointF(10, 10), 8, QColor(250, 248, 236));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture MiniMapFrame(const std::string& piece) {
  // One frame around a 160 x 100 picture area at (9, 62), then the piece cut from it.
  constexpr int kPicW = 160, kPicH = 100, kW = kPicW + 18, kH = kPicH + 71;
  QImage frame = NewCanvas(kW, kH);
  {
    QPainter p(&frame);
    Prepare(p);
    QPainterPath outer;
    outer.addRoundedRect(QRectF(0.5, 0.5, kW - 1, kH - 1), 8, 8);
    QLinearGradient g(0, 0, 0, 62);
    g.setColorAt(0, WithAlpha(Light(kNavy, 0.15), 235));
    g.setColorAt(1, WithAlpha(kNavy, 235));
    FillOutlined(p, outer, g, kRim, 1.0);
    p.setPen(QPen(WithAlpha(kGold, 200), 1.0));
    p.drawLine(QPointF(6, 2.5), QPointF(kW - 6, 2.5));
    // Clear mode punches the picture area fully transparent. SourceOver is then restored so the
    // steel border can be drawn one pixel outside that area.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(9, 62, kPicW, kPicH), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(kSteel, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8.5, 61.5, kPicW + 1, kPicH + 1));
  }
  QRect cut;
  // The corner cuts are 64 wide; the north ones are 67 high, reaching 5 pixels into the picture's
  // top border row area. The edge cuts are 1-pixel strips meant to be repeated: "n" and "s" are 1
  // wide, "w" and "e" 1 high. Any name not listed, "se" included, gives the bottom-right corner.
  if (piece == "nw")
    cut = QRect(0, 0, 64, 67);
  else if (piece == "n")
    cut = QRect(64, 0, 1, 62);
  else if (piece == "ne")
    cut = QRect(kW - 64, 0, 64, 67);
  else if (piece == "w")
    cut = QRect(0, 67, 9, 1);
  else if (piece == "e")
    cut = QRect(kW - 9, 67, 9, 1);
  else if (piece == "sw")
    cut = QRect(0, kH - 27, 64, 27);
  else if (piece == "s")
    cut = QRect(64, kH - 9, 1, 9);
  else
    cut = QRect(kW - 64, kH - 27, 64, 27);
  return Finish(frame.copy(cut), QPoint(0, 0));
}

Picture MiniMapButton(int index, int state) {
  QImage canvas = NewCanvas(13, 13);
  QPainter p(&canvas);
  Prepare(p);
  Box(p, QRectF(0.5, 0.5, 12, 12), StateColor(kSteel, state), 2.5);
  p.setPen(QPen(state == 3 ? QColor(170, 170, 170) : QColor(250, 248, 236), 1.4, Qt::SolidLine, Qt::RoundCap));
  // Index 0 to 3 draw their own marks, and any other index draws the single bar.
  switch (index) {
    case 0: p.drawEllipse(QPointF(6.5, 6.5), 2.2, 2.2); break;        // NPC list
    case 1: p.drawRect(QRectF(3.5, 3.5, 6, 6)); break;                // world map
    case 2: p.drawLine(QPointF(3.5, 9.5), QPointF(9.5, 3.5)); break;  // bigger
    case 3:                                                           // largest
      p.drawLine(QPointF(3.5, 6.5), QPointF(9.5, 6.5));
      p.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 9.5));
      break;
    default: p.drawLine(QPointF(3.5, 6.5), QPointF(9.5, 6.5)); break;  // smallest
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture MiniMapMark(const std::string& kind) {
  // "npc" gets a 5-pixel canvas and every other kind 7. Kinds other than "npc" and "portal" get
  // the yellow dot.
  const int size = kind == "npc" ? 5 : 7;
  QImage canvas = NewCanvas(size, size);
  QPainter p(&canvas);
  Prepare(p);
  const double c = size / 2.0;
  if (kind == "npc") {
    QPainterPath d;
    // The diamond's corners are inset 0.3 from the canvas edges, so its 0.8 outline stays within
    // the 5 x 5 canvas.
    d.moveTo(c, 0.3);
    d.lineTo(size - 0.3, c);
    d.lineTo(c, size - 0.3);
    d.lineTo(0.3, c);
    d.closeSubpath();
    FillOutlined(p, d, QColor(90, 230, 120), QColor(10, 60, 20), 0.8);
  } else if (kind == "portal") {
    QPainterPath ring;
    ring.addEllipse(QPointF(c, c), c - 0.5, c - 0.5);
    FillOutlined(p, ring, QColor(110, 170, 255), QColor(20, 40, 110), 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(c, c), 1.0, 1.0);
  } else {
    QPainterPath dot;
    dot.addEllipse(QPointF(c, c), c - 0.5, c - 0.5);
    FillOutlined(p, dot, QColor(255, 230, 40), QColor(120, 60, 0), 1.0);
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture MapMark() {
  QImage canvas = NewCanvas(38, 38);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath shield;
  // The shield's two curves meet at the point (19, 36). Both sides mirror about x 19.
  shield.moveTo(19, 2);
  shield.lineTo(34, 8);
  shield.cubicTo(34, 24, 26, 32, 19, 36);
  shield.cubicTo(12, 32, 4, 24, 4, 8);
  shield.closeSubpath();
  QLinearGradient g(0, 2, 0, 36);
  g.setColorAt(0, QColor(120, 190, 110));
  g.setColorAt(1, QColor(50, 110, 60));
  FillOutlined(p, shield, g, kRim, 1.4);
  // A little house.
  p.setPen(QPen(QColor(250, 244, 220), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(11, 19), QPointF(19, 11), QPointF(27, 19)}));
  p.drawRect(QRectF(13.5, 19, 11, 9));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

}  // namespace sample_art
