#pragma once

#include <QColor>
#include <QPointer>

#include <functional>

class QColorDialog;

namespace qv {

// The one colour panel of the application. Every colour the user picks goes at once to the
// current target, until another target takes the panel or the target lets it go.
class ColorPanel {
  public:
    static QColorDialog& shared();

    // Makes `target` the panel's target, shows `color` and brings the panel to the front.
    static void open(QObject* target, const QColor& color,
                     std::function<void(const QColor&)> action);
    // The panel stops telling anybody (a tile going away clears it, whichever tile it served).
    static void clearTarget();
    static QObject* target();

  private:
    static ColorPanel& instance();
    QPointer<QColorDialog> dialog_;
    QPointer<QObject> target_;
    std::function<void(const QColor&)> action_;
};

} // namespace qv
