// The character windows: statistics (main, detail and hyper-stat pages), event list and skills.
#include "CharacterWindowsArt.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Lettering.h"
#include "Paint.h"

namespace sample_art {

using namespace detail;

namespace {

// Shared palette for the layers below: kCaption and kValue tint the two cells of each Row, kGold
// tints heading edges, some symbols and the selected event tab, and kRim outlines the larger
// panels.
const QColor kRim(40, 44, 60);
const QColor kCaption(186, 198, 222);
const QColor kValue(252, 250, 244);
const QColor kGold(232, 190, 84);
const QColor kNight(34, 40, 62);

// A rounded, outlined box with a soft vertical gradient.
void Cell(QPainter& p, const QRectF& rect, QColor base, double radius = 2.5) {
  // The gradient runs from the cell's top edge to its bottom edge, lightened at the top and
  // slightly darkened at the bottom. The outline is a darker shade of the same base, so one colour
  // sets the whole cell. The radius defaults to 2.5 on both corner axes.
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  QLinearGradient g(rect.topLeft(), rect.bottomLeft());
  g.setColorAt(0, Light(base, 0.2));
  g.setColorAt(1, Dark(base, 0.06));
  FillOutlined(p, path, g, Dark(base, 0.35), 1.0);
}

// A small symbol: circle, square, triangle, diamond, cross, bars.
void Symbol(QPainter& p, int index, QPointF c, double r, QColor colour) {
  QPainterPath path;
  // The shape is chosen by index % 6, so indices wrap: 7 gives 1, a square. A negative index gives
  // a negative remainder, for example -2, which matches no case and falls to the bars.
  switch (index % 6) {
    case 0: path.addEllipse(c, r, r); break;
    case 1: path.addRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)); break;
    case 2:
      path.moveTo(c + QPointF(0, -r));
      path.lineTo(c + QPointF(r, r));
      path.lineTo(c + QPointF(-r, r));
      path.closeSubpath();
      break;
    case 3:
      path.moveTo(c + QPointF(0, -r));
      path.lineTo(c + QPointF(r, 0));
      path.lineTo(c + QPointF(0, r));
      path.lineTo(c + QPointF(-r, 0));
      path.closeSubpath();
      break;
    case 4:
      // The two overlapping bars make a plus. WindingFill keeps their overlap filled; the path's
      // default odd-even rule would cut the centre square out.
      path.addRect(QRectF(c.x() - r, c.y() - r / 3, 2 * r, 2 * r / 3));
      path.addRect(QRectF(c.x() - r / 3, c.y() - r, 2 * r / 3, 2 * r));
      path.setFillRule(Qt::WindingFill);
      break;
    default:
      // The three bars are 1.6 high, centred at offsets -0.7r, 0 and +0.7r. With r 3.5 their
      // centres are 2.45 apart.
      for (int k = -1; k <= 1; ++k) path.addRect(QRectF(c.x() - r, c.y() + k * r * 0.7 - 0.8, 2 * r, 1.6));
      break;
  }
  FillOutlined(p, path, colour, Dark(colour, 0.5), 0.8);
}

const QColor kCaptionInk(52, 60, 92);

// A caption cell (symbol and caption) and a value cell on one row.
void Row(QPainter& p, int y, double captionLeft, double captionRight, double valueRight, int symbol,
         const QString& caption) {
  // The caption cell spans captionLeft to captionRight, starting 1.5 above y and 16 high. The
  // value cell starts 2 past captionRight, which leaves a gap between the cells. For example,
  // Row(p, 30, 10, 70, 202, ...) gives a caption cell over 10..70 and a value cell over 72..202.
  Cell(p, QRectF(captionLeft, y - 1.5, captionRight - captionLeft, 16), kCaption);
  // The tint factor (symbol % 3) / 2.0 is 0, 0.5 or 1.0 in turn, so neighbouring rows alternate
  // between three shades.
  Symbol(p, symbol, QPointF(captionLeft + 8, y + 6.5), 3.5, Mix(kGold, QColor(90, 120, 200), (symbol % 3) / 2.0));
  // The caption text starts 14 past captionLeft. This clears the symbol, which is centred at +8
  // with radius 3.5 and so ends at +11.5.
  LetterIn(p, QRectF(captionLeft + 14, y - 1.5, captionRight - captionLeft - 16, 16), Qt::AlignLeft, caption, 9,
           kCaptionInk);
  Cell(p, QRectF(captionRight + 2, y - 1.5, valueRight - captionRight - 2, 16), kValue);
}

