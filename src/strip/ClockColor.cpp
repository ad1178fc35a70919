/*
 * Converts a colour to a plain list of four doubles for storage, and back. Reading rejects a value
 * of the wrong type, length or range with an invalid colour instead of clamping it.
 */
#include "strip/ClockColor.h"

#include <QVariantList>

#include <cmath>

namespace qv {

QVariant archivedClockColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QVariantList{double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF()),
                        double(rgb.alphaF())};
}

QColor unarchivedClockColor(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QVariantList) return {};
    const QVariantList parts = stored.toList();
    if (parts.size() != 4) return {};
    float c[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double v = parts[i].toDouble(&ok);
        // NaN would pass both range tests, so isfinite has to catch it.
        if (!ok || !std::isfinite(v) || v < 0 || v > 1) return {};
        c[i] = float(v);
    }
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

} // namespace qv
