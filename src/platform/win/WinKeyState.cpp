#include "platform/win/WinKeyState.h"

#include "platform/win/WinSupport.h"

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace kanalino {

struct WinKeyState::Hook {
    // Filled by the hook's thread, emptied by Refresh on the GUI thread.
    std::array<std::atomic<std::uint32_t>, 8> pressed{};
    // A report is on its way to the GUI thread: the presses until it runs ride along.
    std::atomic<bool> reportDue = false;
    QObject receiver; // lives on the GUI thread, where the reports run
    std::function<void()> report;
    std::thread thread;
    DWORD threadId = 0;
    bool installed = false;

    void press(DWORD virtualKey) {
        mark(virtualKey);
        // Windows reports the side of Shift, Ctrl and Alt; the settings may name either.
        if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT)
            mark(VK_SHIFT);
        else if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
            mark(VK_CONTROL);
        else if (virtualKey == VK_LMENU || virtualKey == VK_RMENU)
            mark(VK_MENU);
        if (!reportDue.exchange(true)) {
            QMetaObject::invokeMethod(
                &receiver,
                [this] {
                    reportDue = false;
                    report();
                },
                Qt::QueuedConnection);
        }
    }
    void mark(DWORD virtualKey) {
        if (virtualKey < 256)
            pressed[virtualKey >> 5] |= std::uint32_t(1) << (virtualKey & 31);
    }
};

namespace {

// The hook procedure has no user data; it runs on the thread that set it.
thread_local WinKeyState::Hook* hookOfThisThread = nullptr;

LRESULT CALLBACK keyboardHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) &&
        hookOfThisThread != nullptr)
        hookOfThisThread->press(reinterpret_cast<const KBDLLHOOKSTRUCT*>(data)->vkCode);
    return CallNextHookEx(nullptr, code, message, data);
}

// The hook's thread: sets the hook, then handles messages (which is when the system calls
// the hook) until told to quit.
void runHook(WinKeyState::Hook* hook, std::promise<bool> installed) {
    hookOfThisThread = hook;
    hook->threadId = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // the thread's queue
    const HHOOK handle =
        SetWindowsHookExW(WH_KEYBOARD_LL, keyboardHook, GetModuleHandleW(nullptr), 0);
    installed.set_value(handle != nullptr);
    if (handle == nullptr)
        return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    UnhookWindowsHookEx(handle);
}

} // namespace

WinKeyState::WinKeyState() : hook_(std::make_unique<Hook>()) {
    hook_->report = [this] { reportPress(); };
    std::promise<bool> installed;
    std::future<bool> result = installed.get_future();
    hook_->thread = std::thread(runHook, hook_.get(), std::move(installed));
    hook_->installed = result.get();
    if (!hook_->installed)
        hook_->thread.join();
}

WinKeyState::~WinKeyState() {
    if (hook_->installed) {
        PostThreadMessageW(hook_->threadId, WM_QUIT, 0, 0);
        hook_->thread.join();
    }
}

void WinKeyState::refresh() {
    for (std::size_t i = 0; i < pressed_.size(); ++i)
        pressed_[i] = hook_->pressed[i].exchange(0);
}

bool WinKeyState::isDown(int virtualKey) const {
    if (virtualKey <= 0 || virtualKey > 0xFF) {
        return false;
    }
    if ((pressed_[std::size_t(virtualKey) >> 5] >> (virtualKey & 31)) & 1u)
        return true;
    // Bit 15: down now. Bit 0 (pressed since the last call) is shared with every other
    // program that asks, so it means nothing to us.
    return (static_cast<unsigned short>(GetAsyncKeyState(virtualKey)) & 0x8000u) != 0;
}

bool WinKeyState::reportsPresses() const {
    return hook_->installed;
}

QString WinKeyState::pollingReason() const {
    return hook_->installed ? QString() : QStringLiteral("no keyboard hook could be set");
}

} // namespace kanalino
