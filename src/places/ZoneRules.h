#pragma once

#include "calendar/Instant.h"

#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <map>
#include <optional>

namespace qv {

// One daylight-saving rule text, read once. A text that cannot say a moment (no time, no month,
// no day) is not valid; a zone with such a rule keeps standard time.
struct DaylightRule {
    bool valid = false;
    bool absolute = false; // "ABS": `day` of the month; else "REL": `ordinal` `weekday`
    int day = 0;
    int ordinal = 0; // 1-4, 5 = last
    int weekday = 0; // 1 Sunday - 7 Saturday
    int month = 0;   // 1-12
    int hour = 0;
    int minute = 0;
    bool previousDay = false; // "PD"
    bool fromTable = false;   // "TBL"
};

DaylightRule parseDaylightRule(QStringView text);
// The rule's moment in `year`, as a local date in the time the rule is written in.
LocalDate evaluateDaylightRule(const DaylightRule& rule, int year);

// Offset "+05:30" in signed seconds; delta "+1:00" in seconds (nothing when it has no ":").
double offsetSeconds(QStringView offset);
std::optional<double> deltaSeconds(QStringView delta);

// Leading whole number of a text the way the platform's intValue reads it: blanks skipped, an
// optional sign, decimal digits; 0 when there are none.
int leadingInt(QStringView text);

// A zone's offset, delta and rules, parsed once and evaluated many times.
struct ZoneRules {
    double offset = 0;
    bool hasDaylight = false; // the delta has ":" and the rules can say their moments
    double delta = 0;
    DaylightRule start;
    DaylightRule end;
    // For "TBL" zones: the year rows and the "DefaultYear" row.
    std::map<int, std::pair<DaylightRule, DaylightRule>> table;
    std::optional<std::pair<DaylightRule, DaylightRule>> defaultRow;

    // The start and the end of daylight time (end less the delta, so both in standard time) for
    // the calendar year of `v`; nothing when the zone keeps standard time that year.
    std::optional<std::pair<LocalDate, LocalDate>> seasonFor(LocalDate v) const;
};

// `zoneTableRow` is the zone's year table from the zone file's "ZoneTable" (may be empty).
ZoneRules compileZoneRules(const QString& offset, const QString& delta, const QString& startRule,
                           const QString& endRule, const QVariantMap& zoneTableRow);

// Daylight time at a moment, given the season of its year. `fromGMT` selects the boundary
// treatment: GMT to local counts the start moment as daylight time, local to GMT as standard.
bool isDaylightTime(LocalDate v, LocalDate start, LocalDate end, bool fromGMT);

} // namespace qv
