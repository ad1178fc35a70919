/*
 * Builds a page of controls above a map view and carries their state two ways: to the view as one
 * dictionary when a control changes, and to the user defaults when the pane is stored or disposed
 * of. Each menu item holds its enum's number as item data, so the values sent and stored do not
 * depend on an item's position or translated title. Restoring sets the controls first and then
 * tells the view once. The place is stored by its key but sent to the view as an object.
 */
#include "map/MapPane.h"

#include "map/MapCodes.h"
#include "map/MapParameterDictionary.h"
#include "map/projections/ProjectionTable.h"
#include "places/Gazetteer.h"
#include "platform/UserDefaults.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace qv {

using namespace mapkeys;

namespace {

using MenuItems = std::vector<std::pair<int, const char*>>;

QComboBox* makeMenu(const char* name, const MenuItems& items, int selected) {
    auto* menu = new QComboBox;
    menu->setObjectName(QString::fromLatin1(name));
    // Narrow enough that the pane fits the palette's frame; the list shows the whole titles.
    menu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    menu->setMinimumContentsLength(9);
    for (const auto& [tag, title] : items)
        menu->addItem(QCoreApplication::translate("MapPane", title), tag);
    // A tag that no item has leaves the first item selected, since a combo box selects the first
    // item it is given.
    selectItemWithTag(*menu, selected);
    return menu;
}

const MenuItems& imageItems() {
    static const MenuItems items = {{int(MapImageKind::Satellite), "Satellite"},
                                    {int(MapImageKind::Political), "Political"}};
    return items;
}

const MenuItems& projectionItems() {
    // Filled once, at the first call, in the order of kProjections, so a projection added to that
    // table appears in the menu without a change here.
    static const MenuItems items = [] {
        MenuItems list;
        for (const ProjectionInfo& info : kProjections)
            list.emplace_back(int(info.kind), info.title);
        return list;
    }();
    return items;
}

const MenuItems& shadingItems() {
    using S = ShadingKind;
    static const MenuItems items = {{int(S::MoonAltitude), "Moon Altitude"},
                                    {int(S::Moonlit), "Moonlit Nights"},
                                    {int(S::MoonlitAlso), "Bright Nights"},
                                    {int(S::DarkNight), "Dark Nights"},
                                    {int(S::NoNight), "Daylight Only"}};
    return items;
}

} // namespace

int selectedTag(const QComboBox& menu) {
    return menu.currentIndex() < 0 ? 0 : menu.currentData().toInt();
}

void selectItemWithTag(QComboBox& menu, int tag) {
    // findData gives -1 for a tag that no item holds.
    const int index = menu.findData(tag);
    if (index >= 0) menu.setCurrentIndex(index);
}

MapPane::MapPane() : MapPane(Gazetteer::sharedGazetteer()) {}

