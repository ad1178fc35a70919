#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "quorvane.platform")
Q_LOGGING_CATEGORY(lcPlaces, "quorvane.places")
Q_LOGGING_CATEGORY(lcApp, "quorvane.app")
Q_LOGGING_CATEGORY(lcStrip, "quorvane.strip")
Q_LOGGING_CATEGORY(lcPalette, "quorvane.palette")
Q_LOGGING_CATEGORY(lcMap, "quorvane.map")
