/*
 * Holds the settings as a map in memory, loaded from one property list by reload and written back
 * whole by synchronize. Readers look only at the map, so they never touch the disk. A change goes
 * into the map first, then to the file, and then out through valueChanged, even when the write
 * failed. Two flags steer the writing: writable_ bars it when there is no path or a damaged file
 * could not be moved away, and unsaved_ stays set until a write succeeds.
 */
#include "platform/UserDefaults.h"

#include "platform/AtomicWrite.h"
#include "platform/DamagedFile.h"
#include "platform/Logging.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

// The object is made on first use and never deleted, so code that runs during static destruction
// can still reach it.
UserDefaults& UserDefaults::standard() {
    static UserDefaults* defaults = new UserDefaults(standardPath());
    return *defaults;
}

QString UserDefaults::standardPath() {
    const QString folder = paths::configHome();
    return folder.isEmpty() ? QString() : folder + "/quorvane/com.lomarvik.quorvane.plist";
}

UserDefaults::UserDefaults(const QString& path, QObject* parent) : QObject(parent) {
    reload(path);
}

// Starts from an empty map, so values of an earlier path don't leak into the new one. A missing
// file is a normal first run: the map stays empty and writable_ stays true. No valueChanged is
// emitted for what is loaded.
void UserDefaults::reload(const QString& path) {
    path_ = path;
    values_.clear();
    unsaved_ = false;
    // Without a home folder there is nowhere to keep the settings.
    writable_ = !path.isEmpty();
    if (!writable_) return;
    removeLeftoverTemporaries(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path)) return;
    QString error;
    const auto root = plist::readFile(path, &error, kMaxSettingsFileBytes);
    if (root && root->typeId() == QMetaType::QVariantMap) {
        values_ = root->toMap();
        return;
    }
    // Keep a damaged settings file aside rather than overwrite it with defaults.
    if (keepDamagedFileAside(path, error).isEmpty()) {
        // The damaged file still lies at path_, so the next synchronize would overwrite it.
        // Changes still work in memory for this run.
        writable_ = false;
        qCWarning(lcPlatform) << "settings will not be saved this run";
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    return values_.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant v = values_.value(key);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        // The text "2" reads true; "no", "0" and "1.5" read false, since toLongLong gives 0 for
        // text that is not a whole number.
        return s == "yes" || s == "true" || s.toLongLong() != 0;
    }
    default:
        return v.isValid() && v.canConvert<double>() && v.toDouble() != 0;
    }
}

qint64 UserDefaults::integerForKey(const QString& key) const {
    // A missing key and text that is no number both give 0; use contains to tell them from a
    // stored 0.
    return values_.value(key).toLongLong();
}

QString UserDefaults::stringForKey(const QString& key) const {
    const QVariant v = values_.value(key);
    // Nothing is converted: a stored number gives an empty string, not its digits.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const {
    const QVariant v = values_.value(key);
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantList UserDefaults::arrayForKey(const QString& key, qsizetype maxCount) const {
    QVariantList items = arrayForKey(key);
    if (items.size() > maxCount) {
        qCWarning(lcPlatform).noquote()
            << "the setting" << key << "holds" << items.size() << "items; reading the first"
            << maxCount << "and dropping the rest";
        items.resize(maxCount);
    }
    return items;
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const {
    const QVariant v = values_.value(key);
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        removeObject(key);
        return;
    }
    // An equal value costs no write and no signal, so a listener that sets the same value again
    // does not loop.
    if (values_.value(key) == value && values_.contains(key)) return;
    values_.insert(key, value);
    // Set before the write, so that a failed one leaves it standing for hasUnsavedChanges.
    unsaved_ = true;
    synchronize();
    emit valueChanged(key);
}

void UserDefaults::removeObject(const QString& key) {
    if (values_.remove(key) == 0) return;
    unsaved_ = true;
    synchronize();
    emit valueChanged(key);
}

void UserDefaults::setObjectIfMissingKey(const QVariant& value, const QString& key) {
    if (!objectForKey(key).isValid()) setObject(key, value);
}

void UserDefaults::setBoolIfMissingKey(bool value, const QString& key) {
    if (!objectForKey(key).isValid()) setBool(key, value);
}

bool UserDefaults::synchronize() {
    if (!writable_) return false;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString error;
    if (!plist::writeFile(path_, values_, &error)) {
        qCWarning(lcPlatform).noquote() << "could not write settings to" << path_ << ":" << error;
        return false;
    }
    unsaved_ = false;
    return true;
}

} // namespace qv
