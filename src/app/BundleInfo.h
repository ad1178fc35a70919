#pragma once

#include <QString>
#include <QVariantMap>

namespace qv {

// The application's information property list (built into the program from the project
// version).
const QVariantMap& infoDictionary();

// "Version " + "CFBundleShortVersionString" + " (" + the build number "CFBundleVersion" in
// upper-case hexadecimal + ")"; a build number that is not a number shows as 0.
QString versionString(const QVariantMap& info);
inline QString versionString() {
    return versionString(infoDictionary());
}

// The running version, "CFBundleShortVersionString".
QString shortVersion();

} // namespace qv
