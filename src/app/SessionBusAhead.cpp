#include "app/SessionBusAhead.h"

#include <QDBusConnection>

#include <system_error>

namespace qv {

SessionBusAhead::SessionBusAhead() {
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
