#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Property lists as QVariant trees: QVariantMap (dictionary), QVariantList (array), QString,
// qint64 (integer), double (real), bool, QDateTime in UTC (date) and QByteArray (data).
namespace qv::plist {

// The deepest nesting of dictionaries and arrays read; the program writes five levels at most.
inline constexpr int kMaxDepth = 256;

// The dates a property list holds here, in milliseconds since 1970: every date the program can
// hold, 1583-01-01 to 9999-12-31 (the years of its date fields), in UTC. A stored date outside
// is refused when read, never moved into the range.
inline constexpr qint64 kFirstDateMs = Q_INT64_C(-12212553600000);
inline constexpr qint64 kLastDateMs = Q_INT64_C(253402300799999);
constexpr bool isHeldDate(qint64 msSinceEpoch) {
    return msSinceEpoch >= kFirstDateMs && msSinceEpoch <= kLastDateMs;
}

// Parses XML or binary property-list bytes; nothing when they are not a property list or are
// nested deeper than kMaxDepth.
std::optional<QVariant> fromData(const QByteArray& bytes, QString* error = nullptr);
// The XML form of a tree.
QByteArray toXml(const QVariant& root);

// Reads a property-list file; nothing (and the reason in `error`) when it is missing, damaged or
// larger than `maxBytes` (then not read at all; -1: any size).
std::optional<QVariant> readFile(const QString& path, QString* error = nullptr,
                                 qint64 maxBytes = -1);
// Writes the XML form atomically: the file is replaced whole or left as it was. False, with the
// reason in `error`, when the write failed.
bool writeFile(const QString& path, const QVariant& root, QString* error = nullptr);

// One value of the top dictionary of an XML property-list file, read from the file's ends
// without parsing the rest: found only when it is the dictionary's first or last entry and a
// number or a plain text. Nothing otherwise; then read the whole file.
std::optional<QVariant> readTopLevelValue(const QString& path, const QString& key);

} // namespace qv::plist
