#pragma once

#include "calendar/Instant.h"
#include "places/LocationPicker.h"
#include "strip/ClockText.h"
#include "strip/ClockTextCache.h"
#include "strip/TileText.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace qv {

class Gazetteer;

// The coloured tile of a clock: the place's wall-clock time on a gradient of the clock's colour.
// A double click opens the colour panel to recolour it.
class DigitalClockTileView : public QWidget {
    Q_OBJECT
  public:
    static QColor defaultColor() { return QColor::fromRgbF(1.0f, 0.25f, 0.25f, 1.0f); }

    DigitalClockTileView(Gazetteer& gazetteer, QWidget* parent = nullptr);
    ~DigitalClockTileView() override;

    QColor color() const { return color_; }
    // An invalid colour is ignored; no redraw is asked for (the next heartbeat, within a second,
    // notices it).
    void setColor(const QColor& color);
    // Takes the colour panel's colour and redraws.
    void changeColor(const QColor& color);

    // The text the tile shows now, and at a given instant.
    QString timeString() const { return timeStringAt(now()); }
    QString timeStringAt(Instant gmt) const;

    // Draws the tile as it looks at `gmt` (the paint event uses the current instant).
    void draw(QPainter& painter, Instant gmt) const;
    // Asks for a redraw when the tile would look different at `gmt` from what it last drew: its
    // text (time, options, place) or its colour changed. Cheap enough for every heartbeat.
    void redrawIfChangedAt(Instant gmt);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    LocationPicker* picker() const;
    // The layout of a text at the tile's present width and font, made once per text.
    const TileTextLayout& layoutFor(const QString& text) const;
    // The gradient and edge lines in the tile's colour, drawn once per colour and size.
    const QPixmap& background() const;
    // Only the text's glyphs that may reach `exposed`, when it is not empty.
    void paintTile(QPainter& painter, const TileTextLayout& text, const QRect& exposed = {}) const;
    // What must be painted for the tile to show `text` in its colour, given what it shows.
    QRegion staleRegion(const TileTextLayout& text) const;

    Gazetteer& gazetteer_;
    // Read again when the user defaults change one of them.
    ClockOptions options_;
    mutable ClockTextCache text_;
    QColor color_ = defaultColor();
    // What the whole visible tile shows (nothing drawn yet: an invalid colour).
    TileTextLayout shown_;
    QColor shownColor_;
    mutable TileTextLayout next_;
    mutable QPixmap background_;
    mutable QColor backgroundColor_;
};

// One clock: its place picker above its tile, with a black line down each side.
class DigitalClockView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 43;
    static constexpr int kPickerHeight = 17;

    DigitalClockView(Gazetteer& gazetteer, QWidget* parent = nullptr);

    DigitalClockTileView* tileView() const { return tileView_; }
    LocationPicker* locationPicker() const { return locationPicker_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    LocationPicker* locationPicker_;
    DigitalClockTileView* tileView_;
};

// Owns one clock's view and hears its picker: a place picked shows at once.
class DigitalClockViewController : public QObject {
    Q_OBJECT
  public:
    explicit DigitalClockViewController(Gazetteer& gazetteer, QObject* parent = nullptr);
    ~DigitalClockViewController() override;

    DigitalClockView* clockView() const { return view_; }
    void locationPickerSelectionDidChange();

  private:
    // Held weakly: the strip window that shows the view may be torn down first.
    QPointer<DigitalClockView> view_;
};

} // namespace qv
