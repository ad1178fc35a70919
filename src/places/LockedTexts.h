#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

namespace qv {

// Texts that one thread may replace while another reads them: each read and write is whole.
// One lock for all of them: an object holds several, and thousands of objects are made at each
// start.
template <std::size_t N> class LockedTexts {
  public:
    LockedTexts() = default;
    LockedTexts(const LockedTexts&) = delete;
    LockedTexts& operator=(const LockedTexts&) = delete;

    QString get(std::size_t i) const {
        std::lock_guard lock(mutex_);
        return texts_[i];
    }
    bool equals(std::size_t i, const QString& other) const {
        std::lock_guard lock(mutex_);
        return texts_[i] == other;
    }
    // Answers whether the text changed. A deep copy: the object keeps no buffer of the caller's.
    bool set(std::size_t i, const QString& text) {
        QString copy(text.constData(), text.size());
        if (text.isNull()) copy = QString();
        std::lock_guard lock(mutex_);
        if (copy == texts_[i] && copy.isNull() == texts_[i].isNull()) return false;
        texts_[i] = std::move(copy);
        return true;
    }
    // The same, without the copy when the text's buffer is its own alone.
    bool set(std::size_t i, QString&& text) {
        if (!text.isDetached()) return set(i, std::as_const(text));
        std::lock_guard lock(mutex_);
        if (text == texts_[i] && !texts_[i].isNull()) return false;
        texts_[i] = std::move(text);
        return true;
    }
    // The first texts of a new object, taken as they are, without reading their buffers, under
    // one lock: a place's texts are made on another thread, and thousands of places are made at
    // each start. (A buffer shared with other texts is safe: each holder counts its share
    // atomically, and a change makes a new buffer.)
    void adopt(std::array<QString, N>&& texts) {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < N; ++i)
            texts_[i] = std::move(texts[i]);
    }

  private:
    mutable std::mutex mutex_;
    std::array<QString, N> texts_;
};

} // namespace qv
