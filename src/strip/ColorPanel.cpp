/*
 * Keeps a single colour dialog that serves one target at a time. The dialog is built on first use
 * and connected once; its handler looks up the present target and action at each change, so open
 * only swaps those two and shows the window.
 */
#include "strip/ColorPanel.h"

#include "places/WindowCloseKeys.h"

#include <QApplication>
#include <QColorDialog>

namespace qv {

ColorPanel& ColorPanel::instance() {
    static ColorPanel panel;
    return panel;
}

QColorDialog& ColorPanel::shared() {
    ColorPanel& self = instance();
    if (!self.dialog_) {
        auto* dialog = new QColorDialog;
        dialog->setObjectName(QStringLiteral("ColorPanel"));
        dialog->setWindowTitle(QObject::tr("Colors"));
        closeWithStandardKeys(dialog);
        dialog->setOptions(QColorDialog::DontUseNativeDialog | QColorDialog::NoButtons |
                           QColorDialog::ShowAlphaChannel);
        QObject::connect(dialog, &QColorDialog::currentColorChanged, dialog,
                         [](const QColor& color) {
                             ColorPanel& p = instance();
                             // target_ turns null when its object is destroyed, so an action that
                             // captured the object is not called after that.
                             if (p.target_ && p.action_) p.action_(color);
                         });
        // The dialog has no parent to delete it, and the panel holds it only weakly.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
        self.dialog_ = dialog;
    }
    return *self.dialog_;
}

void ColorPanel::open(QObject* target, const QColor& color,
                      std::function<void(const QColor&)> action) {
    QColorDialog& dialog = shared();
    ColorPanel& self = instance();
    // Showing the tile's colour must not recolour the tile, nor the previous target.
    self.target_ = nullptr;
    // This emits currentColorChanged before it returns, so the new target is set only afterwards.
    dialog.setCurrentColor(color);
    self.target_ = target;
    self.action_ = std::move(action);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void ColorPanel::clearTarget() {
    ColorPanel& self = instance();
    self.target_ = nullptr;
    self.action_ = nullptr;
}

QObject* ColorPanel::target() {
    return instance().target_;
}

} // namespace qv
