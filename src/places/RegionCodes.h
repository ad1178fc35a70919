#pragma once

#include <QString>

namespace qv {

// The short code people write after a city of a region that has one ("New York, NY"): the
// postal codes of the states of the USA and its federal district. Empty for every other region.
QString regionCode(const QString& country, const QString& region);

} // namespace qv
