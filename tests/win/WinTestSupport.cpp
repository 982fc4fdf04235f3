#include "WinTestSupport.h"

#include <QStringList>

namespace kanalino::wintest {

bool Within(const std::function<bool()>& condition, int ms) {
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
        Sleep(10);
    }
}

QString OwnFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    const QString file = QString::fromWCharArray(path, static_cast<qsizetype>(length));
    return file.left(file.lastIndexOf(u'\\'));
}

TestWindow::TestWindow(const QString& title, bool visible) {
    static const wchar_t* const className = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = L"KanalinoTestOwnWindow";
        RegisterClassW(&windowClass);
        return windowClass.lpszClassName;
    }();
    hwnd_ = CreateWindowExW(0, className, win::Wide(title), WS_OVERLAPPEDWINDOW, 200, 200, 300, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (hwnd_ != nullptr && visible) {
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        UpdateWindow(hwnd_);
    }
}

TestWindow::~TestWindow() {
    Destroy();
}

void TestWindow::Destroy() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

LRESULT CALLBACK TestWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
            self->keysDown_.push_back(static_cast<int>(wParam));
        } else if (message == WM_KEYUP || message == WM_SYSKEYUP) {
            self->keysUp_.push_back(static_cast<int>(wParam));
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

ToolProcess::ToolProcess(const QStringList& titles, bool takeForeground) {
    const QString program = OwnFolder() + QStringLiteral("\\tool_windows.exe");
    QString commandLine = u'"' + program + u'"';
    if (takeForeground) {
        commandLine += QStringLiteral(" --foreground");
    }
    for (const QString& title : titles) {
        commandLine += QStringLiteral(" \"") + title + u'"';
    }
    std::wstring writable = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(win::Wide(program), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        process_.Reset(info.hProcess);
        processId_ = info.dwProcessId;
    }
}

ToolProcess::~ToolProcess() {
    End();
}

void ToolProcess::End() {
    if (process_) {
        TerminateProcess(process_.get(), 0);
        WaitForSingleObject(process_.get(), 10000);
        process_.Reset();
    }
}

HWND ToolProcess::WaitForWindow(const QString& title) {
    HWND found = nullptr;
    Within([&] {
        for (HWND w = FindWindowW(nullptr, win::Wide(title)); w != nullptr;
             w = FindWindowExW(nullptr, w, nullptr, win::Wide(title))) {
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

bool HoldsForeground(HWND window) {
    if (!Within([&] { return GetForegroundWindow() == window; })) {
        return false;
    }
    Within([] { return false; }, 700);
    return GetForegroundWindow() == window;
}

bool IsTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

} // namespace kanalino::wintest
