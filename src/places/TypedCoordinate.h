#pragma once

#include "places/CoordinateFormatters.h"

#include <QString>

namespace qv {

// What the edit sheet makes of a coordinate typed into it.
struct TypedCoordinate {
    enum Problem { None, Unreadable, OutOfRange };
    Problem problem = None;
    QString decimal; // the decimal-degree text to store; empty unless problem is None
};

// Reads a typed latitude or longitude strictly, so that no text silently becomes another place.
// Readable are: nothing at all (0); one decimal number, as a place file writes it (an exponent
// included); or up to three numbers, degrees, minutes and seconds, separated by blanks, colons or
// the marks ° º ' ’ ′ " ” ″, where only the last may have a fraction and minutes and seconds are
// below 60. A sign ("-", "+" or the minus sign U+2212) may come first, or the formatter's letter
// of either hemisphere, in either case, first or last; not both. Anything else is unreadable,
// and a value beyond the formatter's limit is out of range. A readable text gives the value the
// formatter reads from it.
TypedCoordinate readTypedCoordinate(const CoordinateFormatter& formatter, const QString& text);

} // namespace qv
