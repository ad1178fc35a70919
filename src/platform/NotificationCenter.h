#pragma once

#include "platform/NotificationPayload.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace qv {

struct Notification {
    QString name;
    const void* object = nullptr; // the sender, compared by identity only
    NotificationPayload payload;

    // The place a notification carrying a LocationPayload is about; empty for any other.
    QString locationKey() const {
        const auto* p = std::get_if<LocationPayload>(&payload);
        return p ? p->locationKey : QString();
    }
};

// Named notifications delivered synchronously on the posting thread. An observer is a QObject;
// its registrations end when it is destroyed.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Calls `handler` for every notification of `name` (all names when empty) whose object is
    // `sender` (any sender when null).
    void addObserver(QObject* observer, const QString& name, const void* sender, Handler handler);
    void removeObserver(QObject* observer, const QString& name = {});
    void post(const QString& name, const void* sender = nullptr, NotificationPayload payload = {});
    void post(const Notification& note);

  private:
    struct Registration {
        QPointer<QObject> observer;
        const QObject* key = nullptr;
        QString name;
        const void* sender = nullptr;
        Handler handler;
    };
    std::mutex mutex_;
    std::vector<Registration> registrations_;
};

} // namespace qv
