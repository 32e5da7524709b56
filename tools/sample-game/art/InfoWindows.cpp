// The character-info and guild windows and the world-map regions.
#include <algorithm>
#include <cmath>
#include <map>

#include "InfoWindowsArt.h"
#include "Lettering.h"
#include "Paint.h"

namespace sample_art {

using namespace detail;

namespace {

// The shared palette of these windows: wood for frames, parchment for panels, ink for captions, a
// night blue for the avatar stage and a pale ink for titles on dark bands.
const QColor kWood(112, 74, 44);
const QColor kWoodDark(58, 36, 20);
const QColor kParchment(240, 226, 196);
const QColor kInk(70, 50, 34);
const QColor kStage(46, 58, 82);
const QColor kTitleInk(252, 244, 222);

// Scatters round dots of radius 0.7 over Area, drawn from a generator seeded with Seed; Density is
// the area in square pixels per dot.
void Grain(QPainter& p, const QRectF& area, std::uint64_t seed, const QColor& colour, int density) {
  Rng rng(seed);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // The product is truncated to int before dividing. Example: a 100 x 40 area at density 40 gets
  // 4000 / 40 = 100 dots; an area smaller than Density gets none.
  const int count = static_cast<int>(area.width() * area.height()) / density;
  for (int i = 0; i < count; ++i)
    p.drawEllipse(QPointF(rng.Uniform(area.left(), area.right()), rng.Uniform(area.top(), area.bottom())), 0.7, 0.7);
}

// A rounded rectangle filled with Fill and outlined 1 px wide in Outline; most panels, rows and
// slots of this file are drawn with it.
void Box(QPainter& p, const QRectF& r, const QColor& fill, const QColor& outline, double radius = 3) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  FillOutlined(p, path, fill, outline, 1.0);
}

// A five-pointed star centred on C.
QPainterPath Star(QPointF c, double outer, double inner) {
  // Ten vertices alternate between the outer and inner radius, 36 degrees apart. The first angle
  // is -90 degrees, so with y growing downward the first point sits straight above C.
  QPainterPath path;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 == 0 ? outer : inner;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

// Two mirrored cubic curves run from the bottom tip at C + (0, S) to the notch at C - (0, 0.4 S)
// and back. The outline is the fill darkened by 0.3.
void Heart(QPainter& p, QPointF c, double s, const QColor& fill) {
  QPainterPath path;
  path.moveTo(c.x(), c.y() + s);
  path.cubicTo(c.x() - 2 * s, c.y(), c.x() - s, c.y() - 1.3 * s, c.x(), c.y() - 0.4 * s);
  path.cubicTo(c.x() + s, c.y() - 1.3 * s, c.x() + 2 * s, c.y(), c.x(), c.y() + s);
  FillOutlined(p, path, fill, Dark(fill, 0.3), 0.8);
}

// The symbol of a button or row, inside Box.
void Symbol(QPainter& p, const std::string& name, const QRectF& box, const QColor& ink) {
  // Every symbol is scaled by S, 0.32 of the box's shorter side. A 16 x 16 box gives S = 5.12. A
  // name not listed below draws nothing, though the pen and brush are still set.
  const QPointF c = box.center();
  const double s = std::min(box.width(), box.height()) * 0.32;
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  // D flips the triangle. For "up", D = -1 puts the base at c.y + 0.6 S and the apex at c.y - 0.8
  // S; "down" mirrors this.
  if (name == "up" || name == "down") {
    const double d = name == "up" ? -1 : 1;
    QPainterPath tri;
    tri.moveTo(c.x() - s, c.y() - d * s * 0.6);
    tri.lineTo(c.x() + s, c.y() - d * s * 0.6);
    tri.lineTo(c.x(), c.y() + d * s * 0.8);
    tri.closeSubpath();
    p.setBrush(ink);
    p.drawPath(tri);
  } else if (name == "family" || name == "party") {
    const int heads = name == "family" ? 3 : 2;
    for (int i = 0; i < heads; ++i) {
      // The heads are centred on C: three heads sit at offsets -1.1 S, 0 and 1.1 S, two heads at
      // -0.55 S and 0.55 S.
      const double x = c.x() + (i - (heads - 1) / 2.0) * s * 1.1;
      p.drawEllipse(QPointF(x, c.y() - s * 0.45), s * 0.35, s * 0.35);
      // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the
      // ellipse, used as the shoulders under each head.
      p.drawArc(QRectF(x - s * 0.5, c.y() + s * 0.05, s, s * 1.1), 0, 180 * 16);
    }
  } else if (name == "trade") {
    // Two opposed arrows: the upper shaft points right with its head at the right end, the lower
    // points left.
    p.drawLine(QPointF(c.x() - s, c.y() - s * 0.4), QPointF(c.x() + s, c.y() - s * 0.4));
    p.drawLine(QPointF(c.x() + s * 0.5, c.y() - s * 0.8), QPointF(c.x() + s, c.y() - s * 0.4));
    p.drawLine(QPointF(c.x() + s, c.y() + s * 0.4), QPointF(c.x() - s, c.y() + s * 0.4));
    p.drawLine(QPointF(c.x() - s * 0.5, c.y() + s * 0.8), QPointF(c.x() - s, c.y() + s * 0.4));
  } else if (name == "item") {
    p.drawRoundedRect(QRectF(c.x() - s, c.y() - s * 0.6, 2 * s, 1.6 * s), 2, 2);
    p.drawArc(QRectF(c.x() - s * 0.5, c.y() - s * 1.2, s, s * 1.1), 0, 180 * 16);
  } else if (name == "personality") {
    Heart(p, c, s * 0.9, QColor(220, 90, 110));
  } else if (name == "collect") {
    // The brush is set only here, so the star is filled gold while the pen drawn in Ink outlines
    // it.
    p.setBrush(QColor(240, 200, 80));
    p.drawPath(Star(c, s * 1.1, s * 0.5));
  } else if (name == "ride") {
    p.drawArc(QRectF(c.x() - s, c.y() - s * 0.5, 2 * s, 1.6 * s), 0, 180 * 16);
    p.drawLine(QPointF(c.x() - s, c.y() + s * 0.3), QPointF(c.x() + s, c.y() + s * 0.3));
    p.drawLine(QPointF(c.x() - s * 0.6, c.y() + s * 0.3), QPointF(c.x() - s * 0.6, c.y() + s));
    p.drawLine(QPointF(c.x() + s * 0.6, c.y() + s * 0.3), QPointF(c.x() + s * 0.6, c.y() + s));
  } else if (name == "pet") {
    p.setBrush(ink);
    p.drawEllipse(QPointF(c.x(), c.y() + s * 0.3), s * 0.55, s * 0.45);
    for (int i = -1; i <= 1; ++i) p.drawEllipse(QPointF(c.x() + i * s * 0.6, c.y() - s * 0.45), s * 0.2, s * 0.25);
  } else if (name == "damage") {
    QPainterPath bolt;
    bolt.moveTo(c.x() + s * 0.3, c.y() - s * 1.1);
    bolt.lineTo(c.x() - s * 0.6, c.y() + s * 0.1);
    bolt.lineTo(c.x(), c.y() + s * 0.1);
    bolt.lineTo(c.x() - s * 0.3, c.y() + s * 1.1);
    bolt.lineTo(c.x() + s * 0.6, c.y() - s * 0.2);
    bolt.lineTo(c.x(), c.y() - s * 0.2);
    bolt.closeSubpath();
    p.setBrush(QColor(250, 170, 60));
    p.drawPath(bolt);
  } else if (name == "search") {
    p.drawEllipse(QPointF(c.x() - s * 0.25, c.y() - s * 0.25), s * 0.6, s * 0.6);
    p.drawLine(QPointF(c.x() + s * 0.2, c.y() + s * 0.2), QPointF(c.x() + s, c.y() + s));
  } else if (name == "make") {
    p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s), QPointF(c.x(), c.y() + s));
  } else if (name == "level") {
    p.setBrush(QColor(250, 210, 90));
    p.drawPath(Star(c, s * 1.2, s * 0.55));
  } else if (name == "job") {
    p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
    p.drawLine(QPointF(c.x() + s * 0.3, c.y() - s * 0.9), QPointF(c.x() + s * 0.9, c.y() - s * 0.3));
  } else if (name == "fame") {
    Heart(p, c, s * 0.9, QColor(240, 120, 60));
  }
}

}  // namespace

