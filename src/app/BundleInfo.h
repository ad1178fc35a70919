#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <future>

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

// The desktop entry that starts the program, as the desktop names it (without ".desktop").
inline constexpr const char* kDesktopFileName = "com.lomarvik.Quorvane";
// The program's icon, in two steps: its images in every size the resources hold (the hicolor
// theme's PNG sizes) up to `largestSide` pixels square, read on any thread, and the icon made of
// them.
QList<QImage> applicationIconImages(int largestSide);
QIcon iconFromImages(const QList<QImage>& images);
// The images read on a thread of their own, begun now (at once here when no thread is to be had).
std::future<QList<QImage>> applicationIconImagesAhead(int largestSide);
// The largest icon a window carries: the window system is handed every size of a window's icon
// (the 512 one alone is 1 MB), and the desktop takes larger ones from the installed theme.
inline constexpr int kWindowIconLargestSide = 128;

// The running version, "CFBundleShortVersionString".
QString shortVersion();

} // namespace qv
