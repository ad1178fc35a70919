#include "weather/PercentDate.h"

#include "calendar/CivilCalendar.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};

// Reads up to `maxDigits` ASCII digits at `pos`; -1 when there is none.
int readNumber(const QString& text, qsizetype& pos, int maxDigits) {
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    return digits ? value : -1;
}

// The index of the three-letter name at `pos` in `names`, -1 when none stands there.
template <std::size_t N>
int readName(const QString& text, qsizetype& pos, const std::array<const char*, N>& names) {
    const QString word = text.mid(pos, 3).toLower();
    for (std::size_t i = 0; i < N; ++i) {
        if (word == QLatin1String(names[i])) {
            pos += 3;
            return static_cast<int>(i);
        }
    }
    return -1;
}

enum Slot { Year, Month, Day, Hour, Minute, Second, Weekday, SlotCount };

// The numeric fields: pattern letter, slot and most digits.
struct NumericField {
    char16_t code;
    Slot slot;
    int digits;
};
constexpr std::array<NumericField, 6> kNumericFields = {{
    {u'Y', Year, 4},
    {u'm', Month, 2},
    {u'd', Day, 2},
    {u'H', Hour, 2},
    {u'M', Minute, 2},
    {u'S', Second, 2},
}};

// Reads the field of one pattern letter at `pos` into its slot; false when it does not stand
// there or the letter is not one of ours.
bool readField(char16_t code, const QString& text, qsizetype& pos, int (&fields)[SlotCount]) {
    int value = -1;
    Slot slot = Weekday;
    if (code == u'a') {
        value = readName(text, pos, kWeekdays);
    } else if (code == u'b') {
        slot = Month;
        value = readName(text, pos, kMonths);
        if (value >= 0) ++value;
    } else {
        const auto* field = std::find_if(kNumericFields.begin(), kNumericFields.end(),
                                         [code](const NumericField& f) { return f.code == code; });
        if (field == kNumericFields.end()) return false;
        slot = field->slot;
        value = readNumber(text, pos, field->digits);
    }
    if (value < 0) return false;
    fields[slot] = value;
    return true;
}

} // namespace

std::optional<CivilFields> parsePercentDate(const QString& pattern, const QString& text) {
    int v[SlotCount] = {2001, 1, 1, 0, 0, 0, 0};
    qsizetype pos = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const bool directive =
            pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] != u'%';
        if (directive) {
            if (!readField(pattern[++i].unicode(), text, pos, v)) return std::nullopt;
            continue;
        }
        if (pattern[i] == u'%' && i + 1 < pattern.size()) ++i; // "%%" stands for one "%"
        if (pos >= text.size() || text[pos] != pattern[i]) return std::nullopt;
        ++pos;
    }
    if (v[Month] < 1 || v[Month] > 12 || v[Day] < 1 || v[Day] > daysInMonth(v[Year], v[Month]) ||
        v[Hour] > 23 || v[Minute] > 59 || v[Second] > 59)
        return std::nullopt;
    return CivilFields{v[Year], v[Month], v[Day], v[Hour], v[Minute], double(v[Second])};
}

} // namespace qv