// A band with a gold edge, for a section heading.
void Heading(QPainter& p, const QRectF& rect, const QString& text) {
  Cell(p, rect, QColor(96, 112, 156), 3);
  // The gold line sits 1.5 above the band's bottom and is inset 3 on each side. It is drawn over
  // the cell so that it stays visible.
  p.setPen(QPen(kGold, 1.0));
  p.drawLine(QPointF(rect.left() + 3, rect.bottom() - 1.5), QPointF(rect.right() - 3, rect.bottom() - 1.5));
  // The text size is min(11, height - 3). The 12-high hyper-stat heading gets 9, and bands 14 or
  // more high get 11.
  LetterIn(p, QRectF(rect.left() + 8, rect.top(), rect.width() - 16, rect.height() - 1), Qt::AlignLeft, text,
           std::min(11.0, rect.height() - 3), QColor(244, 240, 224), Weight::Bold, QColor(50, 58, 90));
}

// Paint runs the drawing on a painter set up by Prepare and passes the whole canvas to Finish with
// Origin. It does not go through CropFinish as Layer does.
Picture Paint(QSize size, const std::function<void(QPainter&)>& draw, QPoint origin = {0, 0}) {
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  draw(p);
  // The painter has to end before the canvas is handed on, so that all painting has reached the
  // image.
  p.end();
  return Finish(canvas, origin);
}

// A layer painted on a canvas of its window's size, cut to what it covers: it lands at the same
// place and leaves the rest of the window (the title strip above all) to the window.
Picture Layer(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  draw(p);
  p.end();
  return CropFinish(canvas, QPoint(0, 0), 0);
}

// The top rows start at y 30 and step 18, so the seventh lands at 138. The stat rows start at 207,
// below StatMain3's heading at 158 and AP box at 178.5. The stat rows pass i + 1 as the symbol, so
// STR starts at the square.
Picture StatMain2() {
  return Layer(kStatMainSize, [](QPainter& p) {
    const char* const top[] = {"NAME", "JOB", "GUILD", "FAME", "DAMAGE", "HP", "MP"};
    const char* const stats[] = {"STR", "DEX", "INT", "LUK"};
    for (int i = 0; i < 7; ++i) Row(p, 30 + 18 * i, 10, 70, 202, i, top[i]);
    for (int i = 0; i < 4; ++i) Row(p, 207 + 18 * i, 10, 70, 202, i + 1, stats[i]);
  });
}

Picture StatMain3() {
  return Layer(kStatMainSize, [](QPainter& p) {
    // The heading fills the gap between StatMain2's last top row (138) and its first stat row
    // (207). The AP box follows 4.5 below the heading's bottom.
    Heading(p, QRectF(8, 158, 196, 16), "Abilities");
    // The ability-point box.
    Cell(p, QRectF(10, 178.5, 56, 16), kCaption);
    Symbol(p, 4, QPointF(18, 186.5), 3.5, kGold);
    LetterIn(p, QRectF(24, 178.5, 40, 16), Qt::AlignLeft, "AP", 9, kCaptionInk);
    Cell(p, QRectF(68, 178.5, 48, 16), kValue);
  });
}

