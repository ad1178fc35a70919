#include "palette/Bevel.h"

#include <QPainter>
#include <QPalette>

namespace qv {

void drawSunkenBevel(QPainter& painter, const QPalette& colors, int w, int h) {
    painter.setPen(QPen(colors.color(QPalette::Dark), 0));
    painter.drawLine(0, h - 1, 0, 0);
    painter.drawLine(0, 0, w - 1, 0);
    painter.setPen(QPen(colors.color(QPalette::Light), 0));
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(w - 1, h - 1, 0, h - 1);
}

} // namespace qv
