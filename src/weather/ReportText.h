#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Text helpers shared by the two report readers.

// A decoded METAR body as ASCII text; every byte outside ASCII reads as "?".
QString asciiText(const QByteArray& bytes);

// Every run of letters with an upper-case first letter and lower-case others.
QString capitalized(const QString& text);

// The text from the end of the first `label` to the first `terminator` after it; nothing when
// either is missing.
bool textBetween(const QString& text, const QString& label, const QString& terminator,
                 QString& result);

// The text from the end of the first `label` to the first line break after it; empty when either
// is missing.
QString lineAfterLabel(const QString& text, const QString& label);

} // namespace qv
