#pragma once

#include "calendar/Instant.h"

#include <QDateTime>
#include <QString>

namespace qv {

// A local date as the QDateTime (in UTC) whose fields are the place's wall-clock time, in whole
// seconds cut toward the past as a clock shows them. A non-finite date gives 1970-01-01.
QDateTime wallClockDateTime(LocalDate local);

// "Friday - 05:00 PM", or "Friday - 17:00" in the 24-hour form.
QString weekdayTimeText(LocalDate local, bool use24Hour);

} // namespace qv
