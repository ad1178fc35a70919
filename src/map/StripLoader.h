#pragma once

#include <QImage>
#include <QString>

namespace qv {

// Decodes the strip image at `path` and scales it to 2700 x 225 pixels (smooth resampling) as
// 8-bit RGB. A null image, with the reason in `error`, when it cannot be loaded.
QImage loadMapStrip(const QString& path, QString* error);

} // namespace qv
