#include "map/StripLoader.h"

#include "map/CacheLayout.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>

namespace qv {

QImage loadMapStrip(const QString& path, QString* error) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = path + ": " + reader.errorString();
        return {};
    }
    // A strip of the right size is used as decoded (scaled() gives the image itself back).
    image = image.scaled(cache::kMapColumns, cache::kBandRows, Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

std::string stripFingerprint(const QString& mapDirectory, int mapImageKind) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    for (int layer = 0; layer < cache::kLayers; ++layer)
        for (int strip = 1; strip <= cache::kBands; ++strip) {
            const std::string name = cache::filenameForMap(mapImageKind, layer, strip);
            QFile file(mapDirectory + '/' + QString::fromStdString(name));
            const bool readable = file.open(QIODevice::ReadOnly);
            // The length ahead of the contents keeps one strip's bytes from passing for another's.
            hash.addData(QByteArray::fromStdString(
                name + ' ' + std::to_string(readable ? file.size() : -1) + '\n'));
            if (readable) hash.addData(&file);
        }
    return hash.result().toHex().toStdString();
}

} // namespace qv
