// Inventory and equipment windows, and the icons of the items the inventory shows.
#include <algorithm>
#include <cmath>

#include "InventoryArt.h"
#include "Lettering.h"
#include "Paint.h"

namespace sample_art {

using namespace detail;

namespace {

// kRim is the outline shared by the button faces and tabs, and, faded, by the equipment rim.
const QColor kRim(38, 46, 66);
const QColor kCellFill(250, 246, 236);
const QColor kCellEdge(150, 140, 120);
// The five hues are indexed by item tab. The item buttons reuse them by index modulo 5, and the
// equipment tabs, slots, page buttons and pages use the first four.
const QColor kTabColours[] = {QColor(214, 96, 80), QColor(96, 176, 96), QColor(200, 160, 70), QColor(120, 130, 210),
                              QColor(210, 110, 190)};
// These are the page tints of equipment pages 0 to 3, indexed after clamping.
const QColor kPageColours[] = {QColor(226, 222, 206), QColor(232, 214, 226), QColor(214, 230, 212),
                               QColor(212, 222, 236)};

// One slot cell: a sunken square of W x H at (X, Y).
void Cell(QPainter& p, double x, double y, double w, double h) {
  QPainterPath cell;
  // The half-pixel inset and width less one keep the outline inside the cell's W x H box.
  cell.addRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), 3, 3);
  FillOutlined(p, cell, kCellFill, kCellEdge, 1.0);
  p.setPen(QPen(WithAlpha(Dark(kCellEdge, 0.3), 90), 1.0));
  // A translucent darker line just inside the top edge makes the cell look sunken.
  p.drawLine(QPointF(x + 2, y + 1.5), QPointF(x + w - 2, y + 1.5));
}

// A plain rounded button face in Colour, lighter when hovered, darker when pressed, grey when off.
Picture ButtonFace(int w, int h, QColor colour, int state, QPoint origin, int symbol) {
  // States outside 1 to 3, including 0, leave Colour unchanged.
  if (state == 1) colour = Light(colour, 0.3);
  if (state == 2) colour = Dark(colour, 0.25);
  if (state == 3) colour = QColor(160, 160, 160);
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath face;
  face.addRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), 3, 3);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, Light(colour, 0.35));
  g.setColorAt(1, colour);
  FillOutlined(p, face, g, kRim, 1.0);
  // A small mark that tells the buttons apart.
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(Qt::white, 220));
  // The mark's radius is a quarter of the shorter side, so a 12 x 14 button gets r = 3.
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 4.0;
  // Symbol modulo 4 picks circle, square, triangle or bar. In C++ a negative symbol gives a
  // negative remainder, which lands on the default bar.
  switch (symbol % 4) {
    case 0: p.drawEllipse(QPointF(cx, cy), r, r); break;
    case 1: p.drawRect(QRectF(cx - r, cy - r, 2 * r, 2 * r)); break;
    case 2: p.drawPolygon(QPolygonF({QPointF(cx, cy - r), QPointF(cx + r, cy + r), QPointF(cx - r, cy + r)})); break;
    default: p.drawRect(QRectF(cx - r, cy - r / 3, 2 * r, 2 * r / 3)); break;
  }
  p.end();
  return Finish(canvas, origin);
}

// A tab of W x H at (X, Y) in Colour with Caption; the front tab is taller and brighter.
Picture Tab(int w, int h, int x, int y, QColor colour, bool enabled, const QString& caption) {
  QImage canvas = NewCanvas(w, h);
  QPainter p(&canvas);
  Prepare(p);
  // The front tab is brightened. A back tab is mixed toward grey, and its letters and their
  // outline are made translucent.
  const QColor fill = enabled ? Light(colour, 0.25) : Mix(colour, QColor(120, 120, 130), 0.55);
  QPainterPath tab;
  // The rounded shape runs 4 pixels past the canvas bottom, so only its top corners show as round.
  // A back tab starts 3 pixels lower, which makes it look shorter than the front one.
  tab.addRoundedRect(QRectF(0.5, enabled ? 0.5 : 3.5, w - 1.0, h + 4.0), 4, 4);
  FillOutlined(p, tab, fill, kRim, 1.0);
  LetterIn(p, QRectF(1.5, enabled ? 0.5 : 3.5, w - 3.0, h - (enabled ? 1.0 : 3.5)), Qt::AlignHCenter, caption, 9,
           WithAlpha(Qt::white, enabled ? 255 : 190), Weight::Bold, WithAlpha(Dark(colour, 0.4), enabled ? 255 : 160));
  p.end();
  // A negative origin of (-X, -Y) places the canvas at (X, Y) in the window. ItemWindowCells and
  // the equipment pictures use the same convention.
  return Finish(canvas, QPoint(-x, -y));
}

QImage IconCanvas() { return NewCanvas(32, 32); }

}  // namespace

// --- item window -------------------------------------------------------------------------------

Picture ItemWindowBack() { return WindowFrame(QSize(172, 332), 404, "Inventory"); }

