#pragma once

#include "places/GazetteerSelectSheet.h"
#include "places/GeoLocation.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QAction;
class QToolButton;

namespace qv {

class Gazetteer;
class LocationPicker;

// The small view by which a host chooses one place: a white box with edge lines and the place's
// name, and at its left end a pop-up of the favourites below two fixed items, the first of which
// opens the selection sheet to search every place. Its host connects to selectionChanged.
class LocationPicker : public QWidget {
    Q_OBJECT
  public:
    enum Border { LeftBorder = 1, TopBorder = 2, RightBorder = 4, BottomBorder = 8 };
    enum NamePart { WithName = 1, WithRegion = 2, WithCountry = 4 };

    explicit LocationPicker(QWidget* parent = nullptr);
    LocationPicker(Gazetteer& gazetteer, QWidget* parent = nullptr);
    ~LocationPicker() override;

    const LocationRef& location() const { return location_; }
    // Null is ignored. Emits nothing.
    void setLocation(const LocationRef& location);

    QObject* representedObject() const { return representedObject_; }
    void setRepresentedObject(QObject* object) { representedObject_ = object; }

    int borderMask() const { return borderMask_; }
    int nameMask() const { return nameMask_; }
    // Stored for the next redraw; no redraw is requested.
    void setBorderMask(int mask) { borderMask_ = mask; }
    void setNameMask(int mask) {
        nameMask_ = mask;
        updateAccessibleName();
    }

    // The label as drawn (before it is cut to the width).
    QString labelText() const;
    // What the picker chooses ("Place" unless told), for the name a screen reader gives its
    // button: the title and the place shown.
    void setTitle(const QString& title);

    QToolButton* popUpButton() const { return popUpButton_; }
    QMenu* menu() const { return menu_; }
    // The sheet this picker has open, if any.
    GazetteerSelectSheet* openSheet() const { return sheet_; }

    void menuNeedsUpdate();
    void menuItemSelected(QAction* item);
    // The place the selection sheet handed over.
    void gazetteerDidSelectLocation(const QString& key);

    QSize sizeHint() const override { return {175, 17}; }

  signals:
    // The place was chosen (even the one already shown), or the gazetteer removed or changed it.
    void selectionChanged();
    // labelText() may read differently: another place, its new name, other name parts.
    void labelChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateAccessibleName();
    void locationRemoved(const QString& key);
    void locationUpdated(const QString& key);

    Gazetteer& gazetteer_;
    LocationRef location_;
    QPointer<QObject> representedObject_;
    QToolButton* popUpButton_;
    QMenu* menu_;
    QPointer<GazetteerSelectSheet> sheet_;
    int borderMask_ = 15;
    int nameMask_ = 7;
    QString title_;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::LocationRef)