Picture StatDetail2() {
  // The eight rows fall at 42 + 18 * i, from 42 to 168. HONOUR at 287 sits below StatDetail3's
  // heading at 194 and StatDetail4's panel, which spans 220 to 282.
  return Layer(kStatDetailSize, [](QPainter& p) {
    // Left captions, and the small captions of the right column's values (none on an empty cell).
    const char* const left[] = {"ATTACK", "DMG+", "FINAL", "CRIT", "CRIT DMG", "RESIST", "DEFENCE", "SPEED"};
    const char* const right[] = {"", "BOSS", "PIERCE", "", "", "STEADY", "", "JUMP"};
    for (int i = 0; i < 8; ++i) {
      Row(p, 42 + 18 * i, 8, 72, 162, i, left[i]);
      // Each right-column value cell spans 166..252. Its small caption is right-aligned in
      // 204..248, so an empty entry leaves the cell bare.
      Cell(p, QRectF(166, 42 + 18 * i - 1.5, 86, 16), kValue);
      LetterIn(p, QRectF(204, 42 + 18 * i - 1.5, 44, 16), Qt::AlignRight, right[i], 7.5, QColor(130, 136, 160));
    }
    Row(p, 287, 8, 72, 162, 5, "HONOUR");
  });
}

Picture StatDetail3() {
  return Layer(kStatDetailSize, [](QPainter& p) { Heading(p, QRectF(8, 194, 244, 18), "Talents"); });
}

Picture StatDetail4() {
  return Layer(kStatDetailSize, [](QPainter& p) {
    QPainterPath panel;
    panel.addRoundedRect(QRectF(8, 220, 244, 62), 4, 4);
    // The gradient uses absolute coordinates and spans exactly the panel's top (220) to its bottom
    // (282).
    QLinearGradient g(0, 220, 0, 282);
    g.setColorAt(0, QColor(52, 60, 92));
    g.setColorAt(1, kNight);
    FillOutlined(p, panel, g, kRim, 1.0);
  });
}

Picture HyperStat2() {
  return Layer(kHyperStatSize, [](QPainter& p) {
    QPainterPath list;
    // The list box spans 38..258. The points box below it nests a value cell (150..172) inside a
    // caption cell (108..174), with the symbol at 118 and "Pts" between 124 and 149 so the text
    // stays clear of both.
    list.addRoundedRect(QRectF(10, 38, 164, 220), 3, 3);
    FillOutlined(p, list, QColor(246, 242, 232), Dark(kValue, 0.3), 1.0);
    Cell(p, QRectF(108, 262, 66, 20), kCaption);
    Cell(p, QRectF(150, 264, 22, 16), kValue);
    Symbol(p, 4, QPointF(118, 272), 4, kGold);
    LetterIn(p, QRectF(124, 262, 25, 20), Qt::AlignLeft, "Pts", 8, kCaptionInk);
  });
}

Picture HyperStat3() {
  // The 12-high heading spans 24..36 and ends just above HyperStat2's list box at 38.
  return Layer(kHyperStatSize, [](QPainter& p) { Heading(p, QRectF(10, 24, 164, 12), "Hyper Stats"); });
}

Picture EventList2() {
  return Layer(kEventListSize, [](QPainter& p) {
    Heading(p, QRectF(10, 28, 392, 22), "Moorland Calendar");
    const char* const tabs[] = {"Ongoing", "Upcoming", "Past"};
    for (int i = 0; i < 3; ++i) {
      // The first tab is drawn as the selected one, gold with brown ink. The tabs step 74 and are
      // 70 wide, so their left edges are 12, 86 and 160 with 4-pixel gaps.
      const QColor base = i == 0 ? kGold : kCaption;
      Cell(p, QRectF(12 + 74 * i, 56, 70, 22), base, 4);
      LetterIn(p, QRectF(14 + 74 * i, 56, 66, 22), Qt::AlignHCenter, tabs[i], 10,
               i == 0 ? QColor(90, 60, 20) : QColor(70, 80, 110));
    }
  });
}

