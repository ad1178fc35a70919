#include "PaletteFixture.h"

#include "platform/UserDefaults.h"

#include <QTest>
#include <QToolBar>

PaletteFixture::PaletteFixture() {
    qv::UserDefaults::standard().reload();
    palette = std::make_unique<qv::PaletteController>();
    for (int tag = 1; tag <= 7; ++tag) {
        panes.push_back(std::make_unique<RecordingPane>(qv::paneIdentifier(tag), log));
        palette->setPane(tag, panes.back().get(), panes.back()->view());
    }
}

PaletteFixture::~PaletteFixture() {
    palette.reset();
    qv::UserDefaults::standard().reload();
}

void PaletteFixture::clickToolbarItem(int tag) {
    QWidget* button = palette->toolbar()->widgetForAction(palette->toolbarItem(tag));
    QTest::mouseClick(button, Qt::LeftButton);
}
