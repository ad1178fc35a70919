#include "locations/LaidOutTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace qv {

namespace {
// Enough for every row a session shows; past it the texts are laid out afresh.
constexpr qsizetype kMostTexts = 4096;
} // namespace

const QStaticText& LaidOutTextDelegate::laidOut(const QString& text, const QFont& font) const {
    if (font != font_ || texts_.size() >= kMostTexts) {
        texts_.clear();
        font_ = font;
    }
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        it = texts_.insert(text, laid);
    }
    return *it;
}

void LaidOutTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style draws the row's panel, selection and focus; the text is drawn here.
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty()) return;

    // Where and in which colour the style puts an item's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget)
                           .adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role =
        opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setPen(opt.palette.color(group, role));
    painter->setFont(opt.font);
    painter->setClipRect(area, Qt::IntersectClip);
    const QStaticText& laid = laidOut(text, opt.font);
    const QSizeF size = laid.size();
    if (size.width() <= area.width()) {
        const QRect at = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                             QSize(area.width(), int(size.height())), area);
        painter->drawStaticText(at.topLeft(), laid);
    } else {
        // Too long for the row, which is rare: shortened as the style shortens it.
        const QString shown = opt.fontMetrics.elidedText(text, opt.textElideMode, area.width());
        painter->drawText(area, int(opt.displayAlignment) | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

} // namespace qv