Picture Skill3() {
  return Layer(kSkillSize, [](QPainter& p) { Heading(p, QRectF(10, 52, 292, 20), "Skill Book"); });
}

}  // namespace

// Names ending in "backgrnd" return the window frame from WindowFrame with the window's size and
// title. The numbered names return the layers above. "skill/backgrnd2" depends on the skill names,
// so it comes from SkillList instead.
Picture WindowLayer(const std::string& name) {
  if (name == "stat/main/backgrnd") return WindowFrame(kStatMainSize, 401, "Character Stats");
  if (name == "stat/main/backgrnd2") return StatMain2();
  if (name == "stat/main/backgrnd3") return StatMain3();
  if (name == "stat/detail/backgrnd") return WindowFrame(kStatDetailSize, 402, "Details");
  if (name == "stat/detail/backgrnd2") return StatDetail2();
  if (name == "stat/detail/backgrnd3") return StatDetail3();
  if (name == "stat/detail/backgrnd4") return StatDetail4();
  if (name == "hyper/backgrnd") return WindowFrame(kHyperStatSize, 403, "Hyper Stats");
  if (name == "hyper/backgrnd2") return HyperStat2();
  if (name == "hyper/backgrnd3") return HyperStat3();
  if (name == "event/backgrnd") return WindowFrame(kEventListSize, 404, "Event List");
  if (name == "event/backgrnd2") return EventList2();
  if (name == "skill/backgrnd") return WindowFrame(kSkillSize, 405, "Skills");
  if (name == "skill/backgrnd3") return Skill3();
  // Any other name yields a blank 1 x 1 picture rather than failing.
  return Paint(QSize(1, 1), [](QPainter&) {});
}

Picture SkillList(const std::vector<QString>& names) {
  return Layer(kSkillSize, [&names](QPainter& p) {
    QPainterPath list;
    list.addRoundedRect(QRectF(10, 76, 292, 246), 3, 3);
    FillOutlined(p, list, QColor(246, 242, 232), Dark(kValue, 0.3), 1.0);
    // The row count is capped at kSkillListRows: seven names draw five rows, and an empty vector
    // draws only the list box. Row i sits at 82 + 47 * i, so the fifth row's 38-high icon cell
    // ends at 308, inside the list box, which ends at 322.
    const int rows = std::min<int>(static_cast<int>(names.size()), kSkillListRows);
    for (int i = 0; i < rows; ++i) {
      const double y = 82 + 47 * i;
      Cell(p, QRectF(16, y, 38, 38), QColor(120, 140, 190), 4);
      // The icon shape cycles with i. Its tint factor i / 4.0 runs from 0 on the first row to 1.0
      // on the fifth.
      Symbol(p, i, QPointF(35, y + 19), 10, Mix(kGold, QColor(220, 90, 70), i / 4.0));
      // Names are captured by reference. This works because Layer runs the lambda before SkillList
      // returns.
      Letter(p, QPointF(62, y + 16), names[static_cast<std::size_t>(i)], 10, QColor(50, 58, 92));
      Cell(p, QRectF(62, y + 22, 200, 10), kValue, 2);
      Cell(p, QRectF(266, y + 10, 28, 20), kCaption, 3);
      LetterIn(p, QRectF(266, y + 10, 28, 20), Qt::AlignHCenter, "Lv", 9, kCaptionInk);
    }
  });
}

