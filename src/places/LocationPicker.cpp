/*
 * Shows one chosen place as a label beside a pop-up button and lets the user change it. A choice
 * comes from a favourite in the menu or from the selection sheet, and both end in `setLocation`
 * followed by `selectionChanged`. The gazetteer's removals and updates take the same signal when
 * they concern the place shown. The label is built in one function, which both the painting and
 * the button's accessible name use.
 */
#include "places/LocationPicker.h"

#include "places/Gazetteer.h"
#include "places/PickerText.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace qv {

namespace {

// The pop-up's face: a small downward triangle that never changes with the choice.
QIcon popUpFace() {
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(1, 3);
    path.lineTo(9, 3);
    path.lineTo(5, 8);
    path.closeSubpath();
    p.fillPath(path, QColor(128, 128, 128)); // grey reads on a light field and a dark one
    return QIcon(pixmap);
}

} // namespace

LocationPicker::LocationPicker(QWidget* parent)
    : LocationPicker(Gazetteer::sharedGazetteer(), parent) {}

LocationPicker::LocationPicker(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), gazetteer_(gazetteer), location_(GeoLocation::create(&gazetteer)),
      popUpButton_(new QToolButton(this)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("LocationPicker"));
    popUpButton_->setObjectName(QStringLiteral("popUpButton"));
    popUpButton_->setIcon(popUpFace());
    popUpButton_->setIconSize({10, 10});
    popUpButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    popUpButton_->setAutoRaise(true);
    popUpButton_->setPopupMode(QToolButton::InstantPopup);
    popUpButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    popUpButton_->setMenu(menu_);
    popUpButton_->setAccessibleDescription(
        tr("Opens the favourite places and the search for any other place"));
    updateAccessibleName();
    // These two entries stay at indexes 0 and 1: `menuNeedsUpdate` keeps the first two actions and
    // `menuItemSelected` knows the sheet's entry by index 0.
    menu_->addAction(tr("Other Location…"));
    menu_->addSeparator();
    // The favourites are gathered afresh at each opening, so nothing here has to follow changes to
    // them in between.
    connect(menu_, &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(); });
    connect(menu_, &QMenu::triggered, this, [this](QAction* item) { menuItemSelected(item); });

    connect(&gazetteer_, &Gazetteer::locationRemoved, this, &LocationPicker::locationRemoved);
    connect(&gazetteer_, &Gazetteer::locationUpdated, this, &LocationPicker::locationUpdated);
}

// The sheet is opened on the window, not on the picker, so it can still be open here; `sheet_`
// reads null once the sheet is deleted.
LocationPicker::~LocationPicker() {
    // Cancelled, the sheet hands nothing over.
    if (sheet_) sheet_->cancelButtonAction();
}

void LocationPicker::setLocation(const LocationRef& location) {
    // With null turned away here and a default place made in the constructor, `location_` is never
    // null, which the gazetteer's handlers rely on.
    if (!location) return;
    location_ = location;
    // This emits `labelChanged`, but `selectionChanged` is left to the callers, so a host that
    // sets the place does not hear it as a user's choice.
    updateAccessibleName();
    update();
}

void LocationPicker::setTitle(const QString& title) {
    title_ = title;
    updateAccessibleName();
}

void LocationPicker::updateAccessibleName() {
    const QString title = title_.isEmpty() ? tr("Place") : title_;
    const QString place = labelText();
    popUpButton_->setAccessibleName(place.isEmpty() ? title : title + QStringLiteral(": ") + place);
    emit labelChanged();
}

QString LocationPicker::labelText() const {
    if (!location_) return {};
    QString label = location_->name();
    const QString region = location_->region();
    // A region or country of fewer than two characters is left out, along with its comma. The name
    // is always shown, whatever the mask says.
    if (region.size() >= 2 && (nameMask_ & WithRegion)) label += QStringLiteral(", ") + region;
    const QString country = location_->country();
    if (country.size() >= 2 && (nameMask_ & WithCountry)) label += QStringLiteral(", ") + country;
    return label;
}

