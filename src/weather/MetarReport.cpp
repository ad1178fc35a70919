/*
 * Turns a decoded METAR text into display strings and an observation time, mostly by searching for
 * the text's English labels. parseRawReport() runs one reader per field over the same whole text,
 * and the readers share no state. A reader that finds nothing gives an empty string, except that
 * the conditions fall back to a dash and the time to the caller's reading time. A text that yields
 * no field besides a station is refused.
 */
#include "weather/PercentDate.h"
#include "weather/ReportText.h"
#include "weather/WeatherReport.h"

#include <array>
#include <utility>

namespace qv {

namespace {

// The decoded text's words tidied after capitalising, in this order.
constexpr std::array<std::pair<const char*, const char*>, 22> kWindWords = {{
    {"Mph", "mph"},          {"Kt", "kts"},           {"(0", "("},
    {"N (", "North ("},      {"E (", "East ("},       {"S (", "South ("},
    {"W (", "West ("},       {"Ne (", "Northeast ("}, {"Nw (", "Northwest ("},
    {"Se (", "Southeast ("}, {"Sw (", "Southwest ("}, {"Nne (", "NNE ("},
    {"Ene (", "ENE ("},      {"Ese (", "ESE ("},      {"Sse (", "SSE ("},
    {"Ssw (", "SSW ("},      {"Wsw (", "WSW ("},      {"Wnw (", "WNW ("},
    {"Nnw (", "NNW ("},      {"From The ", ""},       {" Degrees", "°"},
    {" At ", " at "},
}};

} // namespace

namespace {

// Takes the 15 characters before " UTC", the length of a full date and time in the pattern:
// "2024.05.17 1350 UTC" gives 17 May 2024, 13:50 GMT.
std::optional<Instant> readObservationTime(const QString& text) {
    const qsizetype utc = text.indexOf(QLatin1String(" UTC"));
    // Also covers a missing " UTC", where indexOf gives -1, and keeps mid() from starting before
    // the text.
    if (utc < 15) return std::nullopt;
    // The decoded text's time is the one marked UTC, so its fields are GMT.
    const auto fields =
        parsePercentDate(QLatin1String(kMetarObservationTimePattern), text.mid(utc - 15, 15));
    if (!fields) return std::nullopt;
    return instantForCivil(*fields);
}

} // namespace

// The reading time stands in when the text has no usable UTC time, so the caller cannot tell the
// two cases apart.
Instant fetchRawObservationTime(const QString& text, Instant readingTime) {
    return readObservationTime(text).value_or(readingTime);
}

// Whatever precedes the first " (" counts, so "Town, Country (ABCD)" gives "Town, Country".
QString fetchRawStation(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1String(" ("));
    return at < 0 ? QString() : text.left(at);
}

// Joins both labels when both are there: "mostly cloudy" and "light rain" become "Mostly Cloudy,
// Light Rain". The dash for neither is what parseRawReport() tests for, so the two must change
// together.
QString fetchRawConditions(const QString& text) {
    const QString sky = capitalized(lineAfterLabel(text, QStringLiteral("Sky conditions: ")));
    const QString weather = capitalized(lineAfterLabel(text, QStringLiteral("Weather: ")));
    if (!sky.isEmpty() && !weather.isEmpty()) return sky + QStringLiteral(", ") + weather;
    if (!sky.isEmpty()) return sky;
    if (!weather.isEmpty()) return weather;
    return QStringLiteral("-");
}

// Serves temperature and dew point, told apart by the label. From "Temperature: 68 F (20 C)" it
// takes "68° F", or "20° C" out of the bracket.
QString fetchRawTemperature(const QString& text, bool celsius, const QString& label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0) return {};
    const QString rest = text.mid(at);
    QString value;
    if (celsius) {
        const qsizetype bracket = rest.indexOf(u'(');
        if (bracket < 0 ||
            !textBetween(rest.mid(bracket), QStringLiteral("("), QStringLiteral(" C)"), value))
            return {};
        return value + QStringLiteral("° C");
    }
    // The space after the F is part of the terminator, so a value at the very end of a line is not
    // found.
    if (!textBetween(rest, label, QStringLiteral(" F "), value)) return {};
    return value + QStringLiteral("° F");
}

// "from the NNE (030 degrees) at 9 MPH (8 KT):0" ends as "NNE (30°) at 9 mph (8 kts)".
QString fetchRawWind(const QString& text) {
    QString wind;
    if (!textBetween(text, QStringLiteral("Wind: "), QStringLiteral(":0"), wind)) return {};
    wind = capitalized(wind);
    // The table is matched case-sensitively against capitalised words, so this must follow
    // capitalized(); that is also why "Ne (" does not match inside "Nne (".
    for (const auto& [from, to] : kWindWords)
        wind.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    return wind;
}

QString fetchRawVisibility(const QString& text) {
    QString visibility;
    if (!textBetween(text, QStringLiteral("Visibility: "), QStringLiteral(":0"), visibility))
        return {};
    visibility = capitalized(visibility);
    // One mile, or one and a fraction, is written without the plural ending.
    const bool one = visibility.startsWith(QLatin1String("1 "));
    // capitalized() has turned "(s)" into "(S)", the s being a run of its own: "10 Mile(S)"
    // becomes "10 Miles".
    return visibility.replace(QLatin1String("(S)"), one ? QString() : QStringLiteral("s"));
}

QString fetchRawHumidity(const QString& text) {
    return capitalized(lineAfterLabel(text, QStringLiteral("Relative Humidity: ")));
}

QString fetchRawPressure(const QString& text) {
    QString pressure = lineAfterLabel(text, QStringLiteral("Pressure (altimeter): "));
    if (pressure.isEmpty()) return {};
    pressure.replace(QLatin1String("in. Hg ("), QLatin1String("inHg / "));
    // Drops the bracket whose opening half became the slash: "29.92 in. Hg (1013 hPa)" gives
    // "29.92 inHg / 1013 hPa".
    pressure.chop(1);
    return pressure;
}

std::optional<WeatherReport> parseRawReport(const QString& text, bool celsius, Instant readingTime,
                                            QString* why) {
    WeatherReport r;
    // Kept as an optional, not read through fetchRawObservationTime(), because a time really found
    // counts as a field below. The instant itself is filled in either way, and
    // WeatherPane::parseRawData() relies on that.
    const std::optional<Instant> observed = readObservationTime(text);
    r.observationInstant = observed.value_or(readingTime);
    r.station = fetchRawStation(text);
    r.conditions = fetchRawConditions(text);
    r.temperature = fetchRawTemperature(text, celsius, QStringLiteral("Temperature: "));
    r.wind = fetchRawWind(text);
    r.visibility = fetchRawVisibility(text);
    r.humidity = fetchRawHumidity(text);
    r.dewPoint = fetchRawTemperature(text, celsius, QStringLiteral("Dew Point: "));
    r.pressure = fetchRawPressure(text);
    // Any text has a "station" (whatever stands before a bracket); a report has some field more.
    const bool anyField = observed || r.conditions != QLatin1String("-") ||
                          !r.temperature.isEmpty() || !r.wind.isEmpty() ||
                          !r.visibility.isEmpty() || !r.humidity.isEmpty() ||
                          !r.dewPoint.isEmpty() || !r.pressure.isEmpty();
    if (!anyField) {
        if (why) *why = QStringLiteral("the text holds none of the report's fields");
        return std::nullopt;
    }
    return r;
}

} // namespace qv
