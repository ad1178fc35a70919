/*
 * Turns the texts of a zone's daylight-saving rules into plain values once, then works out the
 * season of any year from them. compileZoneRules reads the offset, the delta, both rules and, when
 * a rule points to it, the year table; seasonFor chooses and evaluates the rules for a year;
 * isDaylightTime compares a moment with the result. A rule that is not valid leads to standard
 * time rather than an error.
 */
#include "places/ZoneRules.h"

#include "calendar/CivilCalendar.h"

namespace qv {

namespace {

// Position plus one is the number a rule stores, so the order matters: LST is 5, a fifth week that
// evaluateDaylightRule pulls back if the month has none.
const char* const kOrdinals[] = {"1ST", "2ND", "3RD", "4TH", "LST"};
const char* const kWeekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// 1-based position in the list of the first entry that occurs anywhere in the text.
template <std::size_t N> int firstListed(QStringView text, const char* const (&list)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text.contains(QLatin1String(list[i]))) return static_cast<int>(i) + 1;
    return 0;
}

QStringView safeMid(QStringView text, qsizetype from, qsizetype length) {
    // A start before the text loses the part that lies outside: the hour of "2:00" asks for two
    // characters from -1 and gets "2".
    if (from < 0) {
        length += from;
        from = 0;
    }
    if (from >= text.size() || length <= 0) return {};
    return text.mid(from, std::min(length, text.size() - from));
}

constexpr double kWeek = 604800.0;
constexpr double kDay = 86400.0;

} // namespace

int leadingInt(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 1000000000) break; // far beyond any field; stops overflow
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

DaylightRule parseDaylightRule(QStringView text) {
    DaylightRule r;
    r.fromTable = text.contains(u"TBL");
    r.previousDay = text.contains(u"PD");
    r.absolute = text.contains(u"ABS");
    const bool relative = !r.absolute && text.contains(u"REL");
    if (r.absolute) {
        // The day is the first number in the text, so it has to stand before the time.
        qsizetype firstDigit = -1;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].unicode() >= '0' && text[i].unicode() <= '9') {
                firstDigit = i;
                break;
            }
        if (firstDigit >= 0) r.day = leadingInt(safeMid(text, firstDigit, 2));
    } else if (relative) {
        r.ordinal = firstListed(text, kOrdinals);
        r.weekday = firstListed(text, kWeekdays);
    }
    r.month = firstListed(text, kMonths);
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0) {
        r.hour = leadingInt(safeMid(text, colon - 2, 2));
        r.minute = leadingInt(safeMid(text, colon + 1, 2));
    }
    r.valid = colon >= 0 && r.month > 0 &&
              ((r.absolute && r.day > 0) || (relative && r.ordinal > 0 && r.weekday > 0));
    return r;
}

LocalDate evaluateDaylightRule(const DaylightRule& r, int year) {
    int day = r.day;
    if (!r.absolute) {
        const int firstWeekday = weekdayForDayNumber(dayNumberForCivil(year, r.month, 1));
        // In a month that opens on a Thursday (5), 2ND SUN gives 1 + 3 + 7 = 11. In a 31-day month
        // that opens on a Monday, LST SUN gives 1 + 6 + 28 = 35, and the week taken off below
        // makes it 28.
        day = 1 + (r.weekday - firstWeekday + 7) % 7 + 7 * (r.ordinal - 1);
    }
    LocalDate moment = localDateForCivil(year, r.month, day, r.hour, r.minute, 0);
    // Anything that overflowed into another month comes back a week: "LST" becomes the last
    // such weekday of the month.
    if (civilForLocalDate(moment).month != r.month) moment = moment.plusSeconds(-kWeek);
    // Done after the month check: the day before the 1st rightly lies in the previous month and
    // would otherwise be moved back a week.
    if (r.previousDay) moment = moment.plusSeconds(-kDay);
    return moment;
}

double offsetSeconds(QStringView offset) {
    const int hours = std::abs(leadingInt(safeMid(offset, 1, offset.size())));
    const qsizetype colon = offset.indexOf(u':');
    const int minutes = colon >= 0 ? std::abs(leadingInt(safeMid(offset, colon + 1, 2))) : 0;
    const double seconds = hours * 3600.0 + minutes * 60.0;
    return offset.contains(u'+') ? seconds : -seconds;
}

std::optional<double> deltaSeconds(QStringView delta) {
    const qsizetype colon = delta.indexOf(u':');
    if (colon < 0) return std::nullopt;
    // Only the one digit before the colon counts as hours, and the sign is ignored: "+1:00" gives
    // 3600.
    const int hours = std::abs(leadingInt(safeMid(delta, colon - 1, 1)));
    const int minutes = std::abs(leadingInt(safeMid(delta, colon + 1, 2)));
    return hours * 3600.0 + minutes * 60.0;
}

ZoneRules compileZoneRules(const QString& offset, const QString& delta, const QString& startRule,
                           const QString& endRule, const QVariantMap& zoneTableRow) {
    ZoneRules z;
    z.offset = offsetSeconds(offset);
    const auto d = deltaSeconds(delta);
    if (!d) return z;
    z.delta = *d;
    z.start = parseDaylightRule(startRule);
    z.end = parseDaylightRule(endRule);
    const auto row = [](const QVariant& v) {
        const QVariantMap m = v.toMap();
        return std::make_pair(parseDaylightRule(m.value("StartRule").toString()),
                              parseDaylightRule(m.value("EndRule").toString()));
    };
    if (z.start.fromTable || z.end.fromTable) {
        for (auto it = zoneTableRow.begin(); it != zoneTableRow.end(); ++it) {
            if (it.key() == QLatin1String("DefaultYear")) {
                z.defaultRow = row(it.value());
                continue;
            }
            bool ok = false;
            const int year = it.key().toInt(&ok);
            if (ok) z.table[year] = row(it.value());
        }
    }
    // Set even when a rule is not valid. seasonFor checks that for each year, because a TBL rule
    // depends on the row it gets.
    z.hasDaylight = true;
    return z;
}

std::optional<std::pair<LocalDate, LocalDate>> ZoneRules::seasonFor(LocalDate v) const {
    if (!hasDaylight) return std::nullopt;
    const int year = civilForLocalDate(v).year;
    const DaylightRule* s = &start;
    const DaylightRule* e = &end;
    if (start.fromTable || end.fromTable) {
        const auto it = table.find(year);
        const std::pair<DaylightRule, DaylightRule>* r =
            it != table.end() ? &it->second : (defaultRow ? &*defaultRow : nullptr);
        if (!r) return std::nullopt;
        // Each rule is replaced on its own, so a zone can take one from the table and keep the
        // other.
        if (start.fromTable) s = &r->first;
        if (end.fromTable) e = &r->second;
    }
    if (!s->valid || !e->valid) return std::nullopt;
    // The end is written in daylight time: 02:00 with a delta of 3600 becomes 01:00 standard,
    // comparable with the start.
    return std::make_pair(evaluateDaylightRule(*s, year),
                          evaluateDaylightRule(*e, year).plusSeconds(-delta));
}

bool isDaylightTime(LocalDate v, LocalDate start, LocalDate end, bool fromGMT) {
    if (start < end) return fromGMT ? (start <= v && v < end) : (start < v && v < end);
    // The season wraps round the new year, as it does south of the equator: with a start in
    // October and an end in April, both January and December are daylight time.
    if (start > end) return fromGMT ? (v >= start || v < end) : (v > start || v < end);
    return false;
}

} // namespace qv
