/*
 * Shows a clock as a place picker above a coloured tile, and repaints as little of the tile as it
 * can. redrawIfChangedAt compares the text and colour due now with shown_ and shownColor_, the
 * record of what is on screen, and asks for the stale region; paintEvent paints, and updates that
 * record only once the visible stale part has been covered. Text, layout and background are each
 * cached, so a beat that changes nothing does little work. The controller sends a picked place
 * through the same check.
 */
#include "strip/DigitalClockView.h"

#include "places/AccessibleRole.h"
#include "platform/UserDefaults.h"
#include "strip/ClockText.h"
#include "strip/ColorPanel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qv {

namespace {

// The tile's colour blended `fraction` of the way toward white.
QColor blendedTowardWhite(const QColor& color, float fraction) {
    // At 0 the component stays, at 1 it becomes 1: 0.25 with a fraction of 0.65 gives 0.0875 +
    // 0.65 = 0.7375.
    const auto mix = [fraction](float c) { return c * (1.0f - fraction) + fraction; };
    return QColor::fromRgbF(mix(color.redF()), mix(color.greenF()), mix(color.blueF()),
                            color.alphaF());
}

} // namespace

DigitalClockTileView::DigitalClockTileView(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), gazetteer_(gazetteer), options_(ClockOptions::fromDefaults()) {
    setObjectName(QStringLiteral("DigitalClockTileView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Read out as a text: its place as the name, the time it shows as the value.
    setAccessibleRole(this, QAccessible::StaticText);
    connect(&UserDefaults::standard(), &UserDefaults::valueChanged, this,
            [this](const QString& key) {
                // No update is asked for here: the next redrawIfChangedAt finds that the text
                // differs.
                if (ClockOptions::isOptionKey(key)) options_ = ClockOptions::fromDefaults();
            });
}

DigitalClockTileView::~DigitalClockTileView() {
    ColorPanel::clearTarget();
}

void DigitalClockTileView::setColor(const QColor& color) {
    if (color.isValid()) color_ = color;
}

void DigitalClockTileView::changeColor(const QColor& color) {
    setColor(color);
    update();
}

LocationPicker* DigitalClockTileView::picker() const {
    const auto* clock = qobject_cast<const DigitalClockView*>(parentWidget());
    return clock ? clock->locationPicker() : nullptr;
}

QString DigitalClockTileView::timeStringAt(Instant gmt) const {
    const LocationPicker* p = picker();
    if (!p || !p->location()) return {};
    return text_.textAt(gazetteer_, *p->location(), gmt, options_);
}

void DigitalClockTileView::draw(QPainter& p, Instant gmt) const {
    paintTile(p, layoutFor(timeStringAt(gmt)));
}

// The reference is to next_, which a later call with another text or size overwrites, so use it
// before calling again.
const TileTextLayout& DigitalClockTileView::layoutFor(const QString& text) const {
    // redrawIfChangedAt repeats this baseline; the two must stay equal, or its early return would
    // not match the layouts made here.
    const int baseline = height() - 5;
    if (!next_.fits(text, font(), width(), baseline))
        next_ = layoutTileText(text, font(), 14, 0, width(), baseline);
    return next_;
}

const QPixmap& DigitalClockTileView::background() const {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The size is compared in device pixels, so a screen with another ratio gets its own drawing:
    // 100 by 26 at ratio 1.5 is 150 by 39.
    if (background_.size() == pixels && background_.devicePixelRatio() == ratio &&
        backgroundColor_ == color_)
        return background_;
    const int w = width(), h = height();
    background_ = QPixmap(pixels);
    background_.setDevicePixelRatio(ratio);
    backgroundColor_ = color_;
    QPainter p(&background_);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient gradient(0, h, 0, 0);
    gradient.setColorAt(0, color_);
    gradient.setColorAt(1, blendedTowardWhite(color_, 0.65f));
    p.fillRect(rect(), gradient);
    p.setPen(QPen(QColor(0, 0, 0, 77), 0));
    p.drawLine(0, 0, w - 1, 0);
    p.setPen(QPen(QColor(0, 0, 0, 64), 0));
    p.drawLine(0, h - 1, w - 1, h - 1);
    return background_;
}

void DigitalClockTileView::paintTile(QPainter& p, const TileTextLayout& text,
                                     const QRect& exposed) const {
    // An empty tile would give background() a null pixmap, which QPainter cannot paint on.
    if (width() <= 0 || height() <= 0) return;
    p.drawPixmap(0, 0, background());
    drawTileText(p, text, exposed);
}

QRegion DigitalClockTileView::staleRegion(const TileTextLayout& text) const {
    // shownColor_ starts invalid and color_ never is, so before the first recorded paint the whole
    // tile is stale. A new width, font or baseline can move every glyph and does the same.
    if (color_ != shownColor_ || shown_.width != width() || shown_.font != text.font ||
        shown_.baseline != text.baseline)
        return rect();
    return changedTextRect(shown_, text, height());
}

void DigitalClockTileView::redrawIfChangedAt(Instant gmt) {
    // Most beats change a digit or two: only their part of the tile is painted again.
    const QString text = timeStringAt(gmt);
    if (color_ == shownColor_ && shown_.fits(text, font(), width(), height() - 5)) return;
    setAccessibleValue(this, text);
    // shown_ is left alone, since nothing is painted yet; until a paint event records the text,
    // later beats ask again.
    const QRegion stale = staleRegion(layoutFor(text));
    if (!stale.isEmpty()) update(stale);
}

void DigitalClockTileView::paintEvent(QPaintEvent* event) {
    const QString shown = timeString();
    setAccessibleValue(this, shown);
    const TileTextLayout& text = layoutFor(shown);
    {
        QPainter p(this);
        paintTile(p, text, event->rect());
    }
    // The tile's lowest row lies below the window's edge: what can be seen is what counts.
    const QRegion stale = staleRegion(text) & visibleRegion();
    // Only a paint that covered all of the visible difference may be recorded. Were a partial one
    // recorded, as when another window uncovers one corner, the rest would count as current and
    // keep its old digits.
    if (stale.subtracted(event->region()).isEmpty()) {
        shown_ = text;
        shownColor_ = color_;
    } else {
        update(stale); // the part outside this paint still shows the old text or colour
    }
}

void DigitalClockTileView::mousePressEvent(QMouseEvent* event) {
    event->accept(); // a single click does nothing and goes no further
}

void DigitalClockTileView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    ColorPanel::open(this, color_, [this](const QColor& c) { changeColor(c); });
}

DigitalClockView::DigitalClockView(Gazetteer& gazetteer, QWidget* parent)
    : QWidget(parent), locationPicker_(new LocationPicker(gazetteer, this)),
      tileView_(new DigitalClockTileView(gazetteer, this)) {
    setObjectName(QStringLiteral("DigitalClockView"));
    connect(locationPicker_, &LocationPicker::labelChanged, tileView_,
            [this] { tileView_->setAccessibleName(locationPicker_->labelText()); });
    // The signal reports only later changes, so the first name is set by hand.
    tileView_->setAccessibleName(locationPicker_->labelText());
}

void DigitalClockView::resizeEvent(QResizeEvent*) {
    // One column on each side stays free for the view's own black lines.
    const int inner = std::max(0, width() - 2);
    locationPicker_->setGeometry(1, 0, inner, kPickerHeight);
    tileView_->setGeometry(1, kPickerHeight, inner, std::max(0, height() - kPickerHeight));
}

void DigitalClockView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

DigitalClockViewController::DigitalClockViewController(Gazetteer& gazetteer, QObject* parent)
    : QObject(parent), view_(new DigitalClockView(gazetteer)) {
    connect(view_->locationPicker(), &LocationPicker::selectionChanged, this,
            &DigitalClockViewController::locationPickerSelectionDidChange);
}

DigitalClockViewController::~DigitalClockViewController() {
    // The view is created without a parent. If its window has already deleted it, the pointer is
    // null and delete does nothing.
    delete view_.data();
}

void DigitalClockViewController::locationPickerSelectionDidChange() {
    // Checks at once instead of waiting for a beat. The text cache compares place and zone as well
    // as the second, so a pick within the same second still gets its own text.
    if (view_) view_->tileView()->redrawIfChangedAt(now());
}

} // namespace qv
