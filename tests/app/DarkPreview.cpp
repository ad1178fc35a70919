// Shows the program's windows in the Fusion style with a dark palette, for a person to look at
// (run under xvfb-run with a temporary HOME, and take a screenshot). Arguments: milliseconds to
// stay, the pane to show (1 to 7), then "prefs", "edit" or "select" to open that window as well.
#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "app/PreferencesController.h"
#include "app/StripInterface.h"
#include "palette/PaletteController.h"
#include "places/Gazetteer.h"
#include "places/GazetteerEditSheet.h"
#include "places/GazetteerSelectSheet.h"

#include <QApplication>
#include <QMainWindow>
#include <QPalette>
#include <QTimer>

namespace {

QPalette darkPalette() {
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    QPalette p(text, window, window.lighter(160), window.darker(160), window.darker(120), text,
               Qt::white, base, window);
    p.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, QColor(90, 160, 240));
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return p;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setPalette(darkPalette());
    QApplication::setApplicationName("Quorvane");
    qv::MainInterface ui;
    ui.delegate()->start();
    qv::PaletteController* palette = ui.palette();
    palette->window()->show();
    ui.strip()->window()->show();
    if (argc > 2) palette->toolbarButtonAction(atoi(argv[2]));
    const QByteArray extra = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    QTimer::singleShot(300, &app, [&] {
        if (extra == "prefs") qv::PreferencesController::preferencesController().showWindow();
        if (extra == "edit") {
            const qv::LocationRef place = qv::Gazetteer::sharedGazetteer().locations().value(0);
            qv::GazetteerEditSheet::open(place, palette->window())->show();
        }
        if (extra == "select") qv::GazetteerSelectSheet::open(palette->window())->show();
    });
    QTimer::singleShot(argc > 1 ? atoi(argv[1]) : 3000, &app, &QApplication::quit);
    return app.exec();
}
