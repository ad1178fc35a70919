#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, so a user can filter with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPlaces)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcStrip)
Q_DECLARE_LOGGING_CATEGORY(lcPalette)
Q_DECLARE_LOGGING_CATEGORY(lcMap)