Picture FlatButton(QSize size, int symbol, QColor base, int state, QPoint at, const QString& caption) {
  // Only states 1 to 3 change the fill; 0 and any other value keep base.
  QColor fill = base;
  if (state == 1) fill = Light(base, 0.25);
  if (state == 2) fill = Dark(base, 0.2);
  if (state == 3) fill = QColor(150, 150, 150);
  return Paint(
      size,
      [&](QPainter& p) {
        Cell(p, QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), fill, 4);
        // The pressed state (2) shifts the symbol and caption half a pixel right and down. The
        // cell does not move.
        const double d = state == 2 ? 0.5 : 0.0;
        // The symbol radius is half the height less 4, capped at 5. A 20-high button gets 5 and a
        // 14-high one gets 3. The symbol is centred r + 6 from the left edge.
        const double r = std::min(size.height() / 2.0 - 4, 5.0);
        Symbol(p, symbol, QPointF(r + 6 + d, size.height() / 2.0 + d), r, QColor(250, 248, 240));
        // The caption area begins at 2r + 9, past the symbol's right edge at 2r + 6. Its font size
        // is min(10, height - 6).
        if (size.width() > 30 && !caption.isEmpty())
          LetterIn(p, QRectF(2 * r + 9 + d, d, size.width() - 2 * r - 12, size.height()), Qt::AlignHCenter, caption,
                   std::min(10.0, size.height() - 6.0), QColor(250, 248, 240), Weight::Bold, Dark(fill, 0.3));
      },
      QPoint(-at.x(), -at.y()));
}

Picture HyperStatRow(int n) {
  return Paint(QSize(110, 16), [n](QPainter& p) {
    // The hue steps 37 degrees per row modulo 360: row 0 gets 0, row 9 gets 333 and row 10 gets
    // 10.
    const QColor hue = QColor::fromHsv((n * 37) % 360, 150, 215);
    Cell(p, QRectF(0.5, 0.5, 109, 15), Mix(kCaption, hue, 0.25));
    Symbol(p, n, QPointF(8.5, 8), 4.5, hue);
    static const char* const names[] = {"Strength",     "Agility",     "Wisdom",    "Fortune",    "Vigour",
                                        "Spirit",       "Stamina",     "Keen Eye",  "Sharp Edge", "Piercing",
                                        "Might",        "Giant Bane",  "Steadfast", "Rooted",     "Warding",
                                        "Lanternlight", "Moor Walker", "Fern Lore", "Brass Heart"};
    // The name index is clamped to 0..18, which matches the 19 names. An out-of-range n reuses the
    // first or last name, while the hue, symbol and gauge still use n itself.
    Letter(p, QPointF(17, 9), names[std::clamp(n, 0, 18)], 8, QColor(60, 66, 92));
    // A short gauge whose length differs for every row.
    p.setPen(Qt::NoPen);
    p.setBrush(Dark(hue, 0.2));
    // The length is 18 + (n * 13) % 70. Row 0 gets 18, row 5 gets 83, and row 6 gets 18 + 78 % 70
    // = 26.
    p.drawRect(QRectF(17, 10, 18 + (n * 13) % 70, 2.5));
  });
}

Picture RaiseButton(int state) {
  const QColor fills[] = {QColor(88, 168, 96), QColor(120, 200, 124), QColor(60, 128, 70), QColor(150, 150, 150)};
  // The fill comes from the clamped state, but the press offset below tests the raw state against
  // 2.
  const QColor fill = fills[std::clamp(state, 0, 3)];
  return Paint(QSize(12, 12), [&](QPainter& p) {
    Cell(p, QRectF(0.5, 0.5, 11, 11), fill, 2.5);
    const double d = state == 2 ? 0.5 : 0.0;
    // The plus is two 5-long strokes with round caps, crossing at (6, 6).
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5 + d, 6 + d), QPointF(8.5 + d, 6 + d));
    p.drawLine(QPointF(6 + d, 3.5 + d), QPointF(6 + d, 8.5 + d));
  });
}

