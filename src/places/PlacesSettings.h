#pragma once

namespace qv {

// The gazetteer's settings in the user defaults: the keys of the places marked as favourites.
inline constexpr const char* kGazetteerSelectedItemsKey = "GazetteerSelectedItems";

} // namespace qv