Picture ItemWindowCells() {
  // Only the grid and the strip: the title stays free for dragging the window.
  QImage canvas = NewCanvas(158, 258);
  QPainter p(&canvas);
  Prepare(p);
  // The translation lets the cells be drawn in window coordinates while the canvas covers the
  // window from (8, 47). The origin (-8, -47) below places it back there. The last cell ends at x
  // 10 + 108 + 34 = 152 and y 50 + 175 + 33 = 258. The strip reaches x 163.5 and y 302.5, all
  // inside the canvas span of x 8 to 166 and y 47 to 305.
  p.translate(-8, -47);
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 4; ++column) Cell(p, 10 + 36 * column, 50 + 35 * row, 34, 33);
  // The money strip under the grid.
  QPainterPath strip;
  strip.addRoundedRect(QRectF(8.5, 264.5, 155, 38), 3, 3);
  FillOutlined(p, strip, QColor(244, 236, 214), kCellEdge, 1.0);
  p.end();
  return Finish(canvas, QPoint(-8, -47));
}

Picture ItemWindowCoins() {
  QImage canvas = NewCanvas(16, 34);
  QPainter p(&canvas);
  Prepare(p);
  // The canvas covers window x 12 to 28 and y 266 to 300. The gold coin sits at y 268 and the jade
  // one at y 285, beside the strip's two amount rows.
  p.translate(-12, -266);
  const QColor gold(236, 190, 60), jade(90, 190, 150);
  QPainterPath coin;
  coin.addEllipse(QRectF(14, 268, 13, 13));
  FillOutlined(p, coin, gold, Dark(gold), 1.0);
  QPainterPath gem;
  gem.addEllipse(QRectF(14, 285, 13, 13));
  FillOutlined(p, gem, jade, Dark(jade), 1.0);
  p.end();
  return Finish(canvas, QPoint(-12, -266));
}

Picture ItemTab(int index, bool enabled) {
  // Clamping makes an out-of-range index draw the nearest tab, for both its caption and its hue.
  const int i = std::clamp(index, 0, 4);
  const char* const captions[] = {"Eqp", "Use", "Etc", "Set", "Cash"};
  // The tabs are 30 wide, step 31 pixels and start at x 8, so tab 4 covers x 132 to 162 at y 26.
  return Tab(30, 18, 8 + 31 * i, 26, kTabColours[i], enabled, captions[i]);
}

Picture ItemWindowButton(int index, int state) {
  // The index is not clamped: it picks the hue modulo 5, the mark modulo 4, and x = 8 + 12 *
  // index. Button 12 therefore sits at x 152, y 308.
  return ButtonFace(12, 14, Mix(kTabColours[index % 5], QColor(120, 140, 180), 0.5), state,
                    QPoint(-(8 + 12 * index), -308), index);
}

// --- equipment window --------------------------------------------------------------------------

Picture EquipWindowBack() { return WindowFrame(QSize(232, 340), 405, "Equipment"); }

Picture EquipWindowRim() {
  // A line around the page area, below the title and the tabs.
  QImage canvas = NewCanvas(220, 290);
  QPainter p(&canvas);
  Prepare(p);
  p.setPen(QPen(WithAlpha(kRim, 120), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(1.5, 1.5, 217, 287), 3, 3);
  p.end();
  // The rim's canvas sits at (6, 46), just under the tab bar.
  return Finish(canvas, QPoint(-6, -46));
}

Picture EquipTab(int index, bool enabled) {
  const int i = std::clamp(index, 0, 3);
  const char* const captions[] = {"Gear", "Cash", "Pet", "Android"};
  // The equipment tabs are 50 wide and step 54 pixels, so tab 3 covers x 170 to 220.
  return Tab(50, 18, 8 + 54 * i, 26, kTabColours[i], enabled, captions[i]);
}

Picture EquipTabBar() {
  QImage canvas = NewCanvas(216, 3);
  QPainter p(&canvas);
  p.fillRect(QRect(0, 0, 216, 3), QColor(92, 116, 164));
  p.end();
  // The bar spans x 8 to 224 and y 44 to 47, directly under the tabs, which end at y 26 + 18 = 44.
  return Finish(canvas, QPoint(-8, -44));
}

Picture EquipPageBack(int page) {
  const QColor fill = kPageColours[std::clamp(page, 0, 3)];
  QImage canvas = NewCanvas(216, 286);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath panel;
  panel.addRoundedRect(QRectF(0.5, 0.5, 215, 285), 3, 3);
  // The pet page's panel lies under its slots; the other pages' lie over theirs, so they are a frame
  // with a faint tint that lets the slots and buttons show through.
  const bool over = page != 2;
  // Overlying pages get a fill at alpha 40 and a 2-pixel outline. The pet page gets an opaque fill
  // and a 1-pixel outline.
  FillOutlined(p, panel, over ? WithAlpha(fill, 40) : fill, Dark(fill, 0.2), over ? 2.0 : 1.0);
  p.end();
  return Finish(canvas, QPoint(-8, -48));
}

Picture EquipSlot(int page, int cell) {
  const QColor hue = kTabColours[std::clamp(page, 0, 3)];
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  Cell(p, 0, 0, 32, 32);
  // A faint outline of what goes in, varied by the cell.
  p.setPen(QPen(WithAlpha(Dark(hue, 0.2), 120), 1.5));
  p.setBrush(WithAlpha(hue, 70));
  // Cell modulo 5 picks the outline shape, while the position below uses the cell modulo 6. Cells
  // 5 and 10 therefore share a row start but not a shape.
  switch (cell % 5) {
    case 0: p.drawEllipse(QRectF(9, 7, 14, 14)); break;
    case 1: p.drawRoundedRect(QRectF(8, 9, 16, 16), 3, 3); break;
    case 2: p.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(26, 25), QPointF(6, 25)})); break;
    case 3: p.drawLine(QPointF(8, 24), QPointF(24, 8)); break;
    default: p.drawRect(QRectF(10, 12, 12, 10)); break;
  }
  p.end();
  // The grid has six columns stepping 36 pixels from (12, 52). Cell 7 is column 1, row 1, at (48,
  // 88).
  return Finish(canvas, QPoint(-(12 + 36 * (cell % 6)), -(52 + 36 * (cell / 6))));
}

