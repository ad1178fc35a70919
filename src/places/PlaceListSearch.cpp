#include "places/PlaceListSearch.h"

#include "places/PlacesModel.h"
#include "places/SearchFieldKeys.h"
#include "places/WordSearch.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace qv {

namespace {

// The places of the selected rows.
QList<LocationRef> chosenPlaces(const QAbstractItemView* list, const PlaceSearchModel* places) {
    QList<LocationRef> out;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        if (LocationRef place = places->placeAt(index.row())) out.append(place);
    return out;
}

// Selects the rows of these places that the list shows; the first of them becomes current.
void choosePlaces(QAbstractItemView* list, const PlaceSearchModel* places,
                  const QList<LocationRef>& chosen) {
    const auto* all = qobject_cast<const PlacesModel*>(places->sourceModel());
    if (!all) return;
    QItemSelection rows;
    QModelIndex first;
    for (const LocationRef& place : chosen) {
        const QModelIndex index = places->mapFromSource(all->index(all->indexOf(place.get())));
        if (!index.isValid()) continue;
        rows.select(index, index);
        if (!first.isValid() || index.row() < first.row()) first = index;
    }
    if (!first.isValid()) return;
    list->selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    list->scrollTo(first);
}

} // namespace

void searchPlaceList(QAbstractItemView* list, PlaceSearchModel* places, const QString& text) {
    QItemSelectionModel* selection = list->selectionModel();
    const QList<LocationRef> chosen = selection ? chosenPlaces(list, places) : QList<LocationRef>();
    places->setSearchText(text);
    if (!selection) return;
    if (places->words().isEmpty())
        choosePlaces(list, places, chosen);
    else if (places->rowCount() > 0)
        selectListRow(list, 0);
    // The model's reset drops the selection without a word to its listeners; choosing again
    // tells them, and so must a search that leaves nothing to choose.
    if (!chosen.isEmpty() && !selection->hasSelection())
        emit selection->selectionChanged(QItemSelection(), QItemSelection());
}

} // namespace qv
