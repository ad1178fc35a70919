#pragma once

#include <QString>

// Where the program keeps and finds its files.
namespace qv::paths {

// ~/.local/share/Quorvane (the place files).
QString applicationSupportFolder();
// ~/.cache/Quorvane (the map cache files).
QString cachesFolder();
// The folder of the resources loaded by name: $QUORVANE_RESOURCES, else ../share/quorvane beside
// the executable when installed, else the source tree's resources/.
QString resourceRoot();
QString resourcePath(const QString& name);

} // namespace qv::paths
