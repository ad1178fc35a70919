/*
 * Converts between GMT and a place's local time, and formats and orders zone texts. A conversion
 * finds the place's zone, takes its rules (compiled on first use and kept on the zone object),
 * asks whether the moment lies in that year's daylight season, and adds or subtracts the delta.
 * Local midnight and the length of a day build on the two basic conversions.
 */
#include "places/ZoneConversions.h"
#include "calendar/CivilCalendar.h"
#include "places/ZoneRules.h"

namespace qv {

namespace {

const std::shared_ptr<const ZoneRules>& gmtRules() {
    static const std::shared_ptr<const ZoneRules> gmt = std::make_shared<const ZoneRules>();
    return gmt;
}

// Both ends of the season are in standard time. Coming from GMT, `v` must be standard time too;
// going to GMT it is the clock reading itself. With an end rule of 02:00 and a one-hour delta the
// season ends at 01:00, so a reading of 01:30, which occurs twice, counts as standard.
bool inDaylightTime(const ZoneRules& z, LocalDate v, bool fromGMT) {
    const auto season = z.seasonFor(v);
    return season && isDaylightTime(v, season->first, season->second, fromGMT);
}

// The zone's standard time at an instant, before any daylight saving.
LocalDate standardTime(const ZoneRules& z, Instant gmt) {
    return LocalDate::fromSeconds(gmt.seconds + z.offset);
}

} // namespace

std::shared_ptr<const ZoneRules> ZoneConversions::rulesForZone(const GeoZone& zone) const {
    if (auto rules = zone.compiledRules()) return rules;
    auto rules = std::make_shared<const ZoneRules>(
        compileZoneRules(zone.offset(), zone.delta(), zone.startRule(), zone.endRule(),
                         zoneTable_.value(zone.key()).toMap()));
    zone.setCompiledRules(rules);
    return rules;
}

std::shared_ptr<const ZoneRules>
ZoneConversions::rulesForLocation(const GeoLocation& location) const {
    const auto zone = zones_.value(location.zoneKey());
    // A place whose zone is unknown keeps GMT rather than failing.
    return zone ? rulesForZone(*zone) : gmtRules();
}

LocalDate ZoneConversions::currentTimeForLocation(const GeoLocation& location) const {
    return localTimeForGMT(now(), location);
}

LocalDate ZoneConversions::localTimeForGMT(Instant gmt, const GeoLocation& location) const {
    const auto z = rulesForLocation(location);
    const LocalDate standard = standardTime(*z, gmt);
    return inDaylightTime(*z, standard, true) ? standard.plusSeconds(z->delta) : standard;
}

QString ZoneConversions::localZoneStringForGMT(Instant gmt, const GeoLocation& location) const {
    const auto zone = zones_.value(location.zoneKey());
    if (!zone) return QStringLiteral("GMT");
    const auto z = rulesForZone(*zone);
    return inDaylightTime(*z, standardTime(*z, gmt), true) ? zone->daylightAbbr()
                                                           : zone->standardAbbr();
}

Instant ZoneConversions::gmtForLocalTime(LocalDate local, const GeoLocation& location) const {
    const auto z = rulesForLocation(location);
    // With offset -18000 and delta 3600, a summer noon becomes 17:00 GMT, then 16:00 once the
    // delta is taken off.
    const Instant g = Instant::fromSeconds(local.seconds - z->offset);
    return inDaylightTime(*z, local, false) ? g.plusSeconds(-z->delta) : g;
}

Instant ZoneConversions::gmtForLocalMidnight(LocalDate local, const GeoLocation& location) const {
    const auto z = rulesForLocation(location);
    const double d = z->hasDaylight ? z->delta : 0;
    const LocalDate midnight = startOfDay(local);
    const Instant g = gmtForLocalTime(midnight, location);
    const LocalDate l = localTimeForGMT(g, location);
    // When clocks go back across midnight it occurs twice, and gmtForLocalTime gives the later,
    // standard one. If the instant one delta earlier also reads midnight, the day begins there.
    // Without daylight time `d` is 0 and this returns `g`.
    if (localTimeForGMT(g.plusSeconds(-d), location) == midnight) return g.plusSeconds(-d);
    // A midnight skipped by a one-hour change at 23:30 counts as daylight time and lands at 23:00
    // the day before; the delta brings it into the new day.
    if (l < midnight) return g.plusSeconds(d);
    return g;
}

double ZoneConversions::secondsInDate(LocalDate local, const GeoLocation& location) const {
    const CivilFields f = civilForLocalDate(local);
    // Day 32 rolls into the next month. Midnight to midnight gives 82800 seconds when an hour is
    // lost and 90000 when one is gained.
    const LocalDate next = localDateForCivil(f.year, f.month, f.day + 1);
    return gmtForLocalMidnight(next, location).secondsSince(gmtForLocalMidnight(local, location));
}

QString ZoneConversions::daylightRuleForZone(const GeoZone& zone, const QString& ruleKey,
                                             LocalDate date) const {
    const QString rule = ruleKey == QLatin1String("EndRule") ? zone.endRule() : zone.startRule();
    if (!rule.contains(QLatin1String("TBL"))) return rule;
    const QVariantMap table = zoneTable_.value(zone.key()).toMap();
    const QString year = QString::number(civilForLocalDate(date).year);
    // The year's own row wins over DefaultYear; with neither, the result is an empty string.
    const QVariantMap row =
        table.contains(year) ? table.value(year).toMap() : table.value("DefaultYear").toMap();
    return row.value(ruleKey).toString();
}

LocalDate ZoneConversions::parseDaylightRule(const QString& rule, LocalDate date) const {
    return evaluateDaylightRule(qv::parseDaylightRule(rule), civilForLocalDate(date).year);
}

QString ZoneConversions::stringForOffset(const GeoZone& zone) {
    const auto delta = deltaSeconds(zone.delta());
    if (!delta) return zone.offset();
    const int total = static_cast<int>(offsetSeconds(zone.offset()) / 60 + *delta / 60);
    // The sign is printed apart from the digits because -30 / 60 is 0: a total of -30 minutes must
    // show as -0:30.
    const int magnitude = std::abs(total);
    return QStringLiteral("%1 / %2%3:%4")
        .arg(zone.offset(), total >= 0 ? "+" : "-")
        .arg(magnitude / 60)
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

namespace {

int signedMinutes(const QString& text) {
    // A whole number from the second character, one character skipped, then the next number.
    qsizetype i = 1;
    // Leaves `pos` on the character after the digits, which the caller skips as the separator:
    // "+05:30" gives 5, then 30, so 330 minutes.
    const auto readInt = [&](qsizetype& pos) {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        const qsizetype start = pos;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) ++pos;
        while (pos < text.size() && text[pos].isDigit())
            ++pos;
        return leadingInt(QStringView(text).mid(std::min(start, text.size())));
    };
    const int hours = readInt(i);
    ++i;
    const int minutes = i < text.size() ? readInt(i) : 0;
    const int value = hours * 60 + minutes;
    return text.contains(u'+') ? value : -value;
}

int order(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int compareTimeZoneOffsetString(const QString& a, const QString& b) {
    return order(signedMinutes(a), signedMinutes(b));
}

int compareDaylightDeltaString(const QString& a, const QString& b) {
    return compareTimeZoneOffsetString(a, b);
}

int compareNumericString(const QString& a, const QString& b) {
    // Case-insensitive; runs of digits compare by value.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView na = QStringView(a).mid(i, ei - i), nb = QStringView(b).mid(j, ej - j);
            while (na.size() > 1 && na[0] == u'0')
                na = na.mid(1);
            while (nb.size() > 1 && nb[0] == u'0')
                nb = nb.mid(1);
            // With leading zeros gone the longer run is the larger number, so 9 sorts before 10
            // without converting runs that could overflow.
            if (na.size() != nb.size()) return order(int(na.size()), int(nb.size()));
            if (const int c = na.compare(nb)) return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // The text with nothing left sorts first. A result of 0 does not mean identical texts: "a07"
    // and "A7" compare equal.
    return order(int(a.size() - i), int(b.size() - j));
}

} // namespace qv
