/*
 * Runs one piece of start-up work on a thread whose handle joins it on destruction.
 */
#include "app/StartAhead.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>

#include <system_error>

namespace qv {

WorkAhead::WorkAhead(std::function<void()> work) {
    try {
        thread_ = std::thread(std::move(work));
    } catch (const std::system_error&) {
    }
}

WorkAhead::~WorkAhead() {
    // A handle whose thread never started or was moved away has nothing to join; destroying a
    // joinable std::thread would end the program.
    if (thread_.joinable()) thread_.join();
}

WorkAhead sessionBusAhead() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
    return WorkAhead([] { QDBusConnection::sessionBus(); });
}

WorkAhead fontDatabaseAhead() {
    return WorkAhead([] { QFontDatabase::families(); });
}

} // namespace qv
