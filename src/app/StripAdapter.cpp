/*
 * Forwards each call unchanged to a StripController held by reference, which must therefore
 * outlive the adapter.
 */
#include "app/StripAdapter.h"

#include "strip/StripController.h"

namespace qv {

QWidget* StripAdapter::window() const {
    return strip_.window();
}

void StripAdapter::saveClocks() {
    strip_.saveClocks();
}

void StripAdapter::setUp() {
    strip_.setUp();
}

void StripAdapter::setSharedMenus(const QList<QMenu*>& menus) {
    strip_.setSharedMenus(menus);
}

} // namespace qv
