#pragma once

#include <QString>

#include <mutex>
#include <utility>

namespace qv {

// A text that one thread may replace while another reads it: each read and write is whole.
class LockedText {
  public:
    LockedText() = default;
    LockedText(const LockedText&) = delete;
    LockedText& operator=(const LockedText&) = delete;

    QString get() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    bool has() const {
        std::lock_guard lock(mutex_);
        return !text_.isNull();
    }
    // Answers whether the text changed. A deep copy, so the caller's buffer is never shared
    // across threads.
    bool set(const QString& text) {
        QString copy(text.constData(), text.size());
        if (text.isNull()) copy = QString();
        std::lock_guard lock(mutex_);
        if (copy == text_ && copy.isNull() == text_.isNull()) return false;
        text_ = std::move(copy);
        return true;
    }
    // The same, without the copy when the text's buffer is its own alone.
    bool set(QString&& text) {
        if (!text.isDetached()) return set(std::as_const(text));
        std::lock_guard lock(mutex_);
        if (text == text_ && !text_.isNull()) return false;
        text_ = std::move(text);
        return true;
    }

  private:
    mutable std::mutex mutex_;
    QString text_;
};

} // namespace qv
