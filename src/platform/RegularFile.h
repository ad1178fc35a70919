#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>
#include <optional>
#include <sys/types.h>

namespace qv {

// Opens a file for reading only when it is a regular file: without waiting (a named pipe in its
// place would otherwise block the open for ever), then checked with fstat. Answers the open
// `file` open, or false with the reason in `error`.
bool openRegularFile(const QString& path, QFile* file, QString* error = nullptr);

// No limit on the size of a file read.
inline constexpr qint64 kAnySize = -1;

// The whole contents of a regular file; nothing, with the reason in `error`, when it is missing,
// unreadable, something else (a pipe, a folder, a device, a socket) or larger than `maxBytes`
// (refused before anything is read). Without `error` no reason is put into words: that is safe on
// any thread, while the toolkit sets up the locale too.
std::optional<QByteArray> readRegularFile(const QString& path, QString* error = nullptr,
                                          qint64 maxBytes = kAnySize);

// What tells one state of a file at a path from another: which file it is, its size, and the
// times of its last write and last change of status.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const;
};
// The stamp of what the path names now (links followed); nothing when there is nothing there.
std::optional<FileStamp> fileStamp(const QString& path);

} // namespace qv
