#pragma once

// The palette window as the program shows it on the Locations pane: the real pane over the
// shipped places (in a scratch home), the palette's toolbar over it, the first place chosen.

#include "ShippedGazetteer.h"
#include "locations/LocationsPane.h"
#include "palette/PaletteController.h"
#include "palette/PaneTag.h"

#include <QMainWindow>
#include <QTest>

#include <cstdio>

struct LocationsPalette {
    ShippedGazetteer shipped;
    qv::LocationsPane pane{shipped.gazetteer};
    qv::PaletteController palette;

    // With `withPane` false the palette's box stays empty: the window's frame and toolbar alone.
    explicit LocationsPalette(bool withPane = true) {
        if (withPane) {
            pane.setUp();
            palette.setPane(qv::LocationsPaneTag, &pane, pane.view());
        }
        palette.prepareAllPanes();
        palette.toolbarButtonAction(withPane ? qv::LocationsPaneTag : qv::NoPaneTag);
    }
    ~LocationsPalette() { palette.disposeAllPanes(); }

    QMainWindow* window() const { return palette.window(); }

    // Shows the window at `size` and waits until it is on screen; false, with a word on the
    // error output, when it did not show.
    bool show(QSize size) {
        window()->resize(size);
        window()->show();
        if (QTest::qWaitForWindowExposed(window())) return true;
        std::fprintf(stderr, "the palette window was not shown\n");
        return false;
    }
};
