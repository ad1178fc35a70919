/*
 * Fits one line of text to a width and paints it centred; the painter keeps the font, pen and
 * antialiasing set here.
 */
#include "places/PickerText.h"

#include <QFontMetrics>
#include <QPainter>

namespace qv {

void drawCentredLine(QPainter& p, const QString& text, QFont font, int pixelSize, int left,
                     int width, int baseline, const QColor& color) {
    if (width <= 0) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    // A text 60 wide in a width of 100 starts at left + 20.
    p.drawText(left + (width - metrics.horizontalAdvance(shown)) / 2, baseline, shown);
}

} // namespace qv
