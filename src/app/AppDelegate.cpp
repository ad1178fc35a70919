#include "app/AppDelegate.h"

#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"

#include <cstdlib>
#include <ctime>

namespace qv {

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
    // Every calendar computation and formatting of the process works in GMT; local dates rely
    // on it.
    qputenv("TZ", "GMT");
    tzset();
    Gazetteer::sharedGazetteer();
    loadDefaults();
}

void AppDelegate::loadDefaults() {
    UserDefaults& d = UserDefaults::standard();
    d.setBoolIfMissingKey(true, "OpenClockStrip");
    d.setBoolIfMissingKey(true, "OpenQUorvane");
    if (!d.boolForKey("OpenClockStrip") && !d.boolForKey("OpenQUorvane")) {
        d.setBool("OpenClockStrip", true);
        d.setBool("OpenQUorvane", true);
    }
}

void AppDelegate::saveDefaults() {
    Gazetteer::sharedGazetteer().writeLocations();
}

} // namespace qv
