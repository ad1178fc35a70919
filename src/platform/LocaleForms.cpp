/*
 * Turns numbers and local dates into text by editing the default locale's own format strings. The
 * format functions feed the text functions, which get day and time from wallClockDateTime(). A new
 * QLocale is built per call, so a changed default locale shows at the next one.
 */
#include "platform/LocaleForms.h"

#include "platform/WallClock.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace qv {

QString decimalText(double value, int decimals) {
    // Infinities give "-" too, not just NaN.
    if (!std::isfinite(value)) return QStringLiteral("-");
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString withLocaleDecimalPoint(QString text) {
    return text.replace(u'.', QLocale().decimalPoint());
}

QString shortTimeFormat() {
    // The separator goes with the seconds: "h:mm:ss AP" becomes "h:mm AP".
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return QLocale().timeFormat(QLocale::ShortFormat).remove(seconds);
}

QString shortTimeText(LocalDate local) {
    return QLocale().toString(wallClockDateTime(local).time(), shortTimeFormat());
}

QString shortDateFormat() {
    // The lookarounds leave an existing "yyyy" alone, while "dd.MM.yy" becomes "dd.MM.yyyy".
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return QLocale().dateFormat(QLocale::ShortFormat).replace(twoDigitYear, QStringLiteral("yyyy"));
}

QString shortDateTimeText(LocalDate local) {
    const QDateTime wall = wallClockDateTime(local);
    const QLocale locale;
    return locale.toString(wall.date(), shortDateFormat()) + u' ' +
           locale.toString(wall.time(), shortTimeFormat());
}

QString timeWithSecondsFormat() {
    // A zone in front, as in "t HH:mm:ss", leaves a space behind, which trimmed() drops.
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    return QLocale().timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

QString longDateTimeText(LocalDate local) {
    const QDateTime wall = wallClockDateTime(local);
    const QLocale locale;
    return locale.toString(wall.date(), QLocale::LongFormat) + u' ' +
           locale.toString(wall.time(), timeWithSecondsFormat());
}

} // namespace qv
