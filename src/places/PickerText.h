#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace qv {

// Draws one line of text (black unless told) of `pixelSize` centred across `width` points from
// `left`, its baseline at `baseline`, cut at its end with an ellipsis when it is wider (the labels
// of the place picker and the clock tiles).
void drawCentredLine(QPainter& painter, const QString& text, QFont font, int pixelSize, int left,
                     int width, int baseline, const QColor& color = Qt::black);

} // namespace qv
