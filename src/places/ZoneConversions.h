#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"
#include "places/GeoZone.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace qv {

struct ZoneRules;

// The zones and every conversion between GMT and a place's local time. Set once while the zone
// file is read and read only afterwards, so the conversions may run on any thread.
class ZoneConversions {
  public:
    using Zones = QHash<QString, std::shared_ptr<GeoZone>>;

    ZoneConversions() = default;
    // `zoneTable`: zone identifier → year table, for the rules that say "TBL".
    ZoneConversions(Zones zones, QVariantMap zoneTable)
        : zones_(std::move(zones)), zoneTable_(std::move(zoneTable)) {}

    const Zones& zones() const { return zones_; }
    std::shared_ptr<GeoZone> zoneForKey(const QString& key) const { return zones_.value(key); }

    LocalDate currentTimeForLocation(const GeoLocation& location) const;
    LocalDate localTimeForGMT(Instant gmt, const GeoLocation& location) const;
    Instant gmtForLocalTime(LocalDate local, const GeoLocation& location) const;
    Instant gmtForLocalMidnight(LocalDate local, const GeoLocation& location) const;
    double secondsInDate(LocalDate local, const GeoLocation& location) const;
    QString localZoneStringForGMT(Instant gmt, const GeoLocation& location) const;
    QString daylightRuleForZone(const GeoZone& zone, const QString& ruleKey, LocalDate date) const;
    LocalDate parseDaylightRule(const QString& rule, LocalDate date) const;
    static QString stringForOffset(const GeoZone& zone);

    // The parsed rules of a place's zone (GMT without daylight time when the zone is unknown).
    std::shared_ptr<const ZoneRules> rulesForLocation(const GeoLocation& location) const;
    std::shared_ptr<const ZoneRules> rulesForZone(const GeoZone& zone) const;

  private:
    Zones zones_;
    QVariantMap zoneTable_;
};

// Orderings of offset and delta texts by their signed minutes, and of texts with numbers by value.
int compareTimeZoneOffsetString(const QString& a, const QString& b);
int compareDaylightDeltaString(const QString& a, const QString& b);
int compareNumericString(const QString& a, const QString& b);

} // namespace qv
