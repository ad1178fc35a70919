/*
 * Defines the category object that the header only declares.
 */
#include "weather/WeatherLogging.h"

Q_LOGGING_CATEGORY(lcWeather, "quorvane.weather")
