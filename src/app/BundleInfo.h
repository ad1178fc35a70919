#pragma once

#include <QString>
#include <QVariantMap>

namespace qv {

// The application's information property list (built into the program from the project
// version).
const QVariantMap& infoDictionary();

// "CFBundleShortVersionString" + " (" + the build number "CFBundleVersion" in upper-case
// hexadecimal + ")"; a build number that is not a number shows as 0.
QString versionNumbers(const QVariantMap& info);
inline QString versionNumbers() {
    return versionNumbers(infoDictionary());
}
// "Version " and the version numbers, as the About window shows them.
QString versionString(const QVariantMap& info);
inline QString versionString() {
    return versionString(infoDictionary());
}

// The running version, "CFBundleShortVersionString".
QString shortVersion();

} // namespace qv
