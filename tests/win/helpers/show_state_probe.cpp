// Started by the program starter under test, which passes no arguments: it opens its window in
// the state it was asked for, the way an ordinary program does, and writes what it got into
// the file named by KANALINO_PROBE_REPORT:
//
//   show=<wShowWindow of its start-up info, -1 when none> zoomed=<0|1> foreground=<0|1> argc=<n>
//
// It then stays for KANALINO_PROBE_LINGER_MS milliseconds (default 3000), so that a starter that
// waited for it would be seen waiting.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

} // namespace

int main() {
    const std::wstring report = environment(L"KANALINO_PROBE_REPORT");
    if (report.empty()) {
        return 2;
    }
    const std::wstring linger = environment(L"KANALINO_PROBE_LINGER_MS");
    const UINT lingerMs = linger.empty() ? 3000u : static_cast<UINT>(std::stoul(linger));

    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    LocalFree(argv);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const bool showGiven = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    const int show = showGiven ? startup.wShowWindow : SW_SHOWDEFAULT;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KanalinoShowStateProbe";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Show state probe",
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        return 3;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }

    // Written beside the report and renamed over it, so a reader never sees half of it.
    const std::wstring partial = report + L".partial";
    FILE* file = _wfopen(partial.c_str(), L"w");
    if (file == nullptr) {
        return 4;
    }
    std::fprintf(file, "show=%d zoomed=%d foreground=%d argc=%d\n", showGiven ? show : -1,
                 IsZoomed(window) ? 1 : 0, GetForegroundWindow() == window ? 1 : 0, argc);
    std::fclose(file);
    if (!MoveFileExW(partial.c_str(), report.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return 5;
    }

    SetTimer(nullptr, 0, lingerMs, nullptr);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && message.hwnd == nullptr) {
            break;
        }
        DispatchMessageW(&message);
    }
    DestroyWindow(window);
    return 0;
}
