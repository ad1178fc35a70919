/*
 * Turns computed numbers and local dates into the texts the almanac shows. The functions keep no
 * state, and those for angles, shadow, brightness and day length give a dash when there is no
 * usable value.
 */
#include "almanac/AlmanacText.h"

#include "astronomy/AstroText.h"

#include "platform/LocaleForms.h"
#include "platform/WallClock.h"

#include <QLocale>

#include <cmath>

namespace qv::almanac {

QString monthRowDateText(LocalDate day) {
    return QLocale().toString(wallClockDateTime(day), QStringLiteral("MMM dd - ddd"));
}

QString siderealTimeText(double degrees) {
    return withLocaleDecimalPoint(QString::fromStdString(hoursStringForDegrees(degrees)));
}

QString angleText(double degrees, int decimals) {
    if (!std::isfinite(degrees)) return QStringLiteral("-");
    return decimalText(degrees, decimals) + QChar(0x00B0);
}

QString shadowRatioText(double a) {
    // Written as a negation so that a value that is not a number gives a dash too.
    if (!(a > 0.0)) return QStringLiteral("-");
    // A sun at 45 degrees gives 1.00, at 30 degrees 1.73.
    return decimalText(std::tan((90.0 - a) * 0.0174532925199433), 2);
}

QString brightnessText(double k) {
    if (!std::isfinite(k)) return QStringLiteral("-");
    return decimalText(k * 100.0, 0) + u'%';
}

QString dayLengthText(double seconds) {
    if (!std::isfinite(seconds)) return QStringLiteral("-");
    // Half a minute is added for rounding: 9:59:40 becomes 10:00:10 and reads 10:00.
    return QString::fromStdString(hoursMinutesStringForSeconds(seconds + 30.0));
}

QString phaseSentence(MoonPhaseKind kind, LocalDate when) {
    static const char* const starts[] = {"New moon occurs at ", "First quarter occurs at ",
                                         "Full moon occurs at ", "Last quarter occurs at "};
    // The mask keeps the index within the four texts.
    return QString::fromLatin1(starts[int(kind) & 3]) + shortTimeText(when);
}

QString phaseImageName(MoonPhaseKind kind) {
    static const char* const names[] = {"moonphase-new", "moonphase-first", "moonphase-full",
                                        "moonphase-last"};
    return QString::fromLatin1(names[int(kind) & 3]);
}

} // namespace qv::almanac
