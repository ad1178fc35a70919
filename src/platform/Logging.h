#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, so a user can filter with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPlaces)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcStrip)
Q_DECLARE_LOGGING_CATEGORY(lcPalette)
Q_DECLARE_LOGGING_CATEGORY(lcMap)

class QVariant;
class QString;

namespace qv {

// What a log line quotes of a stored value, which may be of any size: its first `maxChars`
// characters and how many there were, or, for a list or a dictionary, only its type.
QString logExcerpt(const QVariant& value, qsizetype maxChars = 80);

} // namespace qv
