#include "map/StripLoader.h"

#include "map/CacheLayout.h"

#include <QImageReader>

namespace qv {

QImage loadMapStrip(const QString& path, QString* error) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = path + ": " + reader.errorString();
        return {};
    }
    return image
        .scaled(cache::kMapColumns, cache::kBandRows, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}

} // namespace qv
