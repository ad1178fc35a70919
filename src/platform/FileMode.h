#pragma once

#include <QString>

#include <sys/types.h>

namespace qv {

// Gives a file the program keeps in its own folder the mode `mode`, on the opened file and never
// through a link: a link there, or anything but a regular file of this user, keeps its mode and
// the reason is logged. A file already of that mode is left untouched (its status too). Answers
// whether the file now has the mode.
bool setOwnFileMode(const QString& path, mode_t mode);

} // namespace qv
