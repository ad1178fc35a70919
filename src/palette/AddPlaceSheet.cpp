/*
 * Opens one place-selection sheet at a time: the guarded pointer reads null once a sheet is
 * destroyed, which permits the next one.
 */
#include "palette/AddPlaceSheet.h"

namespace qv {

AddPlaceSheet::~AddPlaceSheet() {
    if (sheet_) sheet_->cancelButtonAction(); // cancelled, it hands nothing over
}

GazetteerSelectSheet* AddPlaceSheet::openSheet(QWidget* over, Gazetteer& gazetteer,
                                               PlaceFilter filter) {
    if (sheet_) return nullptr;
    sheet_ = GazetteerSelectSheet::open(over, std::move(filter), gazetteer);
    return sheet_;
}

} // namespace qv
