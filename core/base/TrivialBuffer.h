#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace qordale {

// A vector of trivially copyable elements in one malloc block, so that growing and shrinking
// go through realloc. For a large block the C runtime resizes without copying (glibc remaps
// its pages), where std::vector::shrink_to_fit copies everything into a fresh block: for a
// million songs that copy and its page faults cost more than the parse itself. The names
// follow std::vector's, which it stands in for.
template <typename T>
class TrivialBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    TrivialBuffer() = default;
    TrivialBuffer(const TrivialBuffer& other) { append(other.data(), other.size()); }
    TrivialBuffer(TrivialBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TrivialBuffer& operator=(TrivialBuffer other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~TrivialBuffer() { std::free(data_); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void clear() { size_ = 0; }
    void reserve(std::size_t count) {
        if (count > capacity_)
            Reallocate(count);
    }
    void shrink_to_fit() {
        if (size_ == capacity_)
            return;
        if (size_ == 0) {
            std::free(std::exchange(data_, nullptr));
            capacity_ = 0;
        } else {
            Reallocate(size_);
        }
    }

    // Adds `count` elements and returns the first, uninitialised: the caller writes them.
    T* extend(std::size_t count) {
        if (count > capacity_ - size_)
            Grow(count);
        T* added = data_ + size_;
        size_ += count;
        return added;
    }
    // The items must not be this buffer's own: a grow may move them. Holds tells.
    void append(const T* items, std::size_t count) {
        if (count > 0)
            std::memcpy(extend(count), items, count * sizeof(T));
    }
    bool Holds(const T* item) const {
        return !std::less<const T*>()(item, data_) && std::less<const T*>()(item, data_ + size_);
    }
    void push_back(const T& item) { *extend(1) = item; }
    void resize(std::size_t count) {
        if (count > size_) {
            T* added = extend(count - size_);
            for (T* p = added; p != end(); ++p) *p = T{};
        }
        size_ = count;
    }

  private:
    void Grow(std::size_t more) {
        if (more > kMaxCount - size_)
            throw std::bad_alloc();
        const std::size_t doubled = capacity_ > kMaxCount / 2 ? kMaxCount : capacity_ * 2;
        Reallocate(std::max(size_ + more, doubled));
    }
    void Reallocate(std::size_t count) {
        if (count > kMaxCount)
            throw std::bad_alloc();
        // With nothing to keep, a fresh block: realloc would copy the old one's stale bytes,
        // as Windows' heap does for a large block it cannot grow in place.
        if (size_ == 0 && data_ != nullptr) {
            std::free(std::exchange(data_, nullptr));
            capacity_ = 0;
        }
        void* moved = std::realloc(data_, count * sizeof(T));
        if (moved == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<T*>(moved);
        capacity_ = count;
    }

    static constexpr std::size_t kMaxCount = std::numeric_limits<std::size_t>::max() / sizeof(T);
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace qordale
