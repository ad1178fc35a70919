#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps and finds its files.
namespace qv::paths {

// ~/.local/share/Quorvane (the place files).
QString applicationSupportFolder();
// ~/.cache/Quorvane (the map cache files).
QString cachesFolder();
// A file every resource folder holds (the zone file).
inline constexpr const char* kResourceMarker = "com.lomarvik.zones.plist";
// The folders searched for the resources, in order: $QUORVANE_RESOURCES alone when it is set;
// else the installed folder beside the executable (../share/quorvane), and the source tree's
// resources/ only for a program run from its build folder.
QStringList resourceRootCandidates();
// The folder of the resources loaded by name: the first candidate that holds the marker file,
// else the first candidate.
QString resourceRoot();
QString resourcePath(const QString& name);

} // namespace qv::paths
