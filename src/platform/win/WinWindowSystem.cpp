#include "platform/win/WinWindowSystem.h"

#include "platform/win/WinSupport.h"

#include <string>
#include <unordered_set>

namespace kanalino {

using win::toHwnd;
using win::toWindowId;

bool WinWindowSystem::listTopLevelWindows(std::vector<WindowId>& windows,
                                          QString* errorDescription) {
    windows.clear();
    const HWND desktop = GetDesktopWindow();
    if (desktop == nullptr) {
        if (errorDescription != nullptr) {
            *errorDescription = win::systemMessage(GetLastError());
        }
        return false;
    }
    // Any top-level window leads to the first of its level; the desktop's first child is one.
    HWND window = GetWindow(desktop, GW_CHILD);
    if (window != nullptr) {
        window = GetWindow(window, GW_HWNDFIRST);
    }
    // The order may change under the walk; a window seen twice ends it rather than a loop.
    std::unordered_set<HWND> seen;
    while (window != nullptr && seen.insert(window).second) {
        windows.push_back(toWindowId(window));
        window = GetWindow(window, GW_HWNDNEXT);
    }
    return true;
}

QString WinWindowSystem::title(WindowId window) {
    const HWND hwnd = toHwnd(window);
    if (hwnd == nullptr) {
        return {};
    }
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) {
        return {};
    }
    // The length may be more than the title (never less); the copy says how much there is.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, buffer.data(), length + 1);
    return copied > 0 ? QString::fromWCharArray(buffer.data(), copied) : QString();
}

WindowId WinWindowSystem::findByExactTitle(const QString& wanted) {
    // FindWindowW gives the first in Z order whose title matches in any letter case; the
    // search for a title is case-sensitive everywhere else, so go on to the exact one.
    HWND window = FindWindowW(nullptr, win::wide(wanted));
    std::unordered_set<HWND> seen;
    while (window != nullptr && seen.insert(window).second) {
        if (title(toWindowId(window)) == wanted) {
            return toWindowId(window);
        }
        window = FindWindowExW(nullptr, window, nullptr, win::wide(wanted));
    }
    return 0;
}

void WinWindowSystem::makeTopmost(WindowId window) {
    const HWND hwnd = toHwnd(window);
    if (hwnd == nullptr) {
        return;
    }
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool WinWindowSystem::activate(WindowId window) {
    const HWND hwnd = toHwnd(window);
    if (hwnd == nullptr || !IsWindow(hwnd)) {
        return false;
    }
    // A minimised window would become the foreground window as its task-bar button only.
    if (IsIconic(hwnd)) {
        ShowWindow(hwnd, SW_RESTORE);
    }
    {
        const win::ForegroundInputAttachment attachment;
        BringWindowToTop(hwnd);
        SetForegroundWindow(hwnd);
    }
    // Wine leaves no foreground window behind when the input is detached again and the window
    // is one of this thread's; with none, the foreground is free to take.
    if (GetForegroundWindow() != hwnd) {
        SetForegroundWindow(hwnd);
    }
    // When the system still refuses the foreground it flashes the window's task-bar button
    // instead, which is its own way of bringing the window to the user: that counts as done.
    // Only a window that no longer exists cannot be activated.
    return IsWindow(hwnd) != FALSE;
}

} // namespace kanalino
