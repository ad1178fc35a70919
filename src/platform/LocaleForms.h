#pragma once

#include "calendar/Instant.h"

#include <QString>

// The user's locale's own forms of numbers, days and times of day, for every text whose form the
// program does not fix itself, so that all panes show them alike.
namespace qv {

// A number with `decimals` decimals and the locale's decimal point and minus sign, laid out as
// printf's "%0.*f" lays it out (no grouping); "-" for a value that is not a number.
QString decimalText(double value, int decimals);

// The locale's decimal point in place of the "." of a text made with the C locale's forms.
QString withLocaleDecimalPoint(QString text);

// The locale's short time form, hour and minute only: some locales' short form (the C
// locale's among them) carries seconds.
QString shortTimeFormat();
// A local date's hour and minute in that form.
QString shortTimeText(LocalDate local);

// The locale's short date form with the year in four digits: two would not tell the centuries
// apart that the date fields reach ("18.12.2026", "2026/12/18", "12/18/2026").
QString shortDateFormat();

// A local date's day and time of day in the two forms above.
QString shortDateTimeText(LocalDate local);

// The locale's time form with seconds and without a zone (a local date knows none).
QString timeWithSecondsFormat();
// A local date's day in the locale's long form and its time of day to the second.
QString longDateTimeText(LocalDate local);

} // namespace qv
