#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace qv {

class Gazetteer;

// One local day at a place as a strip of 24 hours, midnight at the left, each column coloured by
// the sun's altitude (day, civil, nautical and astronomical twilight, night), with a red marker
// at the time of day shown and a one-pixel bevel around it. It has no timer: with no date it
// shows the place's current time whenever its host asks for a redraw.
class DaylightView : public QWidget {
    Q_OBJECT
  public:
    // Starts on the default place of the gazetteer ("Default Location, 0°N 0°E"), with no date.
    explicit DaylightView(Gazetteer& gazetteer, QWidget* parent = nullptr);

    // The local date whose day and time of day are shown; none for the current time.
    std::optional<LocalDate> date() const { return date_; }
    void setDate(std::optional<LocalDate> date);
    const LocationRef& location() const { return location_; }
    // Null is ignored: nothing changes and nothing is redrawn.
    void setLocation(const LocationRef& location);
    // A companion for the host; the view never reads it.
    QObject* representedObject() const { return representedObject_; }
    void setRepresentedObject(QObject* object) { representedObject_ = object; }

    // The band colour of a sun altitude in degrees (night also for NaN).
    QColor colorForAltitude(double altitude) const;

    QSize sizeHint() const override { return {242, 24}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointer<QObject> representedObject_;
    std::optional<LocalDate> date_;
    LocationRef location_;
    QColor dayColor_{196, 216, 254};
    QColor civilColor_{137, 171, 240};
    QColor nauticalColor_{80, 121, 206};
    QColor astroColor_{37, 79, 162};
    QColor nightColor_{7, 35, 92};
    QColor markerColor_{255, 0, 0};
    QColor markerDarkColor_{204, 0, 0};
};

} // namespace qv
