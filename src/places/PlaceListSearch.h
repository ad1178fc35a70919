#pragma once

#include <QString>

class QAbstractItemView;

namespace qv {

class PlaceSearchModel;

// Runs the word search of a text over the places a list shows, then chooses as a list of found
// places does: with words, the first place found (when there is one); without, the places chosen
// before stay chosen. The list's selection is told of every change.
void searchPlaceList(QAbstractItemView* list, PlaceSearchModel* places, const QString& text);

} // namespace qv
