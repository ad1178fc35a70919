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
    // XML only: the station's wall-clock time, when the report's time reads as a date.
    std::optional<LocalDate> observationWallClock;
    // Decoded METAR only: the GMT instant of the observation, the reading time when none reads.
    std::optional<Instant> observationInstant;
    // XML only: the service's icon name without its extension.
    QString iconName;
};

// An XML current-observations document, read in its declared encoding; each field is the text
// of the first element of its name, with entities and CDATA decoded and control characters
// dropped. Temperatures in Celsius when true, else Fahrenheit ("WeatherUnits" not 0). Nothing,
// with the reason in `why`, when the document is not well-formed or holds none of the elements.
std::optional<WeatherReport> parseXmlReport(const QByteArray& document, bool celsius,
                                            QString* why = nullptr);

// A decoded METAR text; `readingTime` stands in for a missing or unreadable observation time.
// Nothing, with the reason in `why`, when the text holds none of the report's fields.
std::optional<WeatherReport> parseRawReport(const QString& text, bool celsius, Instant readingTime,
                                            QString* why = nullptr);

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
