// A plain Win32 edit control, the system's own text box, to compare with what Kanalino's
// message box gets from the same typing. Its window is titled "Kanalino edit probe"; once
// Return is pressed in it, it writes to the file named by KANALINO_PROBE_REPORT (UTF-8, one a
// line) every key-down and character message the edit control was sent, then the text:
//
//   keydown <virtual key, hex> | char <UTF-16 code unit, hex> | text <the text>
//
// and ends.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring environment(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

} // namespace

int main() {
    const std::wstring report = environment(L"KANALINO_PROBE_REPORT");
    if (report.empty()) {
        return 2;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KanalinoEditProbe";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"Kanalino edit probe", WS_OVERLAPPEDWINDOW,
                        0, 0, 320, 120, nullptr, nullptr, windowClass.hInstance, nullptr);
    HWND edit =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                        10, 280, 30, window, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr || edit == nullptr) {
        return 3;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(edit);

    std::string events;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        char line[64];
        if (message.hwnd == edit && message.message == WM_KEYDOWN) {
            std::snprintf(line, sizeof(line), "keydown %02X\n",
                          static_cast<unsigned>(message.wParam));
            events += line;
            if (message.wParam == VK_RETURN) {
                break;
            }
        } else if (message.hwnd == edit && message.message == WM_CHAR) {
            std::snprintf(line, sizeof(line), "char %04X\n", static_cast<unsigned>(message.wParam));
            events += line;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    wchar_t text[256];
    const int length = GetWindowTextW(edit, text, 256);
    events += "text " + utf8(std::wstring(text, static_cast<size_t>(length))) + "\n";
    FILE* file = _wfopen(report.c_str(), L"wb");
    if (file == nullptr) {
        return 4;
    }
    std::fwrite(events.data(), 1, events.size(), file);
    std::fclose(file);
    return 0;
}
