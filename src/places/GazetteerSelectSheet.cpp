#include "places/GazetteerSelectSheet.h"

#include "places/Gazetteer.h"
#include "places/PlaceListSearch.h"
#include "places/SearchFieldKeys.h"
#include "places/WindowCloseKeys.h"
#include "platform/Logging.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

GazetteerSelectSheet* GazetteerSelectSheet::open(QWidget* parent, PlaceFilter predicate) {
    return open(parent, std::move(predicate), Gazetteer::sharedGazetteer());
}

GazetteerSelectSheet* GazetteerSelectSheet::open(QWidget* parent, PlaceFilter predicate,
                                                 Gazetteer& gazetteer) {
    auto* sheet = new GazetteerSelectSheet(parent, std::move(predicate), gazetteer);
    sheet->show();
    sheet->searchField_->setFocus();
    return sheet;
}

GazetteerSelectSheet::GazetteerSelectSheet(QWidget* parent, PlaceFilter predicate,
                                           Gazetteer& gazetteer)
    : QDialog(parent ? parent->window() : nullptr), searchField_(new QLineEdit(this)),
      table_(new QTableView(this)), okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)), items_(new PlaceSearchModel(this)) {
    setObjectName(QStringLiteral("GazetteerSelectSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Choose a Location"));
    closeWithStandardKeys(this);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setAccessibleName(tr("Search places"));
    searchField_->setAccessibleDescription(
        tr("Words of the place's name, region, country or airport code"));
    table_->setAccessibleName(tr("Places found"));
    searchField_->setPlaceholderText(tr("Search"));
    searchField_->setClearButtonEnabled(true);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // Return acts through the search field alone, and only while OK is enabled.
    okButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);

    items_->setExtraFilter(std::move(predicate));
    items_->setSourceModel(gazetteer.places());
    table_->setModel(items_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(okButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchField_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(420, 320);

    connect(searchField_, &QLineEdit::textChanged, this, [this] { searchFieldAction(); });
    // Up and Down in the field walk the list; Return there or in the list, or a double-click,
    // chooses.
    walkListFromSearchField(searchField_, table_, [this] {
        if (okButton_->isEnabled()) okButtonAction();
    });
    table_->installEventFilter(this);
    connect(table_, &QTableView::doubleClicked, this, [this] { okButtonAction(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { okButtonAction(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateOkButton(); });
    // Like a list that avoids an empty selection: a removed chosen row passes the choice on.
    connect(items_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first) {
        if (!table_->selectionModel()->hasSelection())
            selectRow(std::min(first, items_->rowCount() - 1));
        updateOkButton();
    });
    connect(items_, &QAbstractItemModel::modelReset, this, [this] { updateOkButton(); });
    // Closing the window some other way rejects it, which counts as Cancel. The choice is read
    // before the filter goes, whichever order the dialog's signals come in.
    connect(this, &QDialog::finished, this, [this](int result) {
        if (result == Accepted && !ended_) tellSelection();
        ended_ = true; // a sheet ends once
        items_->setExtraFilter({});
        deleteLater();
    });

    searchField_->clear();
    searchFieldAction();
    selectRow(0);
    updateOkButton();
}

QList<LocationRef> GazetteerSelectSheet::selectedPlaces() const {
    QList<LocationRef> out;
    QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& index : rows)
        if (LocationRef place = items_->placeAt(index.row())) out.append(place);
    return out;
}

void GazetteerSelectSheet::searchFieldAction() {
    searchPlaceList(table_, items_, searchField_->text());
    // After a search without matches nothing is chosen; any list shown again gets its first row,
    // so that OK can act.
    if (!table_->selectionModel()->hasSelection() && items_->rowCount() > 0) selectRow(0);
    updateOkButton();
}

bool GazetteerSelectSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == table_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (okButton_->isEnabled()) okButtonAction();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GazetteerSelectSheet::okButtonAction() {
    // With nothing selected there is no place to hand over: OK does nothing then.
    if (selectedPlaces().isEmpty()) return;
    accept();
}

void GazetteerSelectSheet::cancelButtonAction() {
    reject();
}

void GazetteerSelectSheet::tellSelection() {
    const QList<LocationRef> chosen = selectedPlaces();
    if (!chosen.isEmpty()) emit locationSelected(chosen.first()->key());
}

void GazetteerSelectSheet::selectRow(int row) {
    selectListRow(table_, row);
}

void GazetteerSelectSheet::updateOkButton() {
    okButton_->setEnabled(table_->selectionModel()->hasSelection());
}

} // namespace qv
