#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A "Key:   1234 kB" field of a /proc file (status, smaps_rollup) in MB; 0 when it is not there.
inline double procFieldMegabytes(const QString& path, const QByteArray& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}
