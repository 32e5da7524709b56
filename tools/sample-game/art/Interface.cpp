// Window chrome of the in-game UI: window backgrounds, the close button, scroll-bar parts and the
// mouse cursors.
#include "Lettering.h"
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sample_art {

using namespace detail;

namespace {

// The dark tone outlines the window body, and the scroll buttons and thumb reuse it as their rim.
// The light tone is the one-pixel bevel under the top edge, and kPanel is the inner panel's fill
// and the base of its grain dots.
const QColor kFrameDark(38, 46, 66);
const QColor kFrameLight(132, 156, 196);
const QColor kPanel(236, 232, 220);

// A mouse arrow pointing up-left from (1, 1).
QPainterPath ArrowPath(double scale) {
  QPainterPath path;
  // The tip is at (1, 1). The points run down the left edge, in to the notch, out along the tail
  // and back to the right barb. Each point is multiplied by Scale, so a scale of 2 puts the tip at
  // (2, 2).
  const QPointF pts[] = {{1, 1}, {1, 15}, {4.5, 11.5}, {7, 17}, {9.5, 16}, {7, 10.5}, {12, 10.5}};
  path.moveTo(pts[0] * scale);
  for (std::size_t i = 1; i < std::size(pts); ++i) path.lineTo(pts[i] * scale);
  path.closeSubpath();
  return path;
}

}  // namespace

// The layers are painted in order: rounded body, bevel line, title strip, title letters, inner
// panel, then grain. Each later layer covers the earlier ones where they overlap.
Picture WindowFrame(QSize size, std::uint64_t seed, const QString& title) {
  Rng rng(seed);
  QImage canvas = NewCanvas(size.width(), size.height());
  QPainter p(&canvas);
  Prepare(p);
  // The half-pixel inset keeps the one-pixel outline on pixel centres and inside the canvas.
  const QRectF outer(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient body(0, 0, 0, size.height());
  body.setColorAt(0, QColor(84, 104, 146));
  body.setColorAt(1, QColor(54, 66, 98));
  QPainterPath frame;
  frame.addRoundedRect(outer, 6, 6);
  FillOutlined(p, frame, body, kFrameDark, 1.0);
  // Title strip and a light bevel.
  p.setPen(QPen(kFrameLight, 1.0));
  p.drawLine(QPointF(4, 2.5), QPointF(size.width() - 4, 2.5));
  QLinearGradient titleFill(0, 0, 0, 22);
  titleFill.setColorAt(0, QColor(150, 176, 220));
  titleFill.setColorAt(1, QColor(92, 116, 164));
  // The strip spans y 4 to 22, the same span as its gradient. That leaves a 4-pixel band of the
  // body colour above the panel, which starts at y 26.
  p.fillRect(QRectF(4, 4, size.width() - 8, 18), titleFill);
  // The text box starts at x 10 and ends 30 pixels short of the strip's right end, so a long title
  // stops before that corner.
  if (!title.isEmpty())
    LetterIn(p, QRectF(10, 4, size.width() - 40, 18), Qt::AlignLeft, title, 11, QColor(252, 250, 240), Weight::Bold,
             QColor(40, 52, 84));
  // The inner panel, with a faint paper grain.
  const QRectF panel(6, 26, size.width() - 12, size.height() - 32);
  QPainterPath inner;
  inner.addRoundedRect(panel, 3, 3);
  FillOutlined(p, inner, kPanel, Dark(kPanel, 0.1), 1.0);
  p.setPen(Qt::NoPen);
  // The dot count grows with the window's area. For 172 x 332 the count is 57104 / 180 = 317 after
  // integer division. The positions come from the Rng built from Seed and keep 2 pixels clear of
  // the panel's edge.
  for (int i = 0; i < size.width() * size.height() / 180; ++i) {
    p.setBrush(WithAlpha(Dark(kPanel, 0.2), 24));
    p.drawEllipse(
        QPointF(rng.Uniform(panel.left() + 2, panel.right() - 2), rng.Uniform(panel.top() + 2, panel.bottom() - 2)),
        0.8, 0.8);
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture CloseButton(int state) {
  // The states are 0 normal, 1 hover (brighter), 2 pressed (darker) and 3 disabled (grey).
  // Clamping makes any other value pick the nearest entry, so -1 draws normal and 9 draws
  // disabled.
  const QColor fills[] = {QColor(196, 80, 64), QColor(232, 112, 88), QColor(150, 52, 40), QColor(150, 150, 150)};
  const QColor fill = fills[std::clamp(state, 0, 3)];
  QImage canvas = NewCanvas(13, 13);
  QPainter p(&canvas);
  Prepare(p);
  QPainterPath box;
  box.addRoundedRect(QRectF(0.5, 0.5, 12, 12), 2.5, 2.5);
  QLinearGradient g(0, 0, 0, 13);
  g.setColorAt(0, Light(fill, 0.3));
  g.setColorAt(1, fill);
  FillOutlined(p, box, g, Dark(fill, 0.2), 1.0);
  // A pressed button shifts its cross half a pixel down and right, so the button looks pushed in.
  const double d = state == 2 ? 0.5 : 0.0;
  p.setPen(QPen(state == 3 ? QColor(210, 210, 210) : Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(4 + d, 4 + d), QPointF(9 + d, 9 + d));
  p.drawLine(QPointF(9 + d, 4 + d), QPointF(4 + d, 9 + d));
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Picture ScrollPart(const std::string& part) {
  // The base is a short piece that windows stretch to their track's length.
  const int height = part == "thumb0" ? 26 : 12;
  QImage canvas = NewCanvas(11, height);
  QPainter p(&canvas);
  Prepare(p);
  if (part == "base") {
    p.fillRect(QRectF(0, 0, 11, height), QColor(206, 202, 190));
    p.setPen(QPen(QColor(170, 164, 150), 1.0));
    p.drawLine(QPointF(5.5, 2), QPointF(5.5, height - 2));
  } else {
    QPainterPath box;
    box.addRoundedRect(QRectF(0.5, 0.5, 10, height - 1.0), 2, 2);
    QLinearGradient g(0, 0, 11, 0);
    g.setColorAt(0, QColor(170, 190, 226));
    g.setColorAt(1, QColor(104, 128, 176));
    FillOutlined(p, box, g, kFrameDark, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (part == "prev0") {
      p.drawPolygon(QPolygonF({QPointF(5.5, 3), QPointF(9, 8), QPointF(2, 8)}));
    } else if (part == "next0") {
      p.drawPolygon(QPolygonF({QPointF(5.5, 9), QPointF(9, 4), QPointF(2, 4)}));
    } else {
      p.setPen(QPen(WithAlpha(Qt::white, 200), 1.0));
      // The grip lines sit at the middle and 3 pixels either side. For the 26-pixel thumb they
      // fall at y 10, 13 and 16.
      for (int k = -1; k <= 1; ++k) p.drawLine(QPointF(3, height / 2.0 + 3 * k), QPointF(8, height / 2.0 + 3 * k));
    }
  }
  p.end();
  return Finish(canvas, QPoint(0, 0));
}

Frames CursorFrames(int kind) {
  Frames frames;
  const auto arrow = [](QColor fill, double shine) {
    QImage canvas = NewCanvas(16, 20);
    QPainter p(&canvas);
    Prepare(p);
    QLinearGradient g(0, 0, 12, 17);
    g.setColorAt(0, Light(fill, shine));
    g.setColorAt(1, fill);
    FillOutlined(p, ArrowPath(1.0), g, QColor(30, 24, 20), 1.1);
    p.end();
    // The origin is the arrow's tip at (1, 1), so every arrow frame lines up on the tip.
    return Finish(canvas, QPoint(1, 1));
  };
  switch (kind) {
    case 0:  // the normal arrow with a glint that comes and goes
      frames.push_back(arrow(QColor(250, 246, 236), 0.1));
      frames.push_back(arrow(QColor(250, 246, 236), 0.6));
      break;
    case 12:  // a button held: a darker, pressed arrow
      frames.push_back(arrow(QColor(220, 200, 150), 0.0));
      break;
    case 2: {  // busy: an arrow with a small turning ring
      for (int f = 0; f < 4; ++f) {
        Picture picture = arrow(QColor(250, 246, 236), 0.2);
        // The finished arrow is copied into a premultiplied image so the ring can be painted on
        // top of it. The copy keeps the arrow's origin.
        QImage canvas = picture.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&canvas);
        Prepare(p);
        p.setPen(QPen(QColor(70, 110, 190), 2.0, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree. Each frame draws 270 degrees, starting 90
        // degrees further on: 0, 90, 180, 270. The missing quarter therefore turns round the ring
        // over the four frames.
        p.drawArc(QRectF(9, 12, 6, 6), f * 90 * 16, 270 * 16);
        p.end();
        frames.push_back(Finish(canvas, picture.origin));
      }
      break;
    }
    // Any kind other than 0, 12 and 2 ends here and gets the double arrow.
    default: {  // 67, resize: a double arrow, pulsing
      for (int f = 0; f < 2; ++f) {
        QImage canvas = NewCanvas(17, 17);
        QPainter p(&canvas);
        Prepare(p);
        // Frame 1 pulls both tips and all four barb corners 0.8 pixels inwards, so the two frames
        // alternate and the arrow pulses.
        const double s = f == 0 ? 0.0 : 0.8;
        QPainterPath path;
        path.moveTo(8.5, 0.5 + s);
        path.lineTo(13 - s, 5);
        path.lineTo(10, 5);
        path.lineTo(10, 12);
        path.lineTo(13 - s, 12);
        path.lineTo(8.5, 16.5 - s);
        path.lineTo(4 + s, 12);
        path.lineTo(7, 12);
        path.lineTo(7, 5);
        path.lineTo(4 + s, 5);
        path.closeSubpath();
        FillOutlined(p, path, QColor(250, 246, 236), QColor(30, 24, 20), 1.0);
        p.end();
        // The origin (8, 8) is the middle of the shaft, halfway between the two tips.
        frames.push_back(Finish(canvas, QPoint(8, 8)));
      }
      break;
    }
  }
  // Kind 0's two glint frames each get a delay of 400. Every frame of every other kind gets 120.
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i].delay = kind == 0 ? 400 : 120;
  return frames;
}

}  // namespace sample_art
