#include "app/SessionBusAhead.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <system_error>

namespace qv {

SessionBusAhead::SessionBusAhead() {
    // Windows drawn off any screen (tests, benchmarks) have no desktop that would ask.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    try {
        thread_ = std::thread([] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error&) {
        // No thread to be had: whoever needs the bus first connects to it, as without this.
    }
}

SessionBusAhead::~SessionBusAhead() {
    if (thread_.joinable()) thread_.join();
}

} // namespace qv
