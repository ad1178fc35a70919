#include "almanac/ValueLabel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qv {

ValueLabel::ValueLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

bool ValueLabel::plainLine() const {
    const QString shown = text();
    // An empty document keeps a cursor's width; a wrapped, framed, indented, rich or
    // right-to-left text is measured and drawn otherwise.
    return !shown.isEmpty() && !wordWrap() && frameWidth() == 0 && indent() <= 0 &&
           textFormat() != Qt::RichText &&
           !(textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)) &&
           layoutDirection() == Qt::LeftToRight && !shown.isRightToLeft() &&
           !shown.contains(u'\n') && !shown.contains(u'&');
}

QSize ValueLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize ValueLabel::minimumSizeHint() const {
    if (!plainLine()) return QLabel::minimumSizeHint();
    ensurePolished();
    // Measured from the left: an offset by a fraction of a pixel would round the width up.
    const QRect line = fontMetrics().boundingRect(
        0, 0, 2000, 2000, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, text());
    const QMargins m = contentsMargins();
    const int extra = 2 * margin();
    return (line.size() + QSize(m.left() + m.right() + extra, m.top() + m.bottom() + extra))
        .expandedTo(minimumSize());
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    // A selection, and a disabled label's colours, are the document's to draw.
    if (!plainLine() || hasSelectedText() || !isEnabled()) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    // Placed as the document places its line: from the top of the whole pixel above the
    // centre, or from the bottom, then set from the top.
    const int height = fontMetrics().height();
    int top = 0;
    if (alignment() & Qt::AlignVCenter)
        top = std::max((area.height() - height) / 2, 0);
    else if (alignment() & Qt::AlignBottom)
        top = std::max(area.height() - height, 0);
    painter.translate(area.x(), area.y() + top);
    const int across = int(alignment() & Qt::AlignHorizontal_Mask);
    painter.drawText(QRectF(0, 0, area.width(), height),
                     across | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextForceLeftToRight, text());
}

} // namespace qv
