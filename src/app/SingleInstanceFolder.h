#pragma once

#include <QString>

namespace qv {

// Why `path` cannot hold the running copy's socket, or empty when it can: it must be a folder
// (not a link to one) owned by this user, with mode 0700, so that no other user can listen there
// in our place. With `closeIfOpen`, a folder that is ours but open to others is made 0700.
QString privateFolderProblem(const QString& path, bool closeIfOpen = false);

// The folder for the running copy's socket: $XDG_RUNTIME_DIR when it is private (absolute,
// ours, 0700); else "quorvane-runtime" in the user's cache folder, made and checked the same way.
// Never a shared folder: empty, with the reason in `why`, when neither is usable.
QString runningCopyFolder(QString* why);

} // namespace qv
