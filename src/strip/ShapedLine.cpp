/*
 * Lays a string out as one unbroken line and copies its glyph runs, metrics and boundary positions
 * into a plain value that outlives the layout.
 */
#include "strip/ShapedLine.h"

#include <QTextLayout>

namespace qv {

ShapedLine shapeLine(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    ShapedLine shaped;
    if (!line.isValid()) {
        layout.endLayout();
        return shaped;
    }
    line.setNumColumns(int(text.size()));
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    shaped.runs = layout.glyphRuns();
    shaped.advance = line.horizontalAdvance();
    shaped.ascent = line.ascent();
    shaped.boundaries.reserve(text.size() + 1);
    // Runs up to and including size(): three characters give four boundaries, an empty text one.
    for (int i = 0; i <= text.size(); ++i)
        shaped.boundaries.append(line.cursorToX(i));
    return shaped;
}

} // namespace qv
