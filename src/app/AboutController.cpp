/*
 * Builds the About window on the first request and reuses it afterwards. Each showing reloads the
 * message, fits the window, centres it and brings it forward, in that order: the fit depends on
 * the text, and the centring on the fitted size. The name and version keep the text of the first
 * build.
 */
#include "app/AboutController.h"

#include "app/BundleInfo.h"
#include "app/StringsTable.h"
#include "app/WindowOrdering.h"
#include "places/WindowCloseKeys.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace qv {

AboutController& AboutController::aboutController() {
    // Never freed: the window may be asked for until the very end of the run.
    static AboutController* const instance = new AboutController;
    return *instance;
}

QString AboutController::versionString() {
    // The qualifier picks the free function; without it the name would find this method and call
    // itself without end.
    return qv::versionString();
}

AboutController& AboutController::showWindow() {
    if (!initialised_) {
        // A dialog, as a screen reader announces it.
        window_ = new QDialog;
        window_->setObjectName("About");
        closeWithStandardKeys(window_);
        window_->setWindowTitle("About Quorvane");
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(10);
        auto* name = new QLabel("Quorvane", window_);
        QFont big = name->font();
        big.setPointSizeF(big.pointSizeF() * 1.8);
        big.setBold(true);
        name->setFont(big);
        name->setAlignment(Qt::AlignCenter);
        auto* version = new QLabel(versionString(), window_);
        version->setObjectName("versionField");
        version->setAlignment(Qt::AlignCenter);
        version->setTextInteractionFlags(Qt::TextSelectableByMouse);
        messageField_ = new QLabel(window_);
        messageField_->setObjectName("messageField");
        messageField_->setTextFormat(Qt::PlainText);
        messageField_->setWordWrap(true);
        messageField_->setAlignment(Qt::AlignCenter);
        // The fixed width settles where the message wraps, so that a longer text makes the window
        // taller, not wider.
        messageField_->setFixedWidth(320);
        layout->addWidget(name);
        layout->addWidget(version);
        layout->addWidget(messageField_);
        window_->hide();
        initialised_ = true;
    }
    initWindowLayout();
    window_->adjustSize();
    centreWindow(window_);
    showInFront(window_);
    return *this;
}

void AboutController::initWindowLayout() {
    // The field is null until the first showWindow, so an earlier call does nothing.
    if (messageField_) messageField_->setText(localizedString("AboutBoxMessage"));
}

} // namespace qv
