/*
 * Wraps Windows calls that must be undone in objects whose destructors do so: message memory, COM
 * initialisation and shared thread input. Each remembers whether its call succeeded and undoes
 * only that. COM and input attachment belong to threads, so these objects must be destroyed on the
 * thread that made them.
 */
#include "platform/win/WinSupport.h"

#include <objbase.h>

namespace kanalino::win {

namespace {

// Memory that FormatMessageW allocated for us.
class LocalMemory {
public:
    LocalMemory() = default;
    ~LocalMemory() {
        if (memory_ != nullptr) {
            LocalFree(memory_);
        }
    }
    LocalMemory(const LocalMemory&) = delete;
    LocalMemory& operator=(const LocalMemory&) = delete;

    wchar_t** out() { return &memory_; }
    const wchar_t* get() const { return memory_; }

private:
    wchar_t* memory_ = nullptr;
};

} // namespace

QString systemMessage(DWORD error) {
    LocalMemory text;
    // With ALLOCATE_BUFFER the function expects the address of a pointer, disguised as a buffer,
    // and stores its own allocation there.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(text.out()), 0, nullptr);
    if (length == 0 || text.get() == nullptr) {
        return {};
    }
    // System messages usually end in a line break, which would spoil a one-line description.
    return QString::fromWCharArray(text.get(), static_cast<qsizetype>(length)).trimmed();
}

ComApartment::ComApartment() {
    const HRESULT result =
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE: already initialised the same way, which still wants its own CoUninitialize.
    initialised_ = SUCCEEDED(result);
}

ComApartment::~ComApartment() {
    if (initialised_) {
        CoUninitialize();
    }
}

ForegroundInputAttachment::ForegroundInputAttachment() : ownThread_(GetCurrentThreadId()) {
    const HWND foreground = GetForegroundWindow();
    const DWORD thread = foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    // A thread cannot be attached to itself, so nothing is done when our own window is in front.
    if (thread != 0 && thread != ownThread_ && AttachThreadInput(ownThread_, thread, TRUE)) {
        foregroundThread_ = thread;
    }
}

ForegroundInputAttachment::~ForegroundInputAttachment() {
    if (foregroundThread_ != 0) {
        // Detaches the remembered thread, since the foreground may have changed by now.
        AttachThreadInput(ownThread_, foregroundThread_, FALSE);
    }
}

} // namespace kanalino::win
