#pragma once

#include "places/Gazetteer.h"

#include <QVariantMap>

namespace bench {

// A user place file of `count` places, in the program's own form (as a tree), as a
// person who added many places would have it: names made of the shipped places' names (the first
// part of one and the last part of another, some with a word before them such as "North" or
// "Saint"), each in the region and zone of a shipped place and so in its country. The same count
// always gives the same places. The shipped places are read from `gazetteer`.
QVariantMap userPlaceFile(const qv::Gazetteer& gazetteer, int count);

} // namespace bench
