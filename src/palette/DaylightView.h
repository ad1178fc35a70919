#pragma once

#include "calendar/Instant.h"
#include "places/GeoLocation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace qv {

class Gazetteer;

// One local day at a place as a strip of 24 hours, midnight at the left, each column coloured by
// the sun's altitude (day, civil, nautical and astronomical twilight, night), with a red marker
// at the time of day shown and a one-pixel bevel around it. It has no timer: with no date it
// shows the place's current time whenever its host asks for a redraw. The day's colours are
// worked out once per place, day and width, and only drawn again at each redraw.
class DaylightView : public QWidget {
    Q_OBJECT
  public:
    // Starts on the default place of the gazetteer ("Default Location, 0°N 0°E"), with no date.
    explicit DaylightView(Gazetteer& gazetteer, QWidget* parent = nullptr);

    // The local date whose day and time of day are shown; none for the current time.
    std::optional<LocalDate> date() const { return date_; }
    void setDate(std::optional<LocalDate> date);
    const LocationRef& location() const { return location_; }
    // Null is ignored: nothing changes and nothing is redrawn. The place shown already is
    // redrawn only where it changed (see refresh).
    void setLocation(const LocationRef& location);
    // Shows no place: the graph is left empty.
    void clearLocation();
    // A companion for the host; the view never reads it.
    QObject* representedObject() const { return representedObject_; }
    void setRepresentedObject(QObject* object) { representedObject_ = object; }

    // The band colour of a sun altitude in degrees (night also for NaN).
    QColor colorForAltitude(double altitude) const;

    // Redraws what changed since the last drawing (with no date, the current time moves on):
    // nothing while the marker stands on the same column of the same day, the marker's columns
    // alone when it moved, the whole view for another day, place position or width.
    void refresh();

    QSize sizeHint() const override { return {242, 24}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Columns of one colour side by side, from `first` (a column of the view) on.
    struct Band {
        int first, count;
        QColor color;
    };
    // All that the day's colours depend on: where the place stands, its local midnight and the
    // number of columns.
    struct DayKey {
        double latitude = 0, longitude = 0;
        Instant midnight;
        int columns = -1;
        friend bool operator==(const DayKey&, const DayKey&) = default;
    };
    // What a drawing shows: its day and the marker's column (none when out of reach).
    struct Shown {
        DayKey day;
        std::optional<int> marker;
    };
    Shown shownNow() const;
    const std::vector<Band>& bandsFor(const DayKey& day);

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
    std::optional<DayKey> bandsDay_; // the day `bands_` were worked out for
    std::vector<Band> bands_;
    std::optional<Shown> shown_; // what the last drawing showed
};

} // namespace qv
