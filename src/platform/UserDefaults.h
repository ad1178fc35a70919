#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace qv {

// The most rows a pane restores from a stored list: far more than anyone keeps by hand, few
// enough that restoring them never holds up the start.
inline constexpr qsizetype kMaxStoredListRows = 1000;

// The largest settings file read: far beyond any the program writes, so that one this large is
// damage (or planted), refused before it is read and kept aside.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(64) << 20;

// The user's settings: property-list values by key, kept in one XML property list
// ($XDG_CONFIG_HOME/quorvane/com.lomarvik.quorvane.plist) and written atomically on each change.
class UserDefaults : public QObject {
    Q_OBJECT
  public:
    static UserDefaults& standard();
    static QString standardPath();

    explicit UserDefaults(const QString& path, QObject* parent = nullptr);

    // Reads the file again (tests point XDG_CONFIG_HOME elsewhere and call it on `standard()`).
    void reload(const QString& path);
    void reload() { reload(standardPath()); }
    QString path() const { return path_; }

    QVariant objectForKey(const QString& key) const;
    bool contains(const QString& key) const { return values_.contains(key); }
    // The boolean value of what is stored: a missing key, an empty text or 0 read false.
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    // At most the first `maxCount` items, with one log line when there were more.
    QVariantList arrayForKey(const QString& key, qsizetype maxCount) const;
    QVariantMap dictionaryForKey(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { setObject(key, value); }
    void setInteger(const QString& key, qint64 value) { setObject(key, value); }
    void removeObject(const QString& key);

    // Write a value only when the key has no object yet; a stored NO, 0 or empty text stays.
    void setObjectIfMissingKey(const QVariant& value, const QString& key);
    void setBoolIfMissingKey(bool value, const QString& key);

    // Writes the file now; false (and a log line) when that failed. A failed write is tried
    // again at the next change, or at quit through hasUnsavedChanges.
    bool synchronize();
    bool hasUnsavedChanges() const { return unsaved_; }

  signals:
    void valueChanged(const QString& key);

  private:
    QString path_;
    QVariantMap values_;
    bool writable_ = true;
    bool unsaved_ = false;
};

} // namespace qv
