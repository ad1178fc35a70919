#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace qv {

// Pages of their own from the system, given back whole when they go.
void* mapZeroPages(std::size_t bytes);
void unmapPages(void* pages, std::size_t bytes);

// A buffer of `size` plain elements, zero bytes at first, in pages of its own. The map's
// buffers are a few MB each and are made anew with every size of the view: freed to the
// allocator, blocks that large stay with its arenas and the process grows with each resize.
template <class T> class PageBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    PageBuffer() = default;
    // No pages for an empty buffer, and none when the system has none to give (then empty).
    explicit PageBuffer(std::size_t size)
        : data_(size ? static_cast<T*>(mapZeroPages(size * sizeof(T))) : nullptr),
          size_(data_ ? size : 0) {}
    PageBuffer(PageBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    PageBuffer& operator=(PageBuffer&& other) noexcept {
        PageBuffer gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() {
        if (data_) unmapPages(data_, size_ * sizeof(T));
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace qv
