#include "strip/TileText.h"

#include "strip/GlyphCache.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Antialiased edges and glyphs that reach past their advance.
constexpr int kInkMargin = 3;

QRect spanRect(qreal from, qreal to, int height) {
    const int left = int(std::floor(from)) - kInkMargin;
    const int right = int(std::ceil(to)) + kInkMargin;
    return QRect(left, 0, right - left, height);
}

// The space a layout's text takes, across the tile's full height: its line's whole width (right to
// left, a character's far edge need not be a boundary).
QRect textSpan(const TileTextLayout& layout, int height) {
    if (layout.boundaries.size() < 2) return {};
    return spanRect(layout.origin.x(), layout.origin.x() + layout.advance, height);
}

// Whether every character runs left to right, so that a run of them in the text lies between its
// first and last boundary (a character outside the first plane is not looked into).
bool leftToRightOnly(const QString& text) {
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            return c.isSurrogate();
        }
    });
}

} // namespace

TileTextLayout layoutTileText(const QString& text, QFont font, int pixelSize, int left, int width,
                              int baseline) {
    TileTextLayout layout;
    layout.text = text;
    layout.font = font;
    layout.pixelSize = pixelSize;
    layout.width = width;
    layout.baseline = baseline;
    if (width <= 0 || text.isEmpty()) return layout;
    font.setPixelSize(pixelSize);
    // A beat's new text differs in its digits, which the font's cache puts together unshaped.
    ShapedLine shaped = GlyphCache::forFont(font).shape(text);
    QString shown = text;
    if (shaped.advance > width) {
        shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
        layout.elided = shown != text;
        if (layout.elided) shaped = shapeLine(shown, font);
    }
    const int advance = int(std::lround(shaped.advance));
    layout.origin = QPointF(left + (width - advance) / 2, baseline);
    // The runs are placed with the line's top at 0: move them onto the baseline.
    const QPointF shift = layout.origin - QPointF(0, shaped.ascent);
    layout.runs = std::move(shaped.runs);
    for (QGlyphRun& run : layout.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += shift;
        run.setPositions(positions);
    }
    layout.boundaries = std::move(shaped.boundaries);
    for (qreal& x : layout.boundaries)
        x += layout.origin.x();
    layout.advance = shaped.advance;
    layout.inkReach = shaped.inkReach;
    return layout;
}

void drawTileText(QPainter& p, const TileTextLayout& layout, const QRect& exposed) {
    if (layout.runs.isEmpty()) return;
    // Left so, as the header says: a paint event's painter ends with it.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
    const QGlyphRun& run = layout.runs.front();
    const QList<QPointF> at = run.positions();
    const qsizetype n = at.size();
    if (exposed.isEmpty() || layout.inkReach < 0 || layout.runs.size() != 1 ||
        layout.boundaries.size() != n + 1) {
        for (const QGlyphRun& r : layout.runs)
            p.drawGlyphRun(QPointF(0, 0), r);
        return;
    }
    // A beat repaints a digit or two: the glyphs away from them would be clipped one by one.
    qsizetype from = 0, to = n;
    while (from < n && layout.boundaries[from + 1] + layout.inkReach < exposed.left())
        ++from;
    while (to > from && layout.boundaries[to - 1] - layout.inkReach > exposed.right() + 1)
        --to;
    if (from == to) return;
    const QList<quint32> glyphs = run.glyphIndexes();
    QGlyphRun some = run;
    some.setRawData(glyphs.constData() + from, at.constData() + from, int(to - from));
    p.drawGlyphRun(QPointF(0, 0), some);
}

QRect changedTextRect(const TileTextLayout& before, const TileTextLayout& after, int height) {
    const QString& a = before.text;
    const QString& b = after.text;
    const bool sameLine = before.font == after.font && before.pixelSize == after.pixelSize &&
                          before.width == after.width && before.baseline == after.baseline;
    if (sameLine && a == b) return {};
    // Another width, font or place of the line moves every character, and right to left a changed
    // character may stand away from its neighbours in the text: repaint all of both.
    if (!sameLine || before.elided || after.elided || a.size() != b.size() || !leftToRightOnly(a) ||
        !leftToRightOnly(b) || before.origin != after.origin ||
        before.boundaries.size() != a.size() + 1 || after.boundaries.size() != b.size() + 1 ||
        before.boundaries.last() != after.boundaries.last())
        return textSpan(before, height) | textSpan(after, height);
    const qsizetype n = a.size();
    qsizetype head = 0;
    while (head < n && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    while (tail < n - head && a[n - 1 - tail] == b[n - 1 - tail])
        ++tail;
    const qreal from = std::min(before.boundaries[head], after.boundaries[head]);
    const qreal to = std::max(before.boundaries[n - tail], after.boundaries[n - tail]);
    return spanRect(from, to, height);
}

} // namespace qv
