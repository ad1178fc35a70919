/*
 * Takes the version text out of a downloaded property list and orders such texts. Parsing accepts
 * only what isVersionText() allows, which is also what compareVersions() relies on.
 */
#include "app/VersionDocument.h"

#include "platform/PropertyList.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv {

bool isVersionText(const QString& text) {
    // "1.4.2" matches; "1." and "v1.4" do not. Nine digits per part always fit the qint64 used in
    // comparing.
    static const QRegularExpression pattern(R"(^[0-9]{1,9}(\.[0-9]{1,9}){0,9}$)");
    return pattern.match(text).hasMatch();
}

std::optional<QString> parseVersionDocument(const QByteArray& bytes, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::optional<QVariant> root = plist::fromData(bytes);
    if (!root) return fail("the answer is not a version document");
    if (root->typeId() != QMetaType::QVariantMap)
        return fail("the version document holds no dictionary");
    const QVariant version = root->toMap().value("CFBundleShortVersionString");
    // A version stored as a number is refused too: as numbers, 1.10 and 1.1 would be the same.
    if (version.typeId() != QMetaType::QString)
        return fail("the version document names no version");
    const QString text = version.toString().trimmed();
    if (!isVersionText(text)) return fail("the version document's version is not a version number");
    return text;
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList pa = a.split('.');
    const QStringList pb = b.split('.');
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? pa[i].toLongLong() : 0;
        const qint64 y = i < pb.size() ? pb[i].toLongLong() : 0;
        // The first difference decides: for "1.4.2" and "1.5", 4 < 5 gives -1 and the 2 is never
        // looked at.
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace qv
