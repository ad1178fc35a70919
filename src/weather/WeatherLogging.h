#pragma once

#include <QLoggingCategory>

// The Weather pane's downloads and reports.
Q_DECLARE_LOGGING_CATEGORY(lcWeather)
