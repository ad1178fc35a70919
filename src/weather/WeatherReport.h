#pragma once

#include "calendar/Instant.h"

#include <QString>

#include <optional>

namespace qv {

// The texts of one observation, as a report gives them and a row of the pane shows them.
struct ObservationTexts {
    QString station;
    QString conditions;
    QString temperature;
    QString wind;
    QString visibility;
    QString humidity;
    QString dewPoint;
    QString pressure;
};

// The values one report gives a row of the Weather pane.
struct WeatherReport : ObservationTexts {
    // XML: the station's wall-clock time (its GMT fields), when the report's time reads as a date.
    // Decoded METAR: the GMT instant of the observation, the reading time when none reads.
    std::optional<Instant> observationTime;
    // XML only: the service's icon name without its extension.
    QString iconName;
};

// Temperatures in Celsius when true, else Fahrenheit ("WeatherUnits" not 0).
WeatherReport parseXmlReport(const QString& text, bool celsius);

// A decoded METAR text; `readingTime` stands in for a missing or unreadable observation time.
WeatherReport parseRawReport(const QString& text, bool celsius, Instant readingTime);

// The fields of a decoded METAR text, each on its own.
Instant fetchRawObservationTime(const QString& text, Instant readingTime);
QString fetchRawStation(const QString& text);
QString fetchRawConditions(const QString& text);
QString fetchRawTemperature(const QString& text, bool celsius, const QString& label);
QString fetchRawWind(const QString& text);
QString fetchRawVisibility(const QString& text);
QString fetchRawHumidity(const QString& text);
QString fetchRawPressure(const QString& text);

} // namespace qv
