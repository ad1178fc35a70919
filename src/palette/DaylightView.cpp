#include "palette/DaylightView.h"

#include "astronomy/Horizon.h"
#include "palette/Bevel.h"
#include "places/Gazetteer.h"
#include "places/LocationClock.h"

#include <QPainter>

#include <algorithm>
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
    // The same place again (a list choosing it anew, an edit of it) redraws what changed.
    if (location == location_) return refresh();
    location_ = location;
    update();
}

void DaylightView::clearLocation() {
    location_.reset();
    update();
}

QColor DaylightView::colorForAltitude(double a) const {
    if (a >= sunHorizonAltitude) return dayColor_;
    if (a >= civilTwilightAltitude) return civilColor_;
    if (a >= nauticalTwilightAltitude) return nauticalColor_;
    if (a >= astronomicalTwilightAltitude) return astroColor_;
    return nightColor_;
}

DaylightView::Shown DaylightView::shownNow() const {
    Shown shown;
    shown.day.columns = width() - 2;
    if (!location_) return shown;
    const LocationClock place(location_);
    const LocalDate d = date_ ? *date_ : place.localTimeForGMT(now());
    shown.day.latitude = place.latitude();
    shown.day.longitude = place.longitude();
    shown.day.midnight = place.gmtForLocalMidnight(d);
    const double e = place.gmtForLocalTime(d).secondsSince(shown.day.midnight);
    const double at = e / 86400.0 * shown.day.columns;
    if (std::isfinite(at) && std::fabs(at) < 1e6) shown.marker = static_cast<int>(at);
    return shown;
}

namespace {
// The sun's altitude changes by at most this much an hour anywhere (the point below it moves
// 15.04 degrees an hour), with a margin.
constexpr double kMostAltitudeChangePerHour = 16.0;
} // namespace

const std::vector<DaylightView::Band>& DaylightView::bandsFor(const DayKey& day) {
    if (bandsDay_ == day) return bands_;
    bands_.clear();
    const int n = day.columns;
    if (n < 1) {
        bandsDay_ = day;
        return bands_;
    }
    const LocationClock place(location_);
    const auto altitude = [&](int c) {
        return bodyAltitude(CelestialBody::Sun, place,
                            day.midnight.plusSeconds((double(c - 1) / n) * 86400.0));
    };
    const auto add = [&](int c, double altitude, int count) {
        const QColor color = colorForAltitude(altitude);
        if (!bands_.empty() && bands_.back().color == color)
            bands_.back().count += count;
        else
            bands_.push_back({c, count, color});
    };
    // Between two columns whose altitudes lie far enough on one side of every band's edge the
    // sun crosses none: the columns between have their colour. Elsewhere the columns are halved
    // until that holds, or each is worked out on its own: every column shows the colour of its
    // own altitude, as if each were worked out.
    const double edges[] = {sunHorizonAltitude, civilTwilightAltitude, nauticalTwilightAltitude,
                            astronomicalTwilightAltitude};
    const auto between = [&](auto& self, int c0, double a0, int c1, double a1) -> void {
        if (c1 - c0 < 2) return;
        const double reach = kMostAltitudeChangePerHour * 12.0 * (c1 - c0) / n;
        const double middle = (a0 + a1) / 2;
        if (std::all_of(std::begin(edges), std::end(edges), [&](double edge) {
                return (a0 >= edge) == (a1 >= edge) && std::fabs(middle - edge) > reach;
            }))
            return add(c0 + 1, a0, c1 - c0 - 1);
        const int c = (c0 + c1) / 2;
        const double a = altitude(c);
        self(self, c0, a0, c, a);
        add(c, a, 1);
        self(self, c, a, c1, a1);
    };
    const double first = altitude(1);
    add(1, first, 1);
    if (n > 1) {
        const double last = altitude(n);
        between(between, 1, first, n, last);
        add(n, last, 1);
    }
    bandsDay_ = day;
    return bands_;
}

void DaylightView::refresh() {
    const Shown now = shownNow();
    if (!shown_ || shown_->day != now.day || shown_->marker.has_value() != now.marker.has_value())
        return update();
    if (!now.marker || *now.marker == *shown_->marker) return;
    // The marker and its dark line, where they stood and where they go.
    const int from = std::min(*now.marker, *shown_->marker);
    const int to = std::max(*now.marker, *shown_->marker) + 1;
    update(QRect(from, 0, to - from + 1, height()));
}

void DaylightView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int h = height();
    // Filled columns one point wide, not hairlines: on a screen of two or more device pixels
    // per point a hairline would leave stripes between the columns.
    const auto columns = [&](int x, int count, const QColor& color) {
        painter.fillRect(x, 0, count, h, color);
    };

    const Shown shown = shownNow();
    if (location_) {
        for (const Band& band : bandsFor(shown.day))
            columns(band.first, band.count, band.color);
        if (shown.marker) {
            columns(*shown.marker, 1, markerColor_);
            columns(*shown.marker + 1, 1, markerDarkColor_);
        }
    }
    shown_ = shown;

    drawSunkenBevel(painter, palette(), width(), h);
}

} // namespace qv
