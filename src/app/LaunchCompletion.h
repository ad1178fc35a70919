#pragma once

#include "app/LaunchToken.h"

class QWidget;

namespace qv {

// A second start handed over its launcher's token: the running copy brings `window` forward
// with it. Before: the token goes where the windowing system looks for it (on the window for
// X11, in the environment for the Wayland plugin, which activates with it and clears it).
void prepareActivation(QWidget* window, const LaunchToken& token);
// After: the launcher's startup notification ends (X11), so its busy cursor stops.
void finishActivation(const LaunchToken& token);

} // namespace qv
