#include "app/AppDelegate.h"
#include "app/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvane");
    QApplication::setQuitOnLastWindowClosed(false);
    qv::QuitSignals quitSignals;
    qv::AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &qv::AppDelegate::applicationWillTerminate);
    return app.exec();
}
