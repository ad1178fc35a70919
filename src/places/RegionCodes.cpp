/*
 * Looks up the short code of a United States region in a hash table made from a list of name
 * pairs. A code is found only when both arguments are spelled exactly as here, capitals included,
 * so a caller passes a place's own text and folds only the result, as FoldedPlace::of does.
 */
#include "places/RegionCodes.h"

#include <QHash>

namespace qv {

QString regionCode(const QString& country, const QString& region) {
    // Built once, at the first call whatever its country, and kept for the life of the program.
    static const QHash<QString, QString> kUsStates = [] {
        static const char* const kPairs[][2] = {
            {"Alabama", "AL"},
            {"Alaska", "AK"},
            {"Arizona", "AZ"},
            {"Arkansas", "AR"},
            {"California", "CA"},
            {"Colorado", "CO"},
            {"Connecticut", "CT"},
            {"Delaware", "DE"},
            {"Florida", "FL"},
            {"Georgia", "GA"},
            {"Hawaii", "HI"},
            {"Idaho", "ID"},
            {"Illinois", "IL"},
            {"Indiana", "IN"},
            {"Iowa", "IA"},
            {"Kansas", "KS"},
            {"Kentucky", "KY"},
            {"Louisiana", "LA"},
            {"Maine", "ME"},
            {"Maryland", "MD"},
            {"Massachusetts", "MA"},
            {"Michigan", "MI"},
            {"Minnesota", "MN"},
            {"Mississippi", "MS"},
            {"Missouri", "MO"},
            {"Montana", "MT"},
            {"Nebraska", "NE"},
            {"Nevada", "NV"},
            {"New Hampshire", "NH"},
            {"New Jersey", "NJ"},
            {"New Mexico", "NM"},
            {"New York", "NY"},
            {"North Carolina", "NC"},
            {"North Dakota", "ND"},
            {"Ohio", "OH"},
            {"Oklahoma", "OK"},
            {"Oregon", "OR"},
            {"Pennsylvania", "PA"},
            {"Rhode Island", "RI"},
            {"South Carolina", "SC"},
            {"South Dakota", "SD"},
            {"Tennessee", "TN"},
            {"Texas", "TX"},
            {"Utah", "UT"},
            {"Vermont", "VT"},
            {"Virginia", "VA"},
            {"Washington", "WA"},
            {"West Virginia", "WV"},
            {"Wisconsin", "WI"},
            {"Wyoming", "WY"},
            {"District of Columbia", "DC"},
            {"Washington, D.C.", "DC"},
        };
        QHash<QString, QString> codes;
        for (const auto& pair : kPairs)
            codes.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return codes;
    }();
    // The region alone would not do, as names recur elsewhere: Georgia gives GA under USA, but
    // nothing under another country.
    if (country != QLatin1String("USA")) return {};
    // A region not in the table yields an empty string; Washington gives WA, and Washington, D.C.
    // gives DC.
    return kUsStates.value(region);
}

} // namespace qv
