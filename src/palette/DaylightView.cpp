#include "palette/DaylightView.h"

#include "astronomy/Horizon.h"
#include "palette/Bevel.h"
#include "places/Gazetteer.h"
#include "places/LocationClock.h"

#include <QPainter>

#include <cmath>

namespace qv {

DaylightView::DaylightView(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), location_(GeoLocation::create(&gazetteer)) {
    setObjectName(QStringLiteral("daylightView"));
    setMinimumHeight(8);
}

void DaylightView::setDate(std::optional<LocalDate> date) {
    date_ = date;
    update();
}

void DaylightView::setLocation(const LocationRef& location) {
    if (!location) return;
    location_ = location;
    update();
}

QColor DaylightView::colorForAltitude(double a) const {
    if (a >= sunHorizonAltitude) return dayColor_;
    if (a >= civilTwilightAltitude) return civilColor_;
    if (a >= nauticalTwilightAltitude) return nauticalColor_;
    if (a >= astronomicalTwilightAltitude) return astroColor_;
    return nightColor_;
}

void DaylightView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int w = width();
    const int h = height();
    // A filled column one point wide, not a hairline: on a screen of two or more device pixels
    // per point a hairline would leave stripes between the columns.
    const auto vertical = [&](int x, const QColor& color) { painter.fillRect(x, 0, 1, h, color); };

    if (location_) {
        const LocationClock place(location_);
        const LocalDate d = date_ ? *date_ : place.localTimeForGMT(now());
        const Instant midnight = place.gmtForLocalMidnight(d);
        const double e = place.gmtForLocalTime(d).secondsSince(midnight);
        const int n = w - 2;
        for (int c = 1; c < w - 1; ++c) {
            const Instant t = midnight.plusSeconds((double(c - 1) / n) * 86400.0);
            vertical(c, colorForAltitude(bodyAltitude(CelestialBody::Sun, place, t)));
        }
        const double at = e / 86400.0 * n;
        if (std::isfinite(at) && std::fabs(at) < 1e6) {
            const int m = static_cast<int>(at);
            vertical(m, markerColor_);
            vertical(m + 1, markerDarkColor_);
        }
    }

    drawSunkenBevel(painter, palette(), w, h);
}

} // namespace qv