Picture EquipPageButton(int page, int place, int state) {
  // Place sets both the x position, 12 + 46 * place, and the mark. All buttons share y 314.
  return ButtonFace(40, 16, kTabColours[std::clamp(page, 0, 3)], state, QPoint(-(12 + 46 * place), -314), place);
}

// --- item icons --------------------------------------------------------------------------------

Picture StarBadgeIcon() {
  QImage canvas = IconCanvas();
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath star;
  const QPointF c(16, 16);
  // Ten points alternate between radius 14 and radius 6, 36 degrees apart. The first points
  // straight up at -90 degrees, which gives a five-pointed star centred at (16, 16).
  for (int k = 0; k < 10; ++k) {
    const double r = k % 2 ? 6.0 : 14.0;
    const double a = -M_PI / 2 + k * M_PI / 5;
    const QPointF pt = c + QPointF(r * std::cos(a), r * std::sin(a));
    k == 0 ? star.moveTo(pt) : star.lineTo(pt);
  }
  star.closeSubpath();
  const QColor gold(250, 210, 60);
  FillOutlined(p, star, gold, Dark(gold), 1.4);
  p.end();
  // Each icon's origin is (0, 32), the canvas's bottom-left corner.
  return Finish(canvas, QPoint(0, 32));
}

Picture GiftIcon() {
  QImage canvas = IconCanvas();
  QPainter p(&canvas);
  Prepare(p);
  const QColor box(90, 150, 220), ribbon(230, 60, 80);
  QPainterPath body;
  body.addRoundedRect(QRectF(5, 11, 22, 18), 2, 2);
  FillOutlined(p, body, box, Dark(box), 1.3);
  p.fillRect(QRectF(14, 11, 4, 18), ribbon);
  p.fillRect(QRectF(5, 17, 22, 4), ribbon);
  QPainterPath bow;
  bow.addEllipse(QRectF(8, 4, 8, 7));
  bow.addEllipse(QRectF(16, 4, 8, 7));
  FillOutlined(p, bow, ribbon, Dark(ribbon), 1.1);
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

Picture AppleIcon() {
  QImage canvas = IconCanvas();
  QPainter p(&canvas);
  Prepare(p);
  const QColor red(214, 40, 40), leaf(70, 160, 60);
  QPainterPath apple;
  apple.addEllipse(QRectF(5, 9, 22, 20));
  FillOutlined(p, apple, red, Dark(red), 1.3);
  p.setPen(QPen(QColor(90, 60, 30), 2.0));
  p.drawLine(QPointF(16, 10), QPointF(17, 4));
  QPainterPath leafPath;
  leafPath.addEllipse(QRectF(18, 3, 8, 5));
  FillOutlined(p, leafPath, leaf, Dark(leaf), 1.0);
  p.setPen(Qt::NoPen);
  p.setBrush(WithAlpha(Qt::white, 150));
  p.drawEllipse(QRectF(9, 13, 5, 4));
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

Picture SwordIcon() {
  QImage canvas = IconCanvas();
  QPainter p(&canvas);
  Prepare(p);
  const QColor steel(196, 208, 228), gold(214, 170, 60);
  QPainterPath blade;
  blade.moveTo(27, 3);
  blade.lineTo(29, 5);
  blade.lineTo(12, 22);
  blade.lineTo(10, 20);
  blade.closeSubpath();
  FillOutlined(p, blade, steel, Dark(steel, 0.5), 1.2);
  Limb(p, {QPointF(7, 17), QPointF(15, 25)}, 3.0, gold, Dark(gold));
  Limb(p, {QPointF(10, 22), QPointF(4, 28)}, 3.5, QColor(110, 70, 40), Dark(QColor(110, 70, 40)));
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

}  // namespace sample_art
