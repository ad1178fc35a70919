#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

class UserDefaults;

// The first values of the host settings.
inline constexpr const char* kDefaultWeatherXmlHost = "w1.weather.gov";
inline constexpr const char* kDefaultWeatherMetarHost = "tgftp.nws.noaa.gov";

// Longest report body read; a longer one is dropped as a failed download.
inline constexpr qint64 kMaxWeatherReportBytes = 1 << 20;

// Places of this country are reported as XML, all others as decoded METAR text.
bool isXmlReportCountry(const QString& country);

// Writes the first values of the host settings where they are missing.
void registerWeatherServiceDefaults(UserDefaults& defaults);

// The plain-HTTP address of a station's report. Nothing when the station code is not letters and
// digits only (so it cannot reach beyond its own path segment) or the host setting is unusable.
std::optional<QUrl> weatherReportAddress(bool xml, const QString& host, const QString& station);

} // namespace qv
