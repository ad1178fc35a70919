/*
 * Builds a page that shows only its title, centred and greyed, and deletes that page at the end if
 * no parent has taken it.
 */
#include "palette/PlaceholderPane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qv {

PlaceholderPane::PlaceholderPane(const QString& title) : view_(new QWidget) {
    view_->setObjectName(title);
    auto* layout = new QVBoxLayout(view_);
    auto* label = new QLabel(title, view_);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    label->setFont(font);
    layout->addWidget(label);
}

// The QPointer is null if a parent already deleted the view.
PlaceholderPane::~PlaceholderPane() {
    // Not yet handed to a window: still ours.
    if (view_ && !view_->parent()) delete view_;
}

} // namespace qv
