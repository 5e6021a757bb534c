#pragma once

// A COM interface held and released, and COM itself for a thread that
// uses it: the writers work on whichever thread draws their frames.

#include <objbase.h>

#include <utility>

#include "system_library.h"

namespace kullerfeld::win32 {

template <typename T>
class Com {
public:
    Com() = default;
    ~Com() { reset(); }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Com& operator=(Com&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }

    T* operator->() const { return p_; }
    [[nodiscard]] T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // Where a call that makes one puts it, the one held before released.
    T** put() {
        reset();
        return &p_;
    }
    void reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }

private:
    T* p_ = nullptr;
};

// COM on this thread for as long as it lives; a thread that has it
// already in another model keeps that one, which serves as well.
class ComThread {
public:
    ComThread() {
        static const auto initialize = systemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
        mine_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_MULTITHREADED));
    }
    ~ComThread() {
        static const auto uninitialize = systemFunction<decltype(&CoUninitialize)>(L"ole32.dll", "CoUninitialize");
        if (mine_ && uninitialize) uninitialize();
    }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    bool mine_ = false;
};

}  // namespace kullerfeld::win32
