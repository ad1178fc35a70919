#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace qv {

// Decodes the strip image at `path` and scales it to 2700 x 225 pixels (smooth resampling) as
// 32-bit pixels 0xffRRGGBB. A null image, with the reason in `error`, when it cannot be loaded.
QImage loadMapStrip(const QString& path, QString* error);

// A fingerprint of the eighteen strips of a MapImageKind in `mapDirectory`: the BLAKE2b-256 of
// their names and contents, as hexadecimal text. A strip that cannot be read counts by its name
// alone.
std::string stripFingerprint(const QString& mapDirectory, int mapImageKind);

} // namespace qv
