// Stands in for a running tool: opens one top-level window per title given and keeps them until
// they are closed or the program is ended.
//
//   tool_windows [--foreground] TITLE...
//
// --foreground: the last window takes the foreground once all are shown.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

int openWindows = 0;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && --openWindows == 0) {
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        return 2;
    }
    bool foreground = false;
    std::vector<std::wstring> titles;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--foreground") {
            foreground = true;
        } else {
            titles.push_back(arg);
        }
    }
    LocalFree(argv);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KanalinoTestToolWindow";
    if (RegisterClassW(&windowClass) == 0) {
        return 3;
    }
    HWND last = nullptr;
    int offset = 0;
    for (const std::wstring& title : titles) {
        last = CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                               100 + offset, 100 + offset, 320, 200, nullptr, nullptr,
                               windowClass.hInstance, nullptr);
        if (last == nullptr) {
            return 4;
        }
        ++openWindows;
        offset += 40;
        ShowWindow(last, SW_SHOWNORMAL);
        UpdateWindow(last);
    }
    if (foreground && last != nullptr) {
        SetForegroundWindow(last);
    }
    // Ends by itself after a while, should a test leave it behind.
    SetTimer(nullptr, 0, 120000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
