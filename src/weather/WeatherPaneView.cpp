/*
 * Lays out the page of a weather list: a table on top, one observation with its icon below it, and
 * a bar of buttons with the unit choice and a busy indicator. The page keeps no weather data of
 * its own; showRow copies a row's texts into labels that the constructor made. The table gets no
 * model here, so whoever owns the page has to set one. Unit changes made by the user leave as
 * unitsChosen, while setUnits changes the same buttons silently.
 */
#include "weather/WeatherPaneView.h"

#include "palette/ListPaneParts.h"
#include "palette/PaneControls.h"
#include "weather/WeatherRow.h"
#include "weather/WeatherRowsModel.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>

namespace qv {

namespace {
constexpr int kIconSize = 64;
// The order is shared with the values in showRow, which are matched by position: index 4 is "Wind"
// and receives row->wind. The same texts become the object names that fieldText searches for, so a
// changed label changes that lookup too.
const char* const kFieldLabels[] = {"Station",    "Observed", "Conditions", "Temperature", "Wind",
                                    "Visibility", "Humidity", "Dew Point",  "Pressure"};
} // namespace

WeatherPaneView::WeatherPaneView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Weather"));
    table_ = new QTableView(this);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->setIconSize(QSize(24, 24));
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    takeOneTabStop(table_);
    nameControl(table_, tr("Weather reports"), tr("The latest report of each place's station"));

    icon_ = new QLabel(this);
    // The size is fixed so that the form beside the icon does not shift when a row has no icon.
    icon_->setFixedSize(kIconSize, kIconSize);
    icon_->setAlignment(Qt::AlignCenter);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    for (const char* label : kFieldLabels)
        fields_.append(addField(form, QString::fromLatin1(label)));
    auto* details = new QHBoxLayout;
    details->addWidget(icon_, 0, Qt::AlignTop);
    details->addLayout(form, 1);

    const AddRemoveBar bar =
        makeAddRemoveBar(this, tr("Add a place"), tr("Remove the selected places"));
    QHBoxLayout* buttons = bar.row;
    add_ = bar.add;
    remove_ = bar.remove;
    update_ = new QPushButton(tr("Update"), this);
    // A button group is exclusive by default, so checking one unit unchecks the other.
    units_ = new QButtonGroup(this);
    buttons->addStretch(1);
    const QString unitNames[] = {QStringLiteral("°F"), QStringLiteral("°C")};
    for (int u = 0; u < 2; ++u) {
        auto* b = new QToolButton(this);
        b->setText(unitNames[u]);
        b->setCheckable(true);
        // The reports shown keep their unit until they are downloaded again: say so, or the
        // button looks as if it did nothing.
        const QString note = tr("Applies from the next download on (Update)");
        nameControl(b, u == 0 ? tr("Degrees Fahrenheit") : tr("Degrees Celsius"), note);
        b->setToolTip((u == 0 ? tr("Degrees Fahrenheit") : tr("Degrees Celsius")) + u'\n' + note);
        // The id is the unit number, 0 or 1. It comes back through idToggled into unitsChosen, and
        // unitButton finds the button by it.
        units_->addButton(b, u);
        buttons->addWidget(b);
    }
    activity_ = new QProgressBar(this);
    activity_->setRange(0, 0); // busy: a moving bar while downloads run
    activity_->setTextVisible(false);
    activity_->setMaximumWidth(60);
    // A child hidden explicitly stays hidden when the page itself is shown, so the bar appears
    // only once it is asked for.
    activity_->setHidden(true);
    buttons->addStretch(1);
    buttons->addWidget(activity_);
    buttons->addWidget(update_);
    // Toggled, not clicked: a screen reader's Toggle chooses a unit without a click.
    connect(units_, &QButtonGroup::idToggled, this, [this](int units, bool on) {
        // One change toggles two buttons, the old one off and the new one on. Passing on just the
        // second gives one unitsChosen per change.
        if (on) emit unitsChosen(units);
    });

    QList<QWidget*> chain = {table_, add_, remove_};
    for (QAbstractButton* b : units_->buttons())
        chain << b;
    setTabChain(chain << update_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addLayout(details);
    layout->addLayout(buttons);
    // Needs the labels and the icon made above; the page starts out blank.
    showRow(nullptr);
}

QLabel* WeatherPaneView::addField(QFormLayout* form, const QString& label) {
    auto* field = new QLabel(this);
    // The name is the label without the colon that the form shows after it.
    field->setObjectName(label);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label + u':', field);
    return field;
}

QAbstractButton* WeatherPaneView::unitButton(int units) const {
    // Any value but 0 means Celsius, so a stored 5 still finds button 1 and the result is not
    // null.
    return units_->button(units ? 1 : 0);
}

void WeatherPaneView::setUnits(int units) {
    const QSignalBlocker quiet(units_); // shows the stored unit; nobody chose it
    // Blocking covers the group's signals alone; the buttons still update and uncheck each other.
    unitButton(units)->setChecked(true);
}

void WeatherPaneView::showRow(const WeatherRow* row) {
    // One value per entry of kFieldLabels, in the same order. The loop below runs over the labels,
    // so a label added without its value here would read past the end of this array.
    const QString values[] = {row ? row->station : QString(),
                              row ? observationTimeText(row->observationTime) : QString(),
                              row ? row->conditions : QString(),
                              row ? row->temperature : QString(),
                              row ? row->wind : QString(),
                              row ? row->visibility : QString(),
                              row ? row->humidity : QString(),
                              row ? row->dewPoint : QString(),
                              row ? row->pressure : QString()};
    for (int i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(values[i]);
    const QString path = row ? row->iconPath : QString();
    // Without a path the empty pixmap clears the icon of the row shown before.
    icon_->setPixmap(path.isEmpty() ? QPixmap() : QIcon(path).pixmap(kIconSize, kIconSize));
}

QString WeatherPaneView::fieldText(const QString& label) const {
    for (QLabel* field : fields_)
        if (field->objectName() == label) return field->text();
    return {};
}

} // namespace qv
