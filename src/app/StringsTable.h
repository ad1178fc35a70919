#pragma once

#include <QHash>
#include <QString>

namespace qv {

inline constexpr const char* kStringsTableFileName = "Localizable.strings.plist";

// Texts looked up by key: a property-list dictionary of texts among the resources. A key the
// table lacks (or a missing or damaged table) gives the key itself.
class StringsTable {
  public:
    explicit StringsTable(const QString& path);
    // The application's table, read once from the resources.
    static const StringsTable& shared();

    QString text(const QString& key) const;

  private:
    QHash<QString, QString> texts_;
};

// The shared table's text of a key.
inline QString localizedString(const QString& key) {
    return StringsTable::shared().text(key);
}

} // namespace qv
