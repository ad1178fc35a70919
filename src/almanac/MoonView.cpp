/*
 * Paints the moon for one place and instant as a grey disc, or a line of text when it is down. The
 * setters only store their value and ask for a repaint. The paint puts the illumination into three
 * members, and renderDisc reads them there instead of taking them as arguments. A renderDisc call
 * therefore shows the values of the last paint that had a place, and zeros before the first.
 */
#include "almanac/MoonView.h"

#include "almanac/MoonRendering.h"
#include "astronomy/Horizon.h"
#include "astronomy/MoonPhases.h"
#include "palette/Bevel.h"
#include "places/Gazetteer.h"
#include "places/LocationClock.h"
#include "platform/Logging.h"
#include "platform/Paths.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

namespace {
// The lunar map at the size the renderer reads, loaded once.
const QImage& moonMap() {
    // Built on the first call and kept for the run. A failed load gives a null image, which
    // renderDisc turns into a black disc.
    static const QImage map = [] {
        QImage image(paths::resourcePath(QStringLiteral("moon.png")));
        if (image.isNull()) qCWarning(lcPalette) << "the moon image is missing from the resources";
        return image
            .scaled(kMoonSourceWidth, kMoonSourceHeight, Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_Grayscale8);
    }();
    return map;
}
} // namespace

MoonView::MoonView(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), date_(now()), location_(GeoLocation::create(&gazetteer)) {
    setObjectName(QStringLiteral("moonView"));
}

void MoonView::setDate(Instant date) {
    date_ = date;
    update();
}

void MoonView::setLocation(const LocationRef& location) {
    if (!location) return;
    location_ = location;
    update();
}

QImage MoonView::renderDisc(const QImage& map) const {
    return renderDisc(map, kMoonDiscSize);
}

QImage MoonView::renderDisc(const QImage& map, int size) const {
    // A private copy of the map in packed rows: the shadow is painted into it.
    std::vector<std::uint8_t> bytes(kMoonSourceWidth * kMoonSourceHeight, 0);
    if (!map.isNull()) {
        const QImage source = map.convertToFormat(QImage::Format_Grayscale8)
                                  .scaled(kMoonSourceWidth, kMoonSourceHeight);
        for (int row = 0; row < kMoonSourceHeight; ++row)
            std::copy_n(source.constScanLine(row), kMoonSourceWidth,
                        bytes.begin() + row * kMoonSourceWidth);
    }
    // Half lit at a limb angle of 90, columns 300 to 600 darken, the right half of the visible 150
    // to 450; at 270 it is 0 to 300.
    darkenMoonShadow(bytes.data(), moonShadowForIllumination(percent_, trueAngle_));

    size = std::max(size, 1);
    QImage output(size, size, QImage::Format_Grayscale8);
    output.fill(0); // starts black
    // The image's rows are padded to four bytes: drawn packed, then laid into them.
    std::vector<std::uint8_t> disc(std::size_t(size) * std::size_t(size), 0);
    // The turn needs the same limb angle as the shadow, since both switch sides at 180. An angle
    // of 90 with parallactic angle 0 gives 360 - 90 - 270 = 0, no turn.
    renderMoonDisc(bytes.data(), disc.data(), moonDiscRotation(trueAngle_, parAngle_), size);
    for (int row = 0; row < size; ++row)
        std::copy_n(disc.begin() + std::ptrdiff_t(row) * size, size, output.scanLine(row));
    return output;
}

void MoonView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), Qt::black);
    drawSunkenBevel(painter, palette(), w, h);
    if (!location_) return;

    const LocationClock place(location_);
    const double a = bodyAltitude(CelestialBody::Moon, place, date_);
    const double apparent = a + atmosphericRefraction(a);
    const MoonIllumination lit = moonIllumination(place, date_);
    // Stored before the horizon test, so these change while the moon is down too.
    percent_ = lit.fraction;
    trueAngle_ = lit.brightLimbDeg;
    parAngle_ = lit.parallacticAngleDeg;
    // Three pixels a side stay free for the bevel: a 128 x 128 widget leaves 122 x 122, and a
    // pixel ratio of 1.5 makes the disc 183 pixels.
    const QRect inset(3, 3, w - 6, h - 6);
    if (apparent >= moonHorizonAltitude) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Drawn at the size shown, in device pixels: a larger disc scaled down looks the same
        // at this size and costs several times the work.
        const int side = std::max(
            1, int(std::lround(std::min(inset.width(), inset.height()) * devicePixelRatioF())));
        QImage disc = renderDisc(moonMap(), side);
        disc.setDevicePixelRatio(devicePixelRatioF());
        painter.drawImage(inset, disc);
        return;
    }
    painter.fillRect(inset, Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.75));
    const QFontMetrics metrics(font);
    const QString text = metrics.elidedText(tr("Below Horizon"), Qt::ElideRight, w);
    // The baseline 56 pixels above the bottom edge.
    const int baseline = h - 56;
    // With a height of 128 the baseline is 72, and an ascent of 13 starts the rectangle at 59.
    painter.drawText(QRect(0, baseline - metrics.ascent(), w, metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, text);
}

} // namespace qv
