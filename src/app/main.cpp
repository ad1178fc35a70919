#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/MainInterface.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/StartupChecks.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char** argv) {
    if (const std::optional<int> status = qv::handleCommandLine(argc, argv)) return *status;
    qv::DisplayCheck display;
    QApplication app(argc, argv);
    display.opened();
    if (!qv::resourcesFound()) return 1;
    QApplication::setApplicationName("Quorvane");

    // Before anything touches the place files: a second copy hands over and leaves.
    qv::SingleInstance instance(qv::SingleInstance::defaultServerPath());
    if (!instance.claim()) return 0;

    qv::QuitSignals quitSignals;
    qv::MainInterface interface;
    qv::AppDelegate* delegate = interface.delegate();
    QObject::connect(&instance, &qv::SingleInstance::activationRequested, delegate,
                     &qv::AppDelegate::raiseWindows);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate, &qv::AppDelegate::aboutToQuit);
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session may end the process without a quit: save now, but keep
    // running, since the user may cancel the logout.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, delegate,
                     [delegate](QSessionManager&) { delegate->saveForSession(); });
#endif
    delegate->start();
    return app.exec();
}