MapPane::MapPane(Gazetteer& gazetteer) : gazetteer_(gazetteer) {
    // Made without a parent, so whoever takes the page over owns it; the widgets put in its
    // layouts become its children and go with it.
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("Map"));

    mapCenterPicker_ = new LocationPicker(gazetteer, view_);
    connect(mapCenterPicker_, &LocationPicker::selectionChanged, this,
            &MapPane::locationPickerSelectionDidChange);
    mapCenterPicker_->setMinimumWidth(170);
    mapZoomSlider_ = new QSlider(Qt::Horizontal);
    mapZoomSlider_->setObjectName(QStringLiteral("mapZoomSlider"));
    // The range has to come before the value: a new slider runs from 0 to 99 and would hold 100
    // down to 99. The numbers are percent.
    mapZoomSlider_->setRange(50, 800);
    // Set before valueChanged is connected, so that parametersUpdated() does not run while
    // mapView_ is still null.
    mapZoomSlider_->setValue(100);
    mapZoomSlider_->setMinimumWidth(100);
    mapZoomSlider_->setAccessibleName(QCoreApplication::translate("MapPane", "Map zoom"));
    mapZoomSlider_->setAccessibleDescription(
        QCoreApplication::translate("MapPane", "The map's scale, from half to eight times"));
    mapZoomSlider_->setTracking(false); // one restart when the knob is let go, not per step
    mapZoomSlider_->setToolTip(QCoreApplication::translate("MapPane", "Zoom"));
    mapImageMenu_ = makeMenu("mapImageMenu", imageItems(), int(MapImageKind::Political));
    mapProjectionMenu_ =
        makeMenu("mapProjectionMenu", projectionItems(), int(ProjectionKind::Globe));
    mapShadingMenu_ = makeMenu("mapShadingMenu", shadingItems(), int(ShadingKind::DarkNight));

    // The page is the context object, so this connection and those of the menus end when it is
    // destroyed.
    QObject::connect(mapZoomSlider_, &QSlider::valueChanged, view_,
                     [this] { parametersUpdated(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so restoring the
    // menus in preparePane() sends nothing to the view. It also comes when the same item is chosen
    // again.
    for (QComboBox* menu :
         {mapImageMenu_.data(), mapProjectionMenu_.data(), mapShadingMenu_.data()})
        QObject::connect(menu, &QComboBox::activated, view_, [this] { parametersUpdated(); });

    mapView_ = new MapView;
    mapView_->setMinimumSize(200, 120);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, 100);
    bar->setMaximumWidth(260);
    auto* caption = new QLabel(QCoreApplication::translate("MapPane", "Preparing the world map…"));
    caption->setObjectName(QStringLiteral("progressText"));
    caption->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, so that showing the page does not show them; the view shows both on cache
    // progress and hides them on completion.
    bar->hide();
    caption->hide();
    // The layout sits on the map view itself, so caption and bar float over the image; the equal
    // stretches above and below keep them centred vertically.
    auto* overlay = new QVBoxLayout(mapView_);
    overlay->addStretch();
    overlay->addWidget(caption, 0, Qt::AlignHCenter);
    overlay->addWidget(bar, 0, Qt::AlignHCenter);
    overlay->addStretch();
    mapView_->setProgressBar(bar);
    mapView_->setProgressText(caption);

    // Two rows, so that a larger font or a wider style still fits the palette's width; each menu
    // has its label, which is also how a screen reader names it.
    auto* controls = new QHBoxLayout;
    controls->addWidget(mapCenterPicker_, 1);
    auto* zoom = new QLabel(QCoreApplication::translate("MapPane", "Zoom:"));
    zoom->setBuddy(mapZoomSlider_);
    controls->addWidget(zoom);
    controls->addWidget(mapZoomSlider_, 1);
    auto* menus = new QHBoxLayout;
    // The titles are only marked for translation here and are translated in the loop below.
    const std::pair<const char*, QComboBox*> labelled[] = {
        {QT_TRANSLATE_NOOP("MapPane", "Map:"), mapImageMenu_},
        {QT_TRANSLATE_NOOP("MapPane", "Projection:"), mapProjectionMenu_},
        {QT_TRANSLATE_NOOP("MapPane", "Night:"), mapShadingMenu_}};
    for (const auto& [title, menu] : labelled) {
        auto* label = new QLabel(QCoreApplication::translate("MapPane", title));
        label->setBuddy(menu);
        // The spoken name drops the label's colon: "Night:" becomes "Night".
        menu->setAccessibleName(label->text().remove(u':'));
        menus->addWidget(label);
        menus->addWidget(menu, 1);
    }
    auto* page = new QVBoxLayout(view_);
    page->addLayout(controls);
    page->addLayout(menus);
    page->addWidget(mapView_, 1);
}

MapPane::~MapPane() = default;

void MapPane::setCacheController(CacheController* cacheController) {
    // The view pointer is null once the page has been deleted. Setting the cache starts no
    // rendering by itself; a later parameter change, show event or completion of the cache does.
    if (mapView_) mapView_->setCacheController(cacheController);
}

void MapPane::preparePane() {
    UserDefaults& defaults = UserDefaults::standard();
    // With nothing stored, the controls keep the constructor's choices and the view its own
    // default parameters, which centre on CenteringKind::Origin rather than on a place.
    if (!defaults.contains(kMapParametersDefaultsKey)) return;
    const QVariantMap stored = defaults.dictionaryForKey(kMapParametersDefaultsKey);
    {
        // setValue would emit valueChanged at once and send the view a mix of the restored zoom
        // and the old place and menus.
        const QSignalBlocker quiet(mapZoomSlider_);
        // The slider holds the value to its range: a missing entry reads 0 and becomes 50.
        mapZoomSlider_->setValue(stored.value(kZoomLevel).toInt());
    }
    mapCenterPicker_->setLocation(gazetteer_.locationForKey(stored.value(kGeoLocation).toString()));
    selectItemWithTag(*mapImageMenu_, stored.value(kImage).toInt());
    selectItemWithTag(*mapProjectionMenu_, stored.value(kProjection).toInt());
    selectItemWithTag(*mapShadingMenu_, stored.value(kShading).toInt());
    // Restoring the slider and the menus notified nobody, so the view is told here, after the last
    // control is set.
    parametersUpdated();
}

void MapPane::disposePane() {
    storePane();
}

void MapPane::storePane() {
    const LocationRef& place = mapCenterPicker_->location();
    // The whole dictionary is replaced. The centering is not kept, because parametersUpdated()
    // sends the same one each time; with no place selected the key is a null string.
    UserDefaults::standard().setObject(kMapParametersDefaultsKey,
                                       QVariantMap{{kZoomLevel, mapZoomSlider_->value()},
                                                   {kGeoLocation, place ? place->key() : QString()},
                                                   {kImage, selectedTag(*mapImageMenu_)},
                                                   {kProjection, selectedTag(*mapProjectionMenu_)},
                                                   {kShading, selectedTag(*mapShadingMenu_)}});
}

void MapPane::parametersUpdated() {
    // The view replaces its parameters with these instead of merging them, so every entry it does
    // not add itself (the fixed ones and the size) must be given on each call.
    mapView_->setParameters({{kZoomLevel, mapZoomSlider_->value()},
                             {kGeoLocation, QVariant::fromValue(mapCenterPicker_->location())},
                             {kCentering, int(CenteringKind::Place)},
                             {kImage, selectedTag(*mapImageMenu_)},
                             {kProjection, selectedTag(*mapProjectionMenu_)},
                             {kShading, selectedTag(*mapShadingMenu_)}});
}

} // namespace qv
