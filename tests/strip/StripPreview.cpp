// Shows the strip over the test places for a few seconds, for a person to look at (run under
// xvfb-run and take a screenshot). Arguments: milliseconds to stay, then "all" to set every
// display option, then "hover" to show the close box as under the pointer.
#include "StripPlaces.h"
#include "strip/StripController.h"
#include "strip/StripWindow.h"
#include "strip/StripWindowChrome.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StripPlaces places;
    if (argc > 2 && QByteArray(argv[2]) == "all")
        for (const char* key : {"StripWindowShowSeconds", "StripWindowShowWeekday",
                                "StripWindowShowZone", "StripWindowShowRegion"})
            qv::UserDefaults::standard().setBool(key, true);
    qv::StripController strip(*places.gazetteer);
    strip.setUp();
    strip.window()->show();
    if (argc > 3 && QByteArray(argv[3]) == "hover") {
        QWidget* title = strip.stripWindow()->titleView();
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 8), title->mapToGlobal(QPointF(6, 8)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(title, &move);
    }
    QTimer::singleShot(argc > 1 ? atoi(argv[1]) : 3000, &app, &QApplication::quit);
    return app.exec();
}
