#pragma once

#include "map/MapView.h"
#include "palette/PalettePane.h"
#include "places/LocationPicker.h"

#include <QComboBox>
#include <QPointer>
#include <QSlider>

namespace qv {

class CacheController;
class Gazetteer;

// The Map pane: a place picker, a zoom slider and the image, projection and shading menus over
// the map view. It turns the controls into the view's parameters and keeps them under
// "MapParameters" across launches.
class MapPane : public QObject, public PalettePane {
    Q_OBJECT
  public:
    explicit MapPane(Gazetteer& gazetteer);
    MapPane();
    ~MapPane() override;

    // The pane's page; the palette takes it over when it is put in its box.
    QWidget* view() const { return view_; }
    void setCacheController(CacheController* cacheController);

    void preparePane() override;
    void disposePane() override;
    void storePane() override;
    void paletteDidSelectPane(QWidget*) override {}
    void parametersUpdated();
    void locationPickerSelectionDidChange() { parametersUpdated(); }

    MapView* mapView() const { return mapView_; }
    LocationPicker* mapCenterPicker() const { return mapCenterPicker_; }
    QSlider* mapZoomSlider() const { return mapZoomSlider_; }
    QComboBox* mapImageMenu() const { return mapImageMenu_; }
    QComboBox* mapProjectionMenu() const { return mapProjectionMenu_; }
    QComboBox* mapShadingMenu() const { return mapShadingMenu_; }

  private:
    Gazetteer& gazetteer_;
    QPointer<QWidget> view_;
    QPointer<MapView> mapView_;
    QPointer<LocationPicker> mapCenterPicker_;
    QPointer<QSlider> mapZoomSlider_;
    QPointer<QComboBox> mapImageMenu_;
    QPointer<QComboBox> mapProjectionMenu_;
    QPointer<QComboBox> mapShadingMenu_;
};

// The tag of a menu's selected item, 0 when none is selected.
int selectedTag(const QComboBox& menu);
// Selects the item of that tag; without one the menu keeps its item.
void selectItemWithTag(QComboBox& menu, int tag);

} // namespace qv
