#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Replaces the file at `path` with `bytes`, whole or not at all: the bytes go to a temporary file
// beside it with every write checked, are synced to the disk, and only then renamed over the old
// file. On any failure the old file is left as it was, the temporary file is removed, and `error`
// holds the system's reason. A new file gets the usual mode (0666 less the umask), an existing
// one keeps its mode. A symbolic link at `path` stays, and its target is replaced only when that
// is a regular file of this user; any other link (to nothing, to something else, to another
// user's file) is refused with the reason.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes from `folder` the temporary files of writes that never finished (the program was
// killed, the machine stopped): our own name pattern, regular files of this user only, and none
// that a running writer may still be filling: one whose writer holds its lock, and one named
// after a process that still runs, unless it is older than any write takes.
void removeLeftoverTemporaries(const QString& folder);

} // namespace qv
