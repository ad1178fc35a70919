/*
 * Swaps four environment variables for folders under a temporary one and puts them back at the
 * end. The old values are saved before the first is overwritten, and restored before the temporary
 * folder's own member is destroyed.
 */
#include "support/TempHome.h"

#include <QDir>

namespace {
const char* const kVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
}

TempHome::TempHome() {
    for (int i = 0; i < 4; ++i)
        saved_[i] = qgetenv(kVars[i]);
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CACHE_HOME", cacheHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    QDir().mkpath(dataHome());
    QDir().mkpath(cacheHome());
    QDir().mkpath(configHome());
}

TempHome::~TempHome() {
    for (int i = 0; i < 4; ++i) {
        // A null value means the variable was not set; one set but empty is not null and is put
        // back as empty.
        if (saved_[i].isNull())
            qunsetenv(kVars[i]);
        else
            qputenv(kVars[i], saved_[i]);
    }
}

QString TempHome::dataHome() const {
    return dir_.path() + "/.local/share";
}
QString TempHome::cacheHome() const {
    return dir_.path() + "/.cache";
}
QString TempHome::configHome() const {
    return dir_.path() + "/.config";
}
