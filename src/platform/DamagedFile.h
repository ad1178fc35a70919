#pragma once

#include <QString>

namespace qv {

// Moves a file that could not be read out of the way (beside itself, as
// "<name>.damaged-<UTC time>"), so that nothing later overwrites it, and logs why. Answers the new
// path, or an empty text when the file could not be moved.
QString keepDamagedFileAside(const QString& path, const QString& why);

} // namespace qv
