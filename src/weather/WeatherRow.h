#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"
#include "weather/WeatherReport.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

namespace net {
class GuardedFetch;
}

// One place of the Weather pane with its download and its last report. The report values are
// written by a successful download and otherwise keep their last values.
struct WeatherRow : ObservationTexts {
    LocationRef location;
    // The download under way; null while the row is idle.
    net::GuardedFetch* connection = nullptr;
    QByteArray receivedData;
    bool start = false; // the response has begun to arrive

    std::optional<LocalDate> observationTime; // the station's wall-clock time
    QString iconPath;                         // empty when there is no icon
    QString type;                             // XML reports only: the service's icon name
};

} // namespace qv
