#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The two stored forms of a property list, read without recursion so that no document, however
// deep, can exhaust the stack; both refuse documents nested deeper than plist::kMaxDepth.
namespace qv::plist {

// Parses the XML form straight into a tree.
std::optional<QVariant> fromXml(const QByteArray& bytes, QString* error);
// The value of one leaf element ("integer", "real", "string" and the like) from its text.
std::optional<QVariant> leafValue(QLatin1StringView element, const QString& text);

// Whether a binary property list is within the depth limit and refers to no more objects than
// its size allows, checked on its object table before anything is built from it.
bool binaryWithinLimits(const QByteArray& bytes, QString* error);

} // namespace qv::plist
