#pragma once

#include "RecordingPane.h"
#include "palette/PaletteController.h"
#include "support/TempHome.h"

#include <memory>
#include <vector>

// A palette over seven recording panes, with settings in a temporary home. Handed to the palette
// at once, or built when first shown (logged as "build Almanac"), Alarms and Weather then working
// unseen as in the program.
struct PaletteFixture {
    enum class Building { AtOnce, WhenShown };
    explicit PaletteFixture(Building building = Building::AtOnce);
    ~PaletteFixture();

    QWidget* viewOf(int tag) const { return panes[tag - 1]->view(); }
    // Clicks the toolbar button of a pane, as a person would.
    void clickToolbarItem(int tag);

    TempHome home;
    QStringList log;
    std::unique_ptr<qv::PaletteController> palette;
    std::vector<std::unique_ptr<RecordingPane>> panes;
};
