#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

// The version document an update check reads: a property list (XML or binary) whose top-level
// dictionary holds the newest version under "CFBundleShortVersionString", a text of up to ten
// dot-separated whole numbers ("1.4.2").

// The version a document names; nothing (and the reason in `error`) for anything else.
std::optional<QString> parseVersionDocument(const QByteArray& bytes, QString* error = nullptr);

// A version text: one to ten dot-separated runs of one to nine digits.
bool isVersionText(const QString& text);

// Compares two version texts part by part as numbers, a missing part counting as 0
// ("1.10" > "1.9", "2.0" == "2"): negative, 0 or positive.
int compareVersions(const QString& a, const QString& b);

} // namespace qv