Picture EventEntry() {
  return Paint(QSize(380, 120), [](QPainter& p) {
    Cell(p, QRectF(0.5, 0.5, 379, 119), QColor(240, 236, 224), 5);
    // The banner: an evening sky with a sun over hills.
    const QRectF banner(8, 8, 150, 104);
    QLinearGradient sky(banner.topLeft(), banner.bottomLeft());
    sky.setColorAt(0, QColor(64, 96, 180));
    sky.setColorAt(1, QColor(246, 170, 110));
    QPainterPath frame;
    frame.addRoundedRect(banner, 4, 4);
    FillOutlined(p, frame, sky, kRim, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 224, 120));
    // The sun is drawn before the hills, so the hills paint over the part of the sun they overlap.
    // The sun reaches down to y 88, and the hills rise to about 84.
    p.drawEllipse(QPointF(100, 72), 16, 16);
    QPainterPath hills;
    // The hills span x 9..157, just inside the banner's 8..158. They end at 111, one pixel above
    // the banner's bottom, so they stay within its outline.
    hills.moveTo(9, 111);
    hills.cubicTo(40, 70, 80, 100, 110, 84);
    hills.cubicTo(130, 74, 150, 90, 157, 88);
    hills.lineTo(157, 111);
    hills.closeSubpath();
    p.setBrush(QColor(70, 130, 80));
    p.drawPath(hills);
    // Title, text lines and a date strip.
    Letter(p, QPointF(172, 25), "Lantern Night", 13, QColor(50, 56, 84));
    const char* const lines[] = {"Hang a lantern by the fern gate", "and ring the brass bell at dusk.",
                                 "Reward: a jar of heather tea"};
    for (int i = 0; i < 3; ++i)
      Letter(p, QPointF(172, 48 + 16 * i), lines[i], 9.5, QColor(96, 100, 120), Weight::Regular);
    Cell(p, QRectF(172, 92, 120, 16), kGold, 3);
    LetterIn(p, QRectF(172, 92, 120, 16), Qt::AlignHCenter, "Every evening", 9, QColor(90, 60, 20));
  });
}

Picture SkillTab(int index, bool enabled) {
  const int x = 10 + 48 * index;
  // The tabs step 48 from x 10. An enabled tab is 2 taller and starts 2 higher (26 against 28), so
  // both kinds end at y 50.
  const int y = enabled ? 26 : 28;
  const QSize size(46, enabled ? 24 : 22);
  return Paint(
      size,
      [&](QPainter& p) {
        QPainterPath tab;
        // The rounded rectangle runs 4 past the canvas bottom. Its lower corners are cut off, so
        // the tab is rounded only at the top.
        tab.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() + 4.0), 5, 5);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, enabled ? QColor(255, 226, 140) : QColor(176, 182, 198));
        g.setColorAt(1, enabled ? kGold : QColor(128, 136, 156));
        FillOutlined(p, tab, g, kRim, 1.0);
        // The tab's name: the basic skills, then one tab per advancement.
        const char* const names[] = {"Basic", "I", "II", "III", "IV", "V"};
        // The name index is clamped to 0..5, but the tab's x position uses the unclamped index.
        LetterIn(p, QRectF(2, 1, size.width() - 4.0, size.height()), Qt::AlignHCenter, names[std::clamp(index, 0, 5)],
                 10, enabled ? QColor(110, 60, 20) : QColor(60, 66, 86));
      },
      QPoint(-x, -y));
}

Picture MetierBullet(int index) {
  const QColor colours[] = {QColor(120, 220, 120), QColor(120, 180, 250), QColor(250, 170, 90)};
  return Paint(
      QSize(9, 9), [&](QPainter& p) { Symbol(p, 3 + index, QPointF(4.5, 4.5), 3.8, colours[index % 3]); },
      QPoint(-12, -(231 + 18 * index)));
}

Picture RarityBadge() {
  return Paint(
      QSize(40, 14),
      [](QPainter& p) {
        // A radius of 6 on a 13-high cell gives almost fully round ends.
        Cell(p, QRectF(0.5, 0.5, 39, 13), QColor(80, 140, 230), 6);
        LetterIn(p, QRectF(2, 0, 36, 14), Qt::AlignHCenter, "Rare", 9, Qt::white);
      },
      QPoint(-150, -196));
}

}  // namespace sample_art
