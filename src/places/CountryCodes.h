#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The codes people type for a country, by its name as the zone file writes it and the search
// folds it ("united kingdom": "gb", "uk"), in lower case; none for a name the table lacks.
const QStringList& countryCodes(const QString& foldedCountry);

// The code among them that people also write alone for the country ("us", "uk", "uae"); empty
// for most countries.
QString countryShortName(const QString& foldedCountry);

} // namespace qv
