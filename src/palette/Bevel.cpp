#include "palette/Bevel.h"

#include <QPainter>
#include <QPalette>

namespace qv {

void drawSunkenBevel(QPainter& painter, const QPalette& colors, int w, int h) {
    // Edges one point wide, filled: a hairline would cover only one device pixel of it on a
    // screen of several device pixels per point.
    const QColor dark = colors.color(QPalette::Dark), light = colors.color(QPalette::Light);
    painter.fillRect(0, 0, 1, h, dark);
    painter.fillRect(0, 0, w, 1, dark);
    painter.fillRect(w - 1, 0, 1, h, light);
    painter.fillRect(0, h - 1, w, 1, light);
}

} // namespace qv
