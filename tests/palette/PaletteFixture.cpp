/*
 * Sets up a palette over seven panes that write to one shared log, each pane handed over directly
 * or through a builder that logs its call first, and presses toolbar buttons with real mouse
 * events.
 */
#include "PaletteFixture.h"

#include "platform/UserDefaults.h"

#include <QTest>
#include <QToolBar>

PaletteFixture::PaletteFixture(Building building) {
    qv::UserDefaults::standard().reload();
    palette = std::make_unique<qv::PaletteController>();
    for (int tag = 1; tag <= 7; ++tag) {
        panes.push_back(std::make_unique<RecordingPane>(qv::paneIdentifier(tag), log));
        RecordingPane* pane = panes.back().get();
        if (building == Building::AtOnce) {
            palette->setPane(tag, pane, pane->view());
            continue;
        }
        const bool running = tag == qv::AlarmsPaneTag || tag == qv::WeatherPaneTag;
        palette->setPaneBuilder(
            tag,
            [this, tag, pane] {
                log << "build " + qv::paneIdentifier(tag);
                return qv::PaneParts{pane, pane->view()};
            },
            running ? pane : nullptr);
    }
}

PaletteFixture::~PaletteFixture() {
    // The palette must go while the panes and the log still live; left to member order, the panes
    // would be destroyed before it.
    palette.reset();
    qv::UserDefaults::standard().reload();
}

void PaletteFixture::clickToolbarItem(int tag) {
    QWidget* button = palette->toolbar()->widgetForAction(palette->toolbarItem(tag));
    QTest::mouseClick(button, Qt::LeftButton);
}
