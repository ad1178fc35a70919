/*
 * Keeps a mutex-guarded list of registrations and calls the matching handlers in the order they
 * were added. An observer registered twice for a name is called twice.
 */
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace qv {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const void* sender,
                                     Handler handler) {
    if (!observer || !handler) return;
    {
        std::lock_guard lock(mutex_);
        registrations_.push_back({observer, observer, name, sender, std::move(handler)});
    }
    // Each registration adds such a connection; the later ones find nothing left to erase, which
    // does no harm.
    QObject::connect(observer, &QObject::destroyed, [this, observer] { removeObserver(observer); });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [&](const Registration& r) {
        // Compares the raw key because the QPointer is already null when destroyed() is emitted.
        return r.key == observer && (name.isEmpty() || r.name == name);
    });
}

void NotificationCenter::post(const QString& name, const void* sender,
                              NotificationPayload payload) {
    post(Notification{name, sender, std::move(payload)});
}

void NotificationCenter::post(const Notification& note) {
    // Copy the matching handlers first, so a handler may add or remove observers.
    std::vector<std::pair<QPointer<QObject>, Handler>> targets;
    {
        // The lock must end before the handlers run: std::mutex is not recursive, so a handler
        // calling addObserver() would deadlock.
        std::lock_guard lock(mutex_);
        for (const Registration& r : registrations_) {
            if (!r.name.isEmpty() && r.name != note.name) continue;
            if (r.sender && r.sender != note.object) continue;
            targets.emplace_back(r.observer, r.handler);
        }
    }
    // An observer deleted by an earlier handler is skipped; one merely removed is still called
    // this time.
    for (auto& [observer, handler] : targets)
        if (observer) handler(note);
}

} // namespace qv
