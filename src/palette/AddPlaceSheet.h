#pragma once

#include "places/GazetteerSelectSheet.h"

#include <QObject>
#include <QPointer>

#include <utility>

class QWidget;

namespace qv {

class Gazetteer;

// A list pane's "Add a place": the place-selection sheet on the pane's window, its answer handed
// to the pane. One sheet at a time, so that a double click on "+" opens one; a sheet still open
// when the pane goes is cancelled, so that it calls back into nothing.
class AddPlaceSheet {
  public:
    AddPlaceSheet() = default;
    AddPlaceSheet(const AddPlaceSheet&) = delete;
    AddPlaceSheet& operator=(const AddPlaceSheet&) = delete;
    ~AddPlaceSheet();

    // Opens the sheet on the window of `over`, offering the places `filter` lets through, and
    // hands the key of the chosen place to `take` (a slot of `receiver`, or a functor called
    // while `receiver` lives). Does nothing while a sheet is open.
    template <class Receiver, class Take>
    void open(QWidget* over, Gazetteer& gazetteer, Receiver* receiver, Take take,
              PlaceFilter filter = {}) {
        if (GazetteerSelectSheet* sheet = openSheet(over, gazetteer, std::move(filter)))
            QObject::connect(sheet, &GazetteerSelectSheet::locationSelected, receiver,
                             std::move(take));
    }

    // The sheet open now, if any.
    GazetteerSelectSheet* sheet() const { return sheet_; }

  private:
    // The new sheet; null when one is open already.
    GazetteerSelectSheet* openSheet(QWidget* over, Gazetteer& gazetteer, PlaceFilter filter);

    QPointer<GazetteerSelectSheet> sheet_;
};

} // namespace qv
