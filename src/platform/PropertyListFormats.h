#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The two stored forms of a property list, read without recursion so that no document, however
// deep, can exhaust the stack; both refuse documents nested deeper than plist::kMaxDepth.
namespace qv::plist {

// Seconds between the Unix epoch and the property-list date epoch (2001-01-01).
inline constexpr qint64 kPlistEpoch = 978307200;

// Parses the XML form straight into a tree.
std::optional<QVariant> fromXml(const QByteArray& bytes, QString* error);
// The value of one leaf element ("integer", "real", "string" and the like) from its text.
std::optional<QVariant> leafValue(QLatin1StringView element, const QString& text);

// Parses the binary form ("bplist00") straight into a tree.
std::optional<QVariant> fromBinary(const QByteArray& bytes, QString* error);

} // namespace qv::plist
