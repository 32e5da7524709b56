#pragma once
// Words on the interface pictures, drawn from the outlines of one fixed font file at a given pixel
// size without hinting, so every machine with the same font package draws the same pixels.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace sample_art::detail {

enum class Weight { Regular, Bold };

// The outline of Text with its baseline at y = 0, starting at x = 0.
QPainterPath TextPath(const QString& text, double pixelSize, Weight weight = Weight::Bold);
// The advance width of Text.
double TextWidth(const QString& text, double pixelSize, Weight weight = Weight::Bold);

// Draws Text in Ink with its baseline starting at BaselineLeft; a Halo with alpha above 0 is drawn
// as a soft outline around the letters first.
void Letter(QPainter& p, QPointF baselineLeft, const QString& text, double pixelSize, QColor ink,
            Weight weight = Weight::Bold, QColor halo = Qt::transparent);
// Draws Text inside Box, vertically centred on its capital height and aligned by Align (left,
// right or centre); the size shrinks, down to 60 percent, until the text fits the box's width.
void LetterIn(QPainter& p, const QRectF& box, Qt::Alignment align, const QString& text, double pixelSize, QColor ink,
              Weight weight = Weight::Bold, QColor halo = Qt::transparent);

}  // namespace sample_art::detail
