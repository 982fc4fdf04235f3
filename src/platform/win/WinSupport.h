#pragma once

// Everything of <windows.h> that the layer uses, without the min/max macros that break
// std::min and Qt.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <QString>

#include "platform/WindowSystem.h"

namespace kanalino::win {

// A window id handed out by this layer is the HWND itself.
inline HWND toHwnd(WindowId window) {
    return reinterpret_cast<HWND>(static_cast<quintptr>(window));
}
inline WindowId toWindowId(HWND window) {
    return static_cast<WindowId>(reinterpret_cast<quintptr>(window));
}

// UTF-16 view of a QString for the W functions (wchar_t is 16 bits on Windows).
inline const wchar_t* wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// The system's own description of an error code (FormatMessageW), without the line break it
// ends with; empty when the system has no text for it.
QString systemMessage(DWORD error);

// A kernel handle closed with CloseHandle when it goes.
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE release() {
        HANDLE handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    void reset(HANDLE handle = nullptr) {
        if (*this) {
            CloseHandle(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

// COM for this thread while alive, as the shell needs it for some of what it starts. A thread
// that already has another apartment keeps it; only an initialisation made here is undone.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_ = false;
};

// While alive, this thread shares the input state of the thread that owns the foreground
// window. The system lets only the foreground's input queue hand the foreground on; a key
// press in keyboard mode goes to another program, so Kanalino's own queue never qualifies.
class ForegroundInputAttachment {
public:
    ForegroundInputAttachment();
    ~ForegroundInputAttachment();
    ForegroundInputAttachment(const ForegroundInputAttachment&) = delete;
    ForegroundInputAttachment& operator=(const ForegroundInputAttachment&) = delete;

private:
    DWORD ownThread_ = 0;
    DWORD foregroundThread_ = 0;
};

} // namespace kanalino::win
