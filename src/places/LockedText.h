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
    bool equals(const QString& other) const {
        std::lock_guard lock(mutex_);
        return text_ == other;
    }
    bool has() const {
        std::lock_guard lock(mutex_);
        return !text_.isNull();
    }
    // Answers whether the text changed. A deep copy: the object keeps no buffer of the caller's.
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

    // The first text of a new object, taken as it is, without reading its buffer: a place's
    // texts are made on another thread, and thousands are taken at each start. (A buffer shared
    // with other texts is safe: each holder counts its share atomically, and a change makes a new
    // buffer.)
    void adopt(QString&& text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

  private:
    mutable std::mutex mutex_;
    QString text_;
};

} // namespace qv
