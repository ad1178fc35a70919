#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Replaces the file at `path` (a symbolic link's target) with `bytes`, whole or not at all: the
// bytes go to a temporary file beside it with every write checked, are synced to the disk, and
// only then renamed over the old file. On any failure the old file is left as it was, the
// temporary file is removed, and `error` holds the system's reason. A new file gets the usual
// mode (0666 less the umask), an existing one keeps its mode.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace qv
