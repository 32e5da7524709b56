// Damage number digits and item icons.
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <cmath>

namespace sample_art {
using namespace detail;

namespace {
// The centre line of each digit in a 10 x 14 box.
QPainterPath DigitSkeleton(int d) {
  using P = QPointF;
  // Each d not in 0 to 8, including negatives and values above 9, falls to the default and draws a
  // 9.
  switch (d) {
    case 0: {
      QPainterPath path;
      path.addEllipse(QRectF(1.2, 1, 7.6, 12));
      return path;
    }
    case 1: {
      QPainterPath path;
      path.moveTo(2.8, 3.4);
      path.lineTo(5.8, 1);
      path.lineTo(5.8, 13);
      return path;
    }
    case 2: {
      QPainterPath path = SmoothOpen({P(1.6, 4), P(4.8, 1), P(8.4, 3.6), P(6.5, 7.6), P(1.5, 13)});
      path.lineTo(9, 13);
      return path;
    }
    case 3: {
      QPainterPath path = SmoothOpen({P(1.6, 2.6), P(5, 1), P(8.2, 3.6), P(5, 6.8)});
      // The two curves of the 3 meet at (5, 6.8). addPath keeps them as two subpaths, each stroked
      // with its own round caps.
      path.addPath(SmoothOpen({P(5, 6.8), P(8.6, 10), P(5.2, 13), P(1.4, 11.6)}));
      return path;
    }
    case 4: {
      QPainterPath path;
      path.moveTo(7, 13);
      path.lineTo(7, 1);
      path.lineTo(1, 9.6);
      path.lineTo(9.4, 9.6);
      return path;
    }
    case 5: {
      QPainterPath path;
      path.moveTo(8.6, 1);
      path.lineTo(2.4, 1);
      path.lineTo(1.9, 6.4);
      // connectPath joins the bowl's curve onto the end of the straight top and stem, so the 5
      // strokes as one line without a seam.
      path.connectPath(SmoothOpen({P(1.9, 6.4), P(5.6, 5.6), P(8.6, 9), P(5.4, 13), P(1.4, 11.8)}));
      return path;
    }
    case 6:
      return SmoothOpen(
          {P(8, 1.6), P(4, 2.6), P(1.6, 8.2), P(3.4, 13), P(7.2, 12.6), P(8.4, 9.2), P(5.4, 6.6), P(1.9, 8.4)});
    case 7: {
      QPainterPath path;
      path.moveTo(1.4, 1);
      path.lineTo(9, 1);
      path.lineTo(4, 13);
      return path;
    }
    case 8: {
      QPainterPath path;
      // The 8 is two stacked ellipses, the upper one narrower than the lower.
      path.addEllipse(QRectF(2, 1, 6, 5.8));
      path.addEllipse(QRectF(1.2, 6.6, 7.6, 6.6));
      return path;
    }
    default:
      return SmoothOpen(
          {P(2, 12.4), P(6, 11.4), P(8.6, 5.8), P(6.6, 1), P(3, 1.2), P(1.6, 4.6), P(4.6, 7.4), P(8.2, 5.8)});
  }
}
}  // namespace

Frames DamageDigits(DigitColour colour, int variant) {
  QColor top, bottom, outline;
  switch (colour) {
    case DigitColour::Red:
      top = QColor(255, 226, 120);
      bottom = QColor(238, 58, 30);
      outline = QColor(92, 18, 8);
      break;
    case DigitColour::Blue:
      top = QColor(206, 244, 255);
      bottom = QColor(40, 120, 240);
      outline = QColor(10, 30, 90);
      break;
    case DigitColour::Violet:
      top = QColor(250, 206, 255);
      bottom = QColor(168, 70, 230);
      outline = QColor(60, 10, 80);
      break;
    case DigitColour::Critical:
      top = QColor(255, 255, 176);
      bottom = QColor(255, 146, 20);
      outline = QColor(120, 36, 0);
      break;
  }
  // Variant 0 draws the digits about 17 percent larger than the other variants.
  const double scale = variant == 0 ? 2.4 : 2.05;
  const double stroke = colour == DigitColour::Critical ? 3.3 : 2.9;
  Frames digits;
  for (int d = 0; d < 10; ++d) {
    QPainterPathStroker stroker;
    stroker.setWidth(stroke);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker turns the centre line into a filled outline of width Stroke with round ends.
    // simplified() merges overlapping pieces, such as the 4's crossing, so the fill and outline
    // have no inner seams.
    QPainterPath shape = stroker.createStroke(DigitSkeleton(d)).simplified();
    QTransform t;
    t.translate(3, 3);
    t.scale(scale, scale);
    // A point maps to 3 + scale * (p + stroke / 2). Take digit 0 in red, variant 0: its stroked
    // left edge at 1.2 - 1.45 becomes (−0.25 + 1.45) * 2.4 + 3 = 5.88. Its right edge at 10.25
    // becomes 11.7 * 2.4 + 3 = 31.08.
    t.translate(stroke / 2, stroke / 2);
    shape = t.map(shape);
    const QRectF box = shape.boundingRect();
    // The canvas reaches the shape's right and bottom edges plus 4 pixels, room for the 1.3-pixel
    // outer half of the outline pen. Digit 0 above gets a width of 32 + 4 = 36.
    QImage canvas = NewCanvas(int(std::ceil(box.right())) + 4, int(std::ceil(box.bottom())) + 4);
    QPainter p(&canvas);
    Prepare(p);
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, top);
    g.setColorAt(0.55, Mix(top, bottom, 0.6));
    g.setColorAt(1, bottom);
    p.setPen(QPen(outline, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The thick dark pen is drawn first. The gradient fill and thin white edge then cover its
    // inner half, so only a dark rim outside the shape remains.
    p.drawPath(shape);
    p.setPen(QPen(Qt::white, 0.9));
    p.setBrush(g);
    p.drawPath(shape);
    p.end();
    // The frames are pushed in digit order, so frame d is the picture of digit d.
    digits.push_back(Finish(canvas, QPoint(0, 0)));
  }
  return digits;
}

Picture PotionIcon(int index) {
  static const QColor kLiquids[] = {QColor(230, 50, 50),   QColor(60, 110, 240), QColor(250, 150, 40),
                                    QColor(240, 230, 230), QColor(150, 60, 210), QColor(60, 190, 90),
                                    QColor(250, 210, 60),  QColor(230, 90, 170)};
  // Adding 8 before the second modulo keeps a negative index in range, so -1 picks the last
  // liquid.
  const QColor liquid = kLiquids[((index % 8) + 8) % 8];
  // The shape is picked from index / 8 modulo 3. Indices 8 to 15 are tall bottles, 16 to 23 square
  // jars, and 24 wraps back to the round flask.
  const int shape = ((index / 8) % 3 + 3) % 3;
  QImage canvas = NewCanvas(32, 32);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath bottle;
  bottle.setFillRule(Qt::WindingFill);
  if (shape == 0) {  // round flask
    bottle.addEllipse(QPointF(16, 20), 9.5, 9);
    bottle.addRoundedRect(QRectF(12.5, 6, 7, 9), 1.5, 1.5);
  } else if (shape == 1) {  // tall bottle
    bottle.addRoundedRect(QRectF(9.5, 12, 13, 17.5), 4, 4);
    bottle.addRoundedRect(QRectF(13, 5, 6, 9), 1.5, 1.5);
  } else {  // square jar
    bottle.addRoundedRect(QRectF(7.5, 13, 17, 16.5), 3, 3);
    bottle.addRoundedRect(QRectF(11.5, 8, 9, 7), 1.5, 1.5);
  }
  // Body and neck are united into a single outline so the stroke does not cross the neck's base.
  bottle = bottle.simplified();
  p.setPen(QPen(QColor(40, 50, 70), 1.4));
  p.setBrush(QColor(225, 240, 250, 150));
  p.drawPath(bottle);
  p.save();
  // Clipping to the bottle keeps the liquid block, from y 15 down, and its highlight inside the
  // glass. restore() then drops the clip before the outline is drawn.
  p.setClipPath(bottle);
  QLinearGradient g(0, 14, 0, 30);
  g.setColorAt(0, Light(liquid, 0.35));
  g.setColorAt(1, Dark(liquid, -0.2));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRect(QRectF(0, 15, 32, 17));
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(QPointF(12, 19), 1.8, 4);
  p.restore();
  p.setPen(QPen(QColor(40, 50, 70), 1.4));
  p.setBrush(Qt::NoBrush);
  // The outline is redrawn because the liquid covered its inner half.
  p.drawPath(bottle);
  QPainterPath cork;
  cork.addRoundedRect(QRectF(12.5, 2.5, 7, 5), 1.5, 1.5);
  FillOutlined(p, cork, QColor(190, 140, 90), QColor(90, 60, 30), 1.2);
  p.end();
  return Finish(canvas, QPoint(0, 32));
}

Frames CoinBagIcon(int index) {
  const QColor metals[4] = {QColor(200, 126, 62), QColor(206, 212, 222), QColor(244, 204, 64), QColor(250, 214, 60)};
  const QColor metal = metals[((index % 4) + 4) % 4];
  // Index 3 draws 15 percent larger. Every other index, negative ones included, uses scale 1 and
  // picks its metal modulo 4.
  const double size = index == 3 ? 1.15 : 1.0;
  Frames frames;
  for (int f = 0; f < 4; ++f) {
    QImage canvas = NewCanvas(32, 32);
    QPainter p(&canvas);
    Prepare(p);
    // The bag is drawn with y pointing up from its base. Local y 0 lands at canvas y 30, centred
    // at x 16.
    p.translate(16, 30);
    p.scale(size * 0.95, size * 0.95);
    const QColor sack(214, 180, 120);
    QPainterPath bag = SmoothClosed({QPointF(-4, -20), QPointF(-9, -13), QPointF(-13, -4), QPointF(-8, 0),
                                     QPointF(8, 0), QPointF(13, -4), QPointF(9, -13), QPointF(4, -20)});
    QRadialGradient g(QPointF(-4, -9), 16);
    g.setColorAt(0, Light(sack, 0.3));
    g.setColorAt(1, Dark(sack, -0.2));
    FillOutlined(p, bag, g, QColor(90, 60, 30), 1.3);
    QPainterPath top =
        SmoothClosed({QPointF(-6, -24), QPointF(0, -22), QPointF(6, -24), QPointF(4, -19), QPointF(-4, -19)});
    FillOutlined(p, top, Light(sack, 0.2), QColor(90, 60, 30), 1.2);
    p.setPen(QPen(QColor(170, 50, 40), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-5, -19), QPointF(5, -19));
    // The coin on the front, with a glint that travels across it.
    QRadialGradient coin(QPointF(-1.5, -9.5), 7);
    coin.setColorAt(0, Light(metal, 0.5));
    coin.setColorAt(1, Dark(metal, -0.2));
    p.setPen(QPen(Dark(metal, 0.0), 1.2));
    p.setBrush(coin);
    p.drawEllipse(QPointF(0, -8), 5.5, 5.5);
    p.setPen(QPen(Dark(metal, -0.1), 1.2));
    p.drawLine(QPointF(0, -11), QPointF(0, -5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    // The glint moves 2.7 right and 1.2 down each frame, from (-4, -11) in frame 0 to (4.1, -7.4)
    // in frame 3.
    const QPointF glint(-4 + 2.7 * f, -11 + 1.2 * f);
    QPainterPath star;
    star.moveTo(glint + QPointF(0, -3));
    star.lineTo(glint + QPointF(0.7, -0.7));
    star.lineTo(glint + QPointF(3, 0));
    star.lineTo(glint + QPointF(0.7, 0.7));
    star.lineTo(glint + QPointF(0, 3));
    star.lineTo(glint + QPointF(-0.7, 0.7));
    star.lineTo(glint + QPointF(-3, 0));
    star.lineTo(glint + QPointF(-0.7, -0.7));
    star.closeSubpath();
    p.drawPath(star);
    p.end();
    Picture picture = Finish(canvas, QPoint(0, 32));
    // Each of the four glint frames gets a delay of 100.
    picture.delay = 100;
    frames.push_back(picture);
  }
  return frames;
}

}  // namespace sample_art
