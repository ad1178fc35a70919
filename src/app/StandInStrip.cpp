/*
 * Makes a small titled window with one label, and hangs the shared menus on it as its context
 * menu.
 */
#include "app/StandInStrip.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

namespace qv {

StandInStrip::StandInStrip() : window_(std::make_unique<QWidget>()) {
    window_->setObjectName("ClockStrip");
    window_->setWindowTitle("Clock Strip");
    auto* layout = new QVBoxLayout(window_.get());
    layout->addWidget(new QLabel("Clock Strip", window_.get()));
    window_->resize(547, 42);
    // Under this policy the context menu lists the window's own actions, which setSharedMenus()
    // adds.
    window_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

StandInStrip::~StandInStrip() = default;

void StandInStrip::setSharedMenus(const QList<QMenu*>& menus) {
    for (QMenu* menu : menus)
        window_->addAction(menu->menuAction());
}

} // namespace qv
