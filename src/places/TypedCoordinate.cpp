#include "places/TypedCoordinate.h"

#include <QList>

#include <cmath>

namespace qv {

namespace {

constexpr char16_t kMinusSign = 0x2212;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Blanks and the marks of degrees, minutes and seconds, straight or typographic.
bool separatesPieces(QChar c) {
    static const QString kMarks = QStringLiteral(":\u00B0\u00BA'\u2019\u2032\"\u201D\u2033");
    return c.isSpace() || kMarks.contains(c);
}

struct Piece {
    QString text;
    bool fraction = false;
    bool exponent = false;
};

// The longest number at `i`: digits with at most one point, and an exponent when `e` is followed
// by digits (with or without a sign). Empty when no digit is there.
Piece numberAt(const QString& text, qsizetype& i) {
    const qsizetype start = i, n = text.size();
    Piece piece;
    bool digits = false;
    while (i < n && (isDigit(text[i]) || (text[i] == u'.' && !piece.fraction))) {
        piece.fraction = piece.fraction || text[i] == u'.';
        digits = digits || isDigit(text[i]);
        ++i;
    }
    if (!digits) {
        i = start;
        return {};
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-' || text[j] == kMinusSign)) ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
            piece.exponent = true;
        }
    }
    piece.text = text.mid(start, i - start);
    piece.text.replace(QChar(kMinusSign), u'-');
    return piece;
}

TypedCoordinate unreadable() {
    return {TypedCoordinate::Unreadable, {}};
}

} // namespace

TypedCoordinate readTypedCoordinate(const CoordinateFormatter& formatter, const QString& typed) {
    const QString text = typed.trimmed();
    const QChar positive = formatter.positiveLetter(), negative = formatter.negativeLetter();
    const auto isLetter = [&](QChar c) {
        return c.toUpper() == positive || c.toUpper() == negative;
    };
    bool negativeValue = false, hasSign = false, lettered = false;
    QList<Piece> pieces;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'-' || text[i] == u'+' || text[i] == kMinusSign)) {
        negativeValue = text[i] != u'+';
        hasSign = true;
        ++i;
    }
    if (i < n && isLetter(text[i])) {
        negativeValue = text[i].toUpper() == negative;
        lettered = true;
        ++i;
    }
    while (i < n) {
        if (separatesPieces(text[i])) {
            ++i;
            continue;
        }
        if (Piece piece = numberAt(text, i); !piece.text.isEmpty()) {
            // Pieces need something between them: "1.2.3" is no list of numbers.
            if (!pieces.isEmpty() && !separatesPieces(text[i - piece.text.size() - 1]))
                return unreadable();
            pieces.append(piece);
            continue;
        }
        // Only a last letter is left to come.
        if (lettered || pieces.isEmpty() || !isLetter(text[i])) return unreadable();
        negativeValue = text[i].toUpper() == negative;
        lettered = true;
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
        if (i < n) return unreadable();
    }
    if (hasSign && lettered) return unreadable();
    if (pieces.isEmpty() && (hasSign || lettered)) return unreadable();
    if (pieces.size() > 3) return unreadable();
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const bool last = k == pieces.size() - 1;
        if ((pieces[k].fraction && !last) || (pieces[k].exponent && pieces.size() > 1))
            return unreadable();
        if (k > 0 && pieces[k].text.toDouble() >= 60) return unreadable();
    }
    double value;
    if (pieces.size() == 1 && pieces[0].exponent) {
        value = pieces[0].text.toDouble();
        if (negativeValue) value = -value;
    } else {
        // The formatter's own reading, with the sign and the letter as it spells them.
        QString spelled = typed;
        spelled.replace(QChar(kMinusSign), u'-');
        spelled.replace(negative.toLower(), negative);
        value = formatter.degreesForString(spelled);
    }
    if (!std::isfinite(value) || std::fabs(value) > formatter.limit())
        return {TypedCoordinate::OutOfRange, {}};
    return {TypedCoordinate::None, decimalText(value)};
}

} // namespace qv