void LocationPicker::menuNeedsUpdate() {
    QList<LocationRef> favourites;
    for (const LocationRef& place : gazetteer_.locations())
        if (place->selected()) favourites.append(place);
    // Case is ignored, so "paris" and "Paris" tie and their countries decide; places equal in both
    // keep the gazetteer's order.
    std::stable_sort(favourites.begin(), favourites.end(),
                     [](const LocationRef& a, const LocationRef& b) {
                         const int byName = a->name().compare(b->name(), Qt::CaseInsensitive);
                         if (byName != 0) return byName < 0;
                         return a->country().compare(b->country(), Qt::CaseInsensitive) < 0;
                     });
    QList<QAction*> items = menu_->actions();
    while (items.size() > 2) {
        QAction* last = items.takeLast();
        menu_->removeAction(last);
        delete last;
    }
    for (const LocationRef& place : favourites) {
        QAction* item = menu_->addAction(place->name());
        // The action holds a share of the place itself, so the choice needs no search by name, and
        // two favourites with the same name stay distinct.
        item->setData(QVariant::fromValue(place));
    }
}

void LocationPicker::menuItemSelected(QAction* item) {
    const int index = static_cast<int>(menu_->actions().indexOf(item));
    if (index == 0) {
        sheet_ = GazetteerSelectSheet::open(window(), {}, gazetteer_);
        connect(sheet_, &GazetteerSelectSheet::locationSelected, this,
                &LocationPicker::gazetteerDidSelectLocation);
        return;
    }
    // An action without a place yields null, which leaves the current place as it was, though the
    // signal still goes out.
    setLocation(item ? item->data().value<LocationRef>() : LocationRef());
    emit selectionChanged();
}

void LocationPicker::gazetteerDidSelectLocation(const QString& key) {
    // The sheet hands over a key, not a place; should the look-up give null, the place shown
    // stays.
    setLocation(gazetteer_.locationForKey(key));
    emit selectionChanged();
}

void LocationPicker::locationRemoved(const QString& key) {
    if (key != location_->key()) return;
    // A fresh default place takes over, so the picker does not go on showing one the gazetteer has
    // dropped.
    setLocation(GeoLocation::create(&gazetteer_));
    emit selectionChanged();
}

void LocationPicker::locationUpdated(const QString& key) {
    if (key != location_->key()) return;
    updateAccessibleName();
    update(); // a renamed place shows its new name now, not at the next chance redraw
    emit selectionChanged();
}

void LocationPicker::resizeEvent(QResizeEvent*) {
    const int side = std::max(1, height());
    // The button is two pixels wider than it is high, but no wider than the picker: at the hinted
    // 175 by 17 it measures 19 by 17.
    popUpButton_->setGeometry(0, 0, std::min(side + 2, width()), side);
}

void LocationPicker::paintEvent(QPaintEvent*) {
    const int w = width(), h = height();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A field's colours: white in a light theme, the theme's own in a dark one.
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(QPen(palette().color(QPalette::Mid), 0));
    if (borderMask_ & LeftBorder) p.drawLine(0, 0, 0, h - 1);
    if (borderMask_ & TopBorder) p.drawLine(0, 0, w - 1, 0);
    if (borderMask_ & RightBorder) p.drawLine(w - 1, 0, w - 1, h - 1);
    if (borderMask_ & BottomBorder) p.drawLine(0, h - 1, w - 1, h - 1);
    // This lighter line just below the top edge is drawn whatever the border mask.
    p.setPen(QPen(palette().color(QPalette::Midlight), 0));
    p.drawLine(0, 1, w - 1, 1);

    if (!location_) return;
    // The baseline sits where it does in the picker's own height, and a taller picker keeps its
    // text in the middle.
    const int baseline = sizeHint().height() - 6 + std::max(0, h - sizeHint().height()) / 2;
    // At the hinted size the text starts at 19 + 3 = 22 and gets 175 - 19 - 6 = 150 pixels,
    // leaving 3 free at the right; the baseline is 17 - 6 = 11. At a height of 27 the baseline
    // moves down by 5 to 16.
    drawCentredLine(p, labelText(), font(), 10, popUpButton_->width() + 3,
                    w - popUpButton_->width() - 6, baseline, palette().color(QPalette::Text));
}

} // namespace qv
