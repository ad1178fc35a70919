#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;

namespace qv {

// A clock tile's line of text, shaped once: the glyphs to draw and where each character
// boundary lies, so that a repaint can be limited to the characters that changed.
struct TileTextLayout {
    QString text; // the text asked for
    QFont font;   // the font asked for, drawn at pixelSize
    int pixelSize = 0;
    int width = -1; // the width it was centred across; -1 for no layout yet
    int baseline = 0;
    bool elided = false;
    QPointF origin;    // the start of the baseline, in tile coordinates
    qreal advance = 0; // the width of the shown line
    QList<QGlyphRun> runs;
    QList<qreal> boundaries; // x of each boundary between the shown characters, both ends included
    qreal inkReach = -1;     // as ShapedLine's

    // Whether this is the layout of `t` in `f` across `w` on the same baseline.
    bool fits(const QString& t, const QFont& f, int w, int b) const {
        return width == w && baseline == b && text == t && font == f;
    }
};

// Lays out `text` in `font` at `pixelSize` as drawCentredLine draws it: centred across `width`
// from `left`, its baseline at `baseline`, cut at its end with an ellipsis when wider.
TileTextLayout layoutTileText(const QString& text, QFont font, int pixelSize, int left, int width,
                              int baseline);

// Draws the layout in black, leaving the painter's pen black and its antialiasing on: only the
// glyphs whose ink may reach `exposed` when their reach is known (all when `exposed` is empty).
void drawTileText(QPainter& painter, const TileTextLayout& layout, const QRect& exposed = {});

// The part of a tile `height` high that must be painted again to turn `before` into `after`:
// only the characters between their common beginning and end when both keep their place and
// width, else the space both take. Empty when they look the same.
QRect changedTextRect(const TileTextLayout& before, const TileTextLayout& after, int height);

} // namespace qv
