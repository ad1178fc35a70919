#include "places/ThemeColors.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>

namespace qv {

bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QIcon pictureForPalette(const QString& path, const QPalette& palette) {
    if (!isDarkPalette(palette)) return QIcon(path);
    QImage image(path);
    if (image.isNull()) return QIcon(path);
    // Black strokes become white ones, grey shades light ones; the coverage stays.
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.invertPixels(QImage::InvertRgb);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace qv