// Fills Size with a wood frame and grain, a title bar and a parchment panel, and returns it with
// its origin at the top left.
Picture CharacterWindowFrame(QSize size, std::uint64_t seed, const QString& title) {
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  // The half-pixel inset puts the 1.2 px outline on pixel centres and keeps it inside the canvas.
  const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient wood(0, 0, 0, size.height());
  wood.setColorAt(0, Light(kWood, 0.15));
  wood.setColorAt(1, kWood);
  QPainterPath frame;
  frame.addRoundedRect(outer, 7, 7);
  FillOutlined(p, frame, wood, kWoodDark, 1.2);
  Grain(p, outer, seed, WithAlpha(kWoodDark, 40), 40);
  // The title bar: a darker band with a gold rim, the title on it; the right end stays free for the
  // close button.
  Box(p, QRectF(4, 3, size.width() - 8, 20), Dark(kWood, 0.25), QColor(214, 170, 84), 4);
  // The text box ends 31 px before the right edge: 11 + (width - 42) = width - 31, so a long title
  // is kept out of the close button's place.
  LetterIn(p, QRectF(11, 3, size.width() - 42, 20), Qt::AlignLeft, title, 11, kTitleInk, Weight::Bold, kWoodDark);
  // The parchment panel.
  const QRectF panel(6, 27, size.width() - 12, size.height() - 33);
  QLinearGradient paper(0, panel.top(), 0, panel.bottom());
  paper.setColorAt(0, Light(kParchment, 0.2));
  paper.setColorAt(1, kParchment);
  // Box lays down the parchment outline first. The gradient fill, inset by one pixel, then covers
  // its flat fill but leaves the outline showing.
  Box(p, panel, kParchment, Dark(kParchment, 0.35), 4);
  p.fillRect(panel.adjusted(1, 1, -1, -1), paper);
  // Seed + 1 gives the parchment grain a different seed from the wood grain. Density 120 makes it
  // sparser than the wood's 40.
  Grain(p, panel, seed + 1, WithAlpha(Dark(kParchment, 0.3), 30), 120);
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture CharacterPanel() {
  // Drawn in window coordinates on a 266 x 191 canvas and cropped at the end. The positions below
  // therefore match those of CharacterWindowFrame at that size.
  QImage canvas = NewCanvas(266, 191);
  QPainter p(&canvas);
  Prepare(p);
  // The avatar stage: night sky with a floor line.
  const QRectF stage(10, 47, 97, 84);
  QLinearGradient sky(0, stage.top(), 0, stage.bottom());
  sky.setColorAt(0, kStage);
  sky.setColorAt(1, Light(kStage, 0.35));
  QPainterPath stagePath;
  stagePath.addRoundedRect(stage, 4, 4);
  FillOutlined(p, stagePath, sky, kWoodDark, 1.2);
  p.setPen(Qt::NoPen);
  // A fixed seed, so the stage's stars do not depend on any argument.
  Rng rng(71);
  for (int i = 0; i < 14; ++i) {
    p.setBrush(WithAlpha(Qt::white, rng.Range(90, 200)));
    // Stars stop at y 90, above the grass strip, which starts at stage.bottom() - 12 = 119.
    p.drawEllipse(QPointF(rng.Uniform(stage.left() + 4, stage.right() - 4), rng.Uniform(stage.top() + 4, 90)), 0.9,
                  0.9);
  }
  p.setBrush(QColor(92, 140, 70));
  p.drawRoundedRect(QRectF(stage.left() + 2, stage.bottom() - 12, stage.width() - 4, 10), 3, 3);
  // Info rows: level, job and fame, each caption ending before x 150, where the program writes the
  // row's value.
  const char* rows[] = {"Level", "Job", "Fame"};
  for (int i = 0; i < 3; ++i) {
    // The rows sit at y 66, 84 and 102, 18 apart, each 16 high, so a 2 px gap is left between
    // rows.
    const QRectF row(114, 66 + 18 * i, 144, 16);
    Box(p, row, i % 2 ? Light(kParchment, 0.4) : Mix(kParchment, QColor(220, 200, 160), 0.5), Dark(kParchment, 0.3), 2);
    LetterIn(p, QRectF(row.left() + 2, row.top(), 32, row.height()), Qt::AlignLeft, rows[i], 9, kInk);
    p.setPen(QPen(WithAlpha(kInk, 120), 1.0));
    // The divider falls at 114 + 35.5 = 149.5. The half pixel keeps the 1 px line sharp, just left
    // of where the value is written.
    p.drawLine(QPointF(row.left() + 35.5, row.top() + 3), QPointF(row.left() + 35.5, row.bottom() - 3));
  }
  // A ribbon above the rows and the button shelf at the bottom.
  const QColor ribbon(170, 60, 50);
  // The ribbon spans y 46 to 60, ending 6 px above the first row at 66.
  Box(p, QRectF(114, 46, 144, 14), ribbon, Dark(ribbon, 0.3), 2);
  LetterIn(p, QRectF(114, 46, 144, 14), Qt::AlignHCenter, "Profile", 9, kTitleInk, Weight::Bold, Dark(ribbon, 0.4));
  // The shelf spans y 158 to 184. After the crop below it lies at 131 to 157 in the 160-high
  // picture.
  Box(p, QRectF(6, 158, 254, 26), Mix(kParchment, kWood, 0.25), Dark(kParchment, 0.4), 3);
  p.end();
  // Only the panel's part below the title bar, so that the close button stays free.
  return Finish(canvas.copy(6, 27, 254, 160), QPoint(-6, -27));
}

Picture NamePlate() {
  QImage canvas = NewCanvas(104, 20);
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient g(0, 0, 0, 20);
  g.setColorAt(0, QColor(80, 90, 120));
  g.setColorAt(1, QColor(40, 46, 68));
  QPainterPath plate;
  // A corner radius of 9 on a 19 px height rounds the ends almost fully into a pill shape.
  plate.addRoundedRect(QRectF(0.5, 0.5, 103, 19), 9, 9);
  FillOutlined(p, plate, g, QColor(214, 170, 84), 1.2);
  p.end();
  // The origin (-22, -135) places the plate relative to the point where it is drawn.
  return Finish(canvas, QPoint(-22, -135));
}

Picture PageLayer(const std::string& kind, int layer, QSize size) {
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  const double w = size.width();
  // Layer 2 of every kind gets the header band and symbol. A kind missing from the map gets no
  // heading text, and Symbol draws nothing for names it does not know.
  if (layer == 2) {
    // A header ribbon with the page's symbol and heading.
    const std::map<std::string, QString> headings = {{"item", "Equipped"},      {"personality", "Traits"},
                                                     {"collect", "Card album"}, {"ride", "Mounts"},
                                                     {"pet", "Companions"},     {"damage", "Damage skins"}};
    const auto heading = headings.find(kind);
    Box(p, QRectF(10, 32, w - 20, 18), Mix(kWood, kParchment, 0.45), Dark(kWood, 0.2), 3);
    Symbol(p, kind, QRectF(14, 33, 16, 16), kInk);
    if (heading != headings.end()) LetterIn(p, QRectF(34, 32, w - 50, 18), Qt::AlignLeft, heading->second, 10, kInk);
  }
  if (kind == "item" && layer == 2) {
    // Five rows of four equipment slots.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 4; ++c) {
        // Five rows by four columns on a 42 x 26 pitch. The last row ends at 56 + 4 * 26 + 22 =
        // 182.
        const QRectF slot(18 + c * 42, 56 + r * 26, 36, 22);
        Box(p, slot, Light(kParchment, 0.5), Dark(kParchment, 0.4), 2);
      }
  } else if (kind == "personality") {
    const QColor bars[] = {QColor(220, 90, 90),  QColor(90, 160, 220),  QColor(110, 190, 90),
                           QColor(230, 180, 60), QColor(170, 110, 210), QColor(240, 140, 60)};
    const char* const traits[] = {"Charm", "Insight", "Willpower", "Craft", "Empathy", "Ambition"};
    // Layer 3 shows traits 0-2 and layer 4 shows traits 3-5. Any other layer gives -1, which stops
    // the loop at once, so it draws no trait rows.
    const int first = layer == 3 ? 0 : layer == 4 ? 3 : -1;
    for (int i = 0; first >= 0 && i < 3; ++i) {
      const int n = first + i;
      // Trait N's track sits at y 58 + 14 N, so rows 3-5 on layer 4 continue below where rows 0-2
      // of layer 3 end.
      const QRectF track(88, 58 + n * 14, w - 108, 9);
      Box(p, track, QColor(220, 210, 186), Dark(kParchment, 0.4), 4);
      // The fill grows by a tenth per trait. Trait 0 fills 35% of its track and trait 5 fills 85%.
      Box(p, QRectF(track.left(), track.top(), track.width() * (0.35 + 0.1 * n), track.height()), bars[n],
          Dark(bars[n], 0.3), 4);
      p.setBrush(bars[n]);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(22, track.center().y()), 4, 4);
      LetterIn(p, QRectF(30, track.top() - 3, 54, track.height() + 6), Qt::AlignLeft, traits[n], 9, kInk,
               Weight::Regular);
    }
  } else if (kind == "collect" && layer == 2) {
    for (int i = 0; i < 6; ++i) {
      // Six cards on a 39 px pitch; the last one spans x 213 to 245.
      const QRectF card(18 + i * 39, 60, 32, 44);
      Box(p, card, Light(kParchment, 0.3), kWood, 3);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(240, 200, 80));
      p.drawPath(Star(card.center(), 9, 4));
    }
    LetterIn(p, QRectF(18, 110, w - 36, 16), Qt::AlignLeft, "6 of 40 cards found", 9, kInk, Weight::Regular);
  } else if (kind == "ride" || kind == "pet" || kind == "damage") {
    if (layer == 3) {
      // Pets get three slots, mounts two and damage skins one, each 70 wide on an 80 px pitch.
      const int count = kind == "pet" ? 3 : kind == "ride" ? 2 : 1;
      for (int i = 0; i < count; ++i) {
        const QRectF slot(18 + i * 80, 58, 70, 60);
        // The damage slot gets a dark fill and a light symbol; the others get parchment and ink.
        Box(p, slot, kind == "damage" ? QColor(60, 40, 40) : Light(kParchment, 0.5), Dark(kParchment, 0.45), 4);
        Symbol(p, kind, slot.adjusted(18, 12, -18, -12), kind == "damage" ? QColor(250, 200, 120) : kInk);
      }
    } else if (layer == 2) {
      const QString hint = kind == "ride"  ? "Choose a mount to ride"
                           : kind == "pet" ? "Up to three pets follow you"
                                           : "Choose how your hits look";
      Box(p, QRectF(10, 124, w - 20, 16), Mix(kParchment, kWood, 0.2), Dark(kParchment, 0.4), 3);
      LetterIn(p, QRectF(16, 124, w - 32, 16), Qt::AlignLeft, hint, 9, kInk, Weight::Regular);
    }
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture PanelButton(const std::string& symbol, int state, QSize size, const QString& caption) {
  const QColor fills[] = {QColor(196, 150, 90), QColor(228, 186, 116), QColor(150, 108, 60), QColor(160, 156, 150)};
  // A state outside 0-3 is clamped, so -1 draws as normal and 7 as disabled.
  const QColor fill = fills[std::clamp(state, 0, 3)];
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, Light(fill, 0.35));
  g.setColorAt(1, fill);
  QPainterPath box;
  box.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), 3, 3);
  FillOutlined(p, box, g, Dark(fill, 0.35), 1.0);
  // A pressed button shifts its symbol and caption 0.7 px right and down.
  const double d = state == 2 ? 0.7 : 0.0;
  const QColor ink = state == 3 ? QColor(120, 120, 120) : kInk;
  // With no caption the symbol fills the whole button. Otherwise it takes a square the button's
  // height wide at the left, and the caption is centred in the rest.
  if (caption.isEmpty()) {
    Symbol(p, symbol, QRectF(d, d, size.width(), size.height()), ink);
  } else {
    const double side = size.height();
    Symbol(p, symbol, QRectF(d + 3, d + 2, side - 4, side - 4), ink);
    LetterIn(p, QRectF(side + 1 + d, d, size.width() - side - 4, size.height()), Qt::AlignHCenter, caption,
             std::min(10.0, size.height() - 7.0), ink);
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture GuildPanel() {
  QImage canvas = NewCanvas(518, 212);
  QPainter p(&canvas);
  Prepare(p);
  // Member list columns on the left, notice board on the right (drawn at (6, 30) of the window).
  Box(p, QRectF(6, 2, 300, 206), Light(kParchment, 0.3), Dark(kParchment, 0.4), 3);
  for (int r = 0; r < 9; ++r)
    if (r % 2) p.fillRect(QRectF(8, 20 + r * 21, 296, 21), WithAlpha(Dark(kParchment, 0.2), 50));
  Box(p, QRectF(6, 2, 300, 18), Mix(kWood, kParchment, 0.4), Dark(kWood, 0.2), 3);
  const char* const columns[] = {"Member", "Level", "Job", "Seen"};
  const double columnLeft[] = {14, 124, 180, 250};
  // Four column captions at fixed x positions, each in a 52 px box.
  for (int i = 0; i < 4; ++i) LetterIn(p, QRectF(columnLeft[i], 2, 52, 18), Qt::AlignLeft, columns[i], 9, kInk);
  Box(p, QRectF(314, 2, 198, 206), QColor(150, 110, 70), kWoodDark, 3);
  // Grain at density 30 on the notice board, with a fixed seed.
  Grain(p, QRectF(316, 4, 194, 202), 91, WithAlpha(kWoodDark, 50), 30);
  LetterIn(p, QRectF(320, 4, 186, 18), Qt::AlignHCenter, "Notice board", 10, kTitleInk, Weight::Bold, kWoodDark);
  p.end();
  return Finish(canvas, QPoint(-6, -30));
}

Picture NoGuildBanner() {
  QImage canvas = NewCanvas(440, 150);
  QPainter p(&canvas);
  Prepare(p);
  // A pinned note with an empty shield over the member list, and a pinned paper on the notice
  // board (drawn at (60, 60) of the window).
  Box(p, QRectF(0.5, 0.5, 200, 130), QColor(250, 244, 226), Dark(kParchment, 0.5), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 60, 50));
  // The red pin sits at x 100, the note's horizontal centre.
  p.drawEllipse(QPointF(100, 6), 4, 4);
  QPainterPath shield;
  // The shield is symmetric about x 100: its points and control points are mirrored pairs around
  // that line.
  shield.moveTo(100, 24);
  shield.lineTo(130, 34);
  shield.cubicTo(130, 74, 115, 94, 100, 106);
  shield.cubicTo(85, 94, 70, 74, 70, 34);
  shield.closeSubpath();
  p.setPen(QPen(kInk, 2.0, Qt::DashLine));
  p.setBrush(WithAlpha(QColor(120, 140, 200), 90));
  p.drawPath(shield);
  LetterIn(p, QRectF(6, 110, 190, 16), Qt::AlignHCenter, "You have no guild yet", 10, kInk);
  Box(p, QRectF(290, 0.5, 140, 100), QColor(250, 244, 226), Dark(kParchment, 0.5), 2);
  p.setPen(QPen(WithAlpha(kInk, 110), 1.0));
  // The lines alternate in length: odd lines end 30 px shorter, at 388 instead of 418.
  for (int i = 0; i < 5; ++i) p.drawLine(QPointF(302, 20 + i * 15), QPointF(418 - (i % 2) * 30, 20 + i * 15));
  p.end();
  return Finish(canvas, QPoint(-60, -60));
}

