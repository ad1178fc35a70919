#pragma once

#include <QString>
#include <QStringList>

// Where the program keeps and finds its files.
namespace qv::paths {

// The user's home folder: $HOME when it is set and not empty, else the one the password
// database gives; empty (said once in the log) when there is none. Then nothing is stored.
QString homeFolder();
// The base folders of the XDG rules: the variable ($XDG_CONFIG_HOME, $XDG_DATA_HOME,
// $XDG_CACHE_HOME) when it is an absolute path (a relative one is ignored), else ~/.config,
// ~/.local/share and ~/.cache; empty without a home folder.
QString configHome();
QString dataHome();
QString cacheHome();

// ~/.local/share/Quorvane (the place files); empty without a home folder.
QString applicationSupportFolder();
// ~/.cache/Quorvane (the map cache files); empty without a home folder.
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
