#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

namespace qv {

// One line of text laid out in one font: its start at x 0, its top at y 0.
struct ShapedLine {
    QList<QGlyphRun> runs;
    QList<qreal> boundaries; // x of each boundary between the characters, both ends included
    qreal advance = 0;
    qreal ascent = 0;

    friend bool operator==(const ShapedLine&, const ShapedLine&) = default;
};

// Shapes `text` whole in `font` (at its pixel size), as a QTextLayout line draws it: fallback
// fonts, bidirectional text, kerning and ligatures.
ShapedLine shapeLine(const QString& text, const QFont& font);

} // namespace qv
