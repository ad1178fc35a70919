#pragma once

#include <QString>

#include <variant>

namespace qv {

// What a notification carries besides its name and sender. Each notification carries one kind
// (named where the notification's name is declared), or nothing.
struct LocationPayload {
    QString locationKey; // the gazetteer key of the place the notification is about
    bool operator==(const LocationPayload&) const = default;
};
struct ProgressPayload {
    int percent = 0;
    bool operator==(const ProgressPayload&) const = default;
};
using NotificationPayload = std::variant<std::monostate, LocationPayload, ProgressPayload>;

} // namespace qv
