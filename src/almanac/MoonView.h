#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"

#include <QImage>
#include <QWidget>

namespace qv {

class Gazetteer;

// The moon in a place's sky at an instant: a grey disc rendered from the lunar map, the unlit
// part darkened and the whole turned so that the lit limb faces the sun as seen from the place;
// "Below Horizon" while the moon is down. It never moves its instant by itself.
class MoonView : public QWidget {
    Q_OBJECT
  public:
    // Starts on the current instant and the gazetteer's default place.
    explicit MoonView(Gazetteer& gazetteer, QWidget* parent = nullptr);

    // The GMT instant shown (not a local date).
    Instant date() const { return date_; }
    void setDate(Instant date);
    const LocationRef& location() const { return location_; }
    // Null is ignored.
    void setLocation(const LocationRef& location);

    // What the last redraw with the moon up found: illuminated fraction, bright-limb position
    // angle and parallactic angle (degrees).
    double percent() const { return percent_; }
    double trueAngle() const { return trueAngle_; }
    double parAngle() const { return parAngle_; }

    // The 300 x 300 disc for the values of the last redraw, from the map given (600 x 300 grey).
    QImage renderDisc(const QImage& map) const;
    // The same disc drawn size x size pixels.
    QImage renderDisc(const QImage& map, int size) const;

    QSize sizeHint() const override { return {128, 128}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Instant date_;
    LocationRef location_;
    double percent_ = 0;
    double trueAngle_ = 0;
    double parAngle_ = 0;
};

} // namespace qv