Picture WorldMapPicture(int kind, QSize size) {
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  const double w = size.width(), h = size.height();
  // Kind picks both the seed and the palette. Kind 0 is bright, every other kind is dark, and only
  // kinds 0 and 1 add their own details below.
  const std::uint64_t seed = 300 + static_cast<std::uint64_t>(kind);
  // Sea with ripples.
  QLinearGradient sea(0, 0, 0, h);
  sea.setColorAt(0, kind == 0 ? QColor(70, 130, 190) : QColor(40, 70, 120));
  sea.setColorAt(1, kind == 0 ? QColor(40, 96, 160) : QColor(24, 44, 86));
  p.fillRect(QRectF(0, 0, w, h), sea);
  Rng rng(seed);
  p.setPen(QPen(WithAlpha(Qt::white, 60), 1.0));
  // The ripples draw from this generator first. The hills and trees below continue with the same
  // one.
  for (int i = 0; i < 60; ++i) {
    const double x = rng.Uniform(0, w), y = rng.Uniform(0, h);
    p.drawArc(QRectF(x, y, 10, 4), 0, 180 * 16);
  }
  // The land: a blob of noisy radius around the centre.
  std::vector<QPointF> coast;
  for (int i = 0; i < 28; ++i) {
    // 28 points, 2 pi / 28 apart. Each radius is 0.36 of the size plus 0.08 times the noise at i *
    // 7, and the vertical reach is stretched by 1.05.
    const double a = i * 2 * M_PI / 28;
    const double r = 0.36 + 0.08 * PeriodicNoise(i * 7.0, 196, seed);
    coast.emplace_back(w / 2 + std::cos(a) * r * w, h / 2 + std::sin(a) * r * h * 1.05);
  }
  const QColor land = kind == 0 ? QColor(130, 176, 92) : QColor(96, 112, 88);
  QRadialGradient g(w / 2, h / 2, w / 2);
  g.setColorAt(0, Light(land, 0.15));
  g.setColorAt(1, land);
  const QPainterPath island = SmoothClosed(coast);
  // The 5 px sand outline is drawn before the fill. The land then covers its inner half, which
  // leaves a 2.5 px beach outside the coast.
  p.setPen(QPen(QColor(236, 220, 160), 5.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(island);
  FillOutlined(p, island, g, Dark(land, 0.4), 1.5);
  // Hills or crags, trees and a road.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 9; ++i) {
    const double x = w / 2 + rng.Uniform(-0.28, 0.28) * w, y = h / 2 + rng.Uniform(-0.3, 0.3) * h;
    QPainterPath hill;
    hill.moveTo(x - 14, y + 6);
    hill.cubicTo(x - 8, y - 10, x + 8, y - 10, x + 14, y + 6);
    hill.closeSubpath();
    // Kind 0 gets darkened green hills; other kinds get grey crags.
    FillOutlined(p, hill, kind == 0 ? Dark(land, 0.15) : QColor(110, 100, 96), Dark(land, 0.5), 1.0);
  }
  for (int i = 0; i < 24; ++i) {
    const double x = w / 2 + rng.Uniform(-0.3, 0.3) * w, y = h / 2 + rng.Uniform(-0.32, 0.32) * h;
    p.setBrush(kind == 0 ? QColor(52, 110, 56) : QColor(40, 70, 60));
    p.drawEllipse(QPointF(x, y), 4, 5);
  }
  p.setPen(QPen(QColor(206, 176, 120), 3.0, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(SmoothOpen({{w * 0.25, h * 0.6}, {w * 0.4, h * 0.45}, {w * 0.55, h * 0.55}, {w * 0.72, h * 0.4}}));
  if (kind == 0) {
    // The moorland: a cluster of houses in the north-east and a flower meadow in the south-west.
    for (int i = 0; i < 4; ++i) {
      // The four houses are offset 0, 21, 10 and 31 px to the right, in two rows 14 px apart.
      const double x = w * 0.66 + (i % 2) * 16 + i * 5, y = h * 0.36 + (i / 2) * 14;
      QPainterPath roof;
      roof.moveTo(x - 2, y);
      roof.lineTo(x + 6, y - 8);
      roof.lineTo(x + 14, y);
      roof.closeSubpath();
      p.setPen(QPen(QColor(60, 40, 30), 0.8));
      p.setBrush(QColor(236, 226, 200));
      p.drawRect(QRectF(x, y, 12, 9));
      FillOutlined(p, roof, QColor(190, 70, 50), QColor(90, 30, 20), 0.8);
    }
    p.setPen(Qt::NoPen);
    const QColor petals[] = {QColor(250, 240, 120), QColor(250, 160, 190), QColor(255, 255, 255)};
    for (int i = 0; i < 30; ++i) {
      // The petals cycle yellow, pink and white.
      p.setBrush(petals[i % 3]);
      p.drawEllipse(QPointF(w * 0.24 + rng.Uniform(-28, 28), h * 0.62 + rng.Uniform(-14, 14)), 1.6, 1.6);
    }
  }
  if (kind == 1) {
    // The hollows: a glowing pond and lantern dots.
    QRadialGradient pond(w * 0.6, h * 0.6, 30);
    pond.setColorAt(0, QColor(120, 220, 230));
    pond.setColorAt(1, QColor(40, 90, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(pond);
    p.drawEllipse(QPointF(w * 0.6, h * 0.6), 34, 20);
    for (int i = 0; i < 8; ++i) {
      p.setBrush(WithAlpha(QColor(255, 210, 110), 200));
      p.drawEllipse(QPointF(w * 0.35 + i * 14, h * 0.3 + (i % 3) * 9), 2.2, 2.2);
    }
  }
  // A compass rose and a parchment border.
  const QPointF rose(w - 40, h - 40);
  p.setPen(QPen(QColor(250, 240, 210), 1.2));
  p.setBrush(WithAlpha(QColor(250, 240, 210), 160));
  p.drawPath(Star(rose, 16, 5));
  p.setPen(QPen(QColor(110, 80, 44), 6.0));
  p.setBrush(Qt::NoBrush);
  // A 6 px brown pen centred at inset 3 covers the outer 6 pixels. The gold line at inset 7 sits
  // just inside it.
  p.drawRect(QRectF(3, 3, w - 6, h - 6));
  p.setPen(QPen(QColor(214, 170, 84), 1.5));
  p.drawRect(QRectF(7, 7, w - 14, h - 14));
  p.end();
  // Unlike the other pictures here, the origin is the map's centre.
  return Finish(canvas, QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace sample_art
