#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/LaunchCompletion.h"
#include "app/LaunchToken.h"
#include "app/MainInterface.h"
#include "app/QuitSignals.h"
#include "app/SingleInstance.h"
#include "app/StartAhead.h"
#include "app/StartupChecks.h"
#include "places/GazetteerPrefetch.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QMainWindow>
#include <QSessionManager>

#include <malloc.h>

namespace {
// The start's reading threads and the toolkit's loading grow the heaps together; each growth
// changes the address space, which the other threads' page faults can wait on. The main heap
// grows this much at a time, and a thread's heap is made this large at once (beyond its first
// size it grows a page at a time): the largest place file's read, about 8 MB of the heap, then
// grows it not at all, where it took some 900 growths. Up to this much is kept at a heap's top
// when it shrinks. (Set by hand, the allocator also stops raising its threshold for blocks of
// their own pages: a large block freed goes back to the system.)
constexpr int kHeapGrowthBytes = 16 << 20;
} // namespace

int main(int argc, char** argv) {
    mallopt(M_TOP_PAD, kHeapGrowthBytes);
    if (const std::optional<int> status = qv::handleCommandLine(argc, argv)) return *status;
    // Before the toolkit starts: it takes the launcher's startup id for its own first window.
    const qv::LaunchToken launch = qv::launchTokenFromEnvironment();
    // The place files are read while the toolkit reaches the display; a copy that hands over
    // below drops what was read, having changed nothing.
    qv::GazetteerPrefetch places(qv::paths::applicationSupportFolder(), qv::paths::resourceRoot(),
                                 qv::paths::cachesFolder());
    qv::DisplayCheck display;
    QApplication app(argc, argv);
    display.opened();
    if (!qv::resourcesFound()) return 1;
    QApplication::setApplicationName("Quorvane");

    // Before anything touches the place files: a second copy hands over and leaves.
    qv::SingleInstance instance(qv::SingleInstance::defaultServerPath(),
                                qv::SingleInstance::defaultLockPath());
    // The socket a second start hands over through is opened once this start is on screen.
    if (!instance.claim(launch, qv::SingleInstance::Listening::Later)) return 0;

    const qv::WorkAhead fonts = qv::fontDatabaseAhead();
    const qv::WorkAhead sessionBus = qv::sessionBusAhead();
    qv::QuitSignals quitSignals;
    qv::MainInterface interface;
    qv::AppDelegate* delegate = interface.delegate();
    QObject::connect(&instance, &qv::SingleInstance::activationRequested, delegate,
                     [delegate](const qv::LaunchToken& token) {
                         // The palette comes forward last: it takes the launch's token.
                         QWidget* front =
                             delegate->palette() ? delegate->palette()->window() : nullptr;
                         qv::prepareActivation(front, token);
                         delegate->raiseWindows();
                         qv::finishActivation(token);
                     });
    QObject::connect(delegate, &qv::AppDelegate::started, &instance,
                     &qv::SingleInstance::startListening);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, delegate, &qv::AppDelegate::aboutToQuit);
#ifndef QT_NO_SESSIONMANAGER
    // The end of the desktop session may end the process without a quit: save now, but keep
    // running, since the user may cancel the logout.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, delegate,
                     [delegate](QSessionManager&) { delegate->saveForSession(); });
#endif
    // The strip's first frame on screen before the palette is made.
    delegate->start(qv::AppDelegate::PaletteStart::AfterTheStripsFirstPaint);
    return app.exec();
}
