#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace qv {

// Draws a list's one-line texts as the style's item delegate does, but keeps the laid-out text of
// the rows it drew: a list that a search shows anew at every key draws most of its rows again,
// and laying a text out costs more than the rest of its row.
class LaidOutTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    mutable QFont font_; // the font of the texts kept
    mutable QHash<QString, QStaticText> texts_;
};

} // namespace qv
