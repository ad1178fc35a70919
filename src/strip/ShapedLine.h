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
    // For a line whose one run holds a glyph per character in order: how far past its
    // character's boundaries a glyph's ink may reach. Negative when that is not known.
    qreal inkReach = -1;

    // The same glyphs in the same places, known reach or not.
    friend bool operator==(const ShapedLine& a, const ShapedLine& b) {
        return a.runs == b.runs && a.boundaries == b.boundaries && a.advance == b.advance &&
               a.ascent == b.ascent;
    }
};

// Shapes `text` whole in `font` (at its pixel size), as a QTextLayout line draws it: fallback
// fonts, bidirectional text, kerning and ligatures.
ShapedLine shapeLine(const QString& text, const QFont& font);

} // namespace qv
