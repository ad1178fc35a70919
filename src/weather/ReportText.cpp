/*
 * Finds labelled stretches of report text by plain first-match searches and tidies their letter
 * case, holding no state between calls.
 */
#include "weather/ReportText.h"

namespace qv {

namespace {

// The ranges take in carriage return as well as line feed, so a CR LF ending leaves no stray
// character on the line.
bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

// One byte gives one character, so a multi-byte character becomes several question marks.
QString asciiText(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b < 0x80 ? QChar(b) : QChar(u'?');
    }
    return text;
}

// Any non-letter ends a run, so "(s)" becomes "(S)".
QString capitalized(const QString& text) {
    QString result = text;
    bool inRun = false;
    for (QChar& c : result) {
        if (c.isLetter()) {
            c = inRun ? c.toLower() : c.toUpper();
            inRun = true;
        } else {
            inRun = false;
        }
    }
    return result;
}

// On failure the result is left untouched; two adjacent marks succeed with an empty result.
bool textBetween(const QString& text, const QString& label, const QString& terminator,
                 QString& result) {
    const qsizetype at = text.indexOf(label);
    if (at < 0) return false;
    const qsizetype start = at + label.size();
    const qsizetype end = text.indexOf(terminator, start);
    if (end < 0) return false;
    result = text.mid(start, end - start);
    return true;
}

QString lineAfterLabel(const QString& text, const QString& label) {
    const qsizetype at = text.indexOf(label);
    if (at < 0) return {};
    const qsizetype start = at + label.size();
    for (qsizetype i = start; i < text.size(); ++i)
        if (isLineBreak(text[i])) return text.mid(start, i - start);
    // A last line without a line break counts as not found.
    return {};
}

} // namespace qv
