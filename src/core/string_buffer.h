// The owned, always terminated buffer behind WideString and AsciiString.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

template <class Unit> class StringBuffer {
public:
    StringBuffer() = default;
    StringBuffer(const StringBuffer&) = delete;
    StringBuffer& operator=(const StringBuffer&) = delete;
    StringBuffer(StringBuffer&& other) noexcept { *this = std::move(other); }
    StringBuffer& operator=(StringBuffer&& other) noexcept {
        data_ = std::move(other.data_);
        len_ = std::exchange(other.len_, 0);
        cap_ = std::exchange(other.cap_, 0);
        return *this;
    }

    Unit* data() const { return data_.get(); }
    int32_t len() const { return len_; }
    int32_t cap() const { return cap_; }

    // A new buffer of n + grow units holding a text of n units still to be filled in.
    Unit* allocate(size_t n, size_t grow) {
        data_ = std::make_unique_for_overwrite<Unit[]>(n + grow);
        cap_ = static_cast<int32_t>(n + grow);
        return terminate(n);
    }

    // src may point into this buffer.
    void assign(const Unit* src, size_t n, size_t grow) {
        if (data_ && n + 1 <= static_cast<size_t>(cap_)) {
            std::char_traits<Unit>::move(data_.get(), src, n);
            terminate(n);
            return;
        }
        const auto old = std::move(data_);
        std::copy_n(src, n, allocate(n, grow));
    }

    // A null text clears the string and keeps the buffer.
    void assignText(const Unit* text, size_t grow) {
        if (text) {
            assign(text, std::char_traits<Unit>::length(text), grow);
        } else {
            clear();
        }
    }

    // Keeps the buffer.
    void clear() {
        if (data_) terminate(0);
        len_ = 0;
    }

    // src may point into this buffer.
    void append(const Unit* src, size_t n, size_t grow) {
        if (n == 0) return;
        const auto old = static_cast<size_t>(len_);
        if (data_ && old + n + 1 <= static_cast<size_t>(cap_)) {
            std::copy_n(src, n, data_.get() + old);
            terminate(old + n);
            return;
        }
        const auto previous = std::move(data_);
        Unit* fresh = allocate(old + n, grow);
        std::copy_n(previous.get(), old, fresh);
        std::copy_n(src, n, fresh + old);
    }

    // A null text appends nothing.
    void appendText(const Unit* text, size_t grow) {
        if (text) append(text, std::char_traits<Unit>::length(text), grow);
    }

    void prepend(const Unit* src, size_t n, size_t grow) {
        if (n == 0) return;
        const auto old = static_cast<size_t>(len_);
        const auto previous = std::move(data_);
        Unit* fresh = allocate(n + old, grow);
        std::copy_n(src, n, fresh);
        std::copy_n(previous.get(), old, fresh + n);
    }

    // n must not exceed the current length.
    void truncate(size_t n) { terminate(n); }

private:
    Unit* terminate(size_t n) {
        data_[n] = 0;
        len_ = static_cast<int32_t>(n);
        return data_.get();
    }

    std::unique_ptr<Unit[]> data_;
    int32_t len_ = 0;
    int32_t cap_ = 0;
};
