/*
 * Gives the Windows tests real windows to work on, in this process or in a helper program, and
 * ways to wait for what happens to them. The waiting runs through within(), which keeps handling
 * messages, because a TestWindow belongs to the waiting thread and would otherwise stop
 * responding. Both window owners clean up in their destructors and can also be ended earlier.
 */
#include "WinTestSupport.h"

#include <QStringList>

namespace kanalino::wintest {

// Messages are handled before each check, so a condition sees what they have just changed. It is
// tested at least once, even with a limit of 0.
bool within(const std::function<bool()>& condition, int ms) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition()) {
            return true;
        }
        if (GetTickCount64() >= end) {
            return false;
        }
        // Keeps the loop from using a whole processor; the limit may be overrun by about this
        // much.
        Sleep(10);
    }
}

QString ownFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const QString file = QString::fromWCharArray(path, static_cast<qsizetype>(length));
    // Cuts off the file name with its backslash: "C:\t\a.exe" gives "C:\t", so callers add their
    // own separator.
    return file.left(file.lastIndexOf(u'\\'));
}

TestWindow::TestWindow(const QString& title, bool visible) {
    // A class name can be registered once per process, so the first window does it and later ones
    // reuse the name.
    static const wchar_t* const className = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"KanalinoTestOwnWindow";
        RegisterClassW(&windowClass);
        return windowClass.lpszClassName;
    }();
    // Passing `this` lets the static procedure find its object.
    hwnd_ = CreateWindowExW(0, className, win::wide(title), WS_OVERLAPPEDWINDOW, 200, 200, 300, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ != nullptr && visible) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
    }
}

TestWindow::~TestWindow() {
    destroy();
}

void TestWindow::destroy() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
        // Cleared so that the destructor does nothing after an earlier destroy().
        hwnd_ = nullptr;
    }
}

LRESULT CALLBACK TestWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the object's address with the window. Messages that arrive before this one find a
    // null pointer and are not recorded.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        // Keys pressed together with Alt, and F10, arrive as the SYS variants, so both kinds are
        // recorded.
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            self->keysDown_.push_back(static_cast<int>(wParam));
        } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
            self->keysUp_.push_back(static_cast<int>(wParam));
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

ToolProcess::ToolProcess(const QStringList& titles, bool takeForeground) {
    const QString program = ownFolder() + QStringLiteral("\\tool_windows.exe");
    QString commandLine = u'"' + program + u'"';
    if (takeForeground) {
        commandLine += QStringLiteral(" --foreground");
    }
    // Each title is put in quotes so that one with blanks reaches the helper as a single argument.
    for (const QString& title : titles) {
        commandLine += QStringLiteral(" \"") + title + u'"';
    }
    // CreateProcessW may write into its command line, so it needs a buffer of its own.
    std::wstring writable = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(win::wide(program), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        // Only the process handle is kept. If the start fails it stays empty, and started()
        // returns false.
        CloseHandle(info.hThread);
        process_.reset(info.hProcess);
        processId_ = info.dwProcessId;
    }
}

ToolProcess::~ToolProcess() {
    end();
}

void ToolProcess::end() {
    if (process_) {
        TerminateProcess(process_.get(), 0);
        // Termination is only requested by the call above; waiting here lets the process and its
        // windows go before the next test looks for titles.
        WaitForSingleObject(process_.get(), 10000);
        process_.reset();
    }
}

HWND ToolProcess::waitForWindow(const QString& title) {
    HWND found = nullptr;
    within([&] {
        // Goes on past the first hit, since another program may have a window of the same title.
        // The text is compared again because FindWindowW ignores letter case.
        for (HWND w = FindWindowW(nullptr, win::wide(title)); w != nullptr;
             w = FindWindowExW(nullptr, w, nullptr, win::wide(title))) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t text[256];
            const int length = GetWindowTextW(w, text, 256);
            if (owner == processId_ && IsWindowVisible(w) &&
                QString::fromWCharArray(text, length) == title) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

bool holdsForeground(HWND window) {
    if (!within([&] { return GetForegroundWindow() == window; })) {
        return false;
    }
    // The condition is never true, so this handles messages for the full 700 ms before the second
    // look.
    within([] { return false; }, 700);
    return GetForegroundWindow() == window;
}

bool isTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace kanalino::wintest
