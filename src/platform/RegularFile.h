#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace qv {

// Opens a file for reading only when it is a regular file: without waiting (a named pipe in its
// place would otherwise block the open for ever), then checked with fstat. Answers the open
// `file` open, or false with the reason in `error`.
bool openRegularFile(const QString& path, QFile* file, QString* error = nullptr);

// The whole contents of a regular file; nothing, with the reason in `error`, when it is missing,
// unreadable or something else (a pipe, a folder, a device, a socket).
std::optional<QByteArray> readRegularFile(const QString& path, QString* error = nullptr);

} // namespace qv
