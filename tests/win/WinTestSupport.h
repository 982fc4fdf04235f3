#pragma once

#include "platform/win/WinSupport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace kanalino::wintest {

// Handles this thread's window messages until the condition holds, for at most `ms`.
bool within(const std::function<bool()>& condition, int ms = 10000);

// The folder of the running test program, where the helper programs are built.
QString ownFolder();

// A window of the test program itself, destroyed with the object. It records the keys it is
// sent.
class TestWindow {
public:
    explicit TestWindow(const QString& title, bool visible = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    WindowId id() const { return win::toWindowId(hwnd_); }
    void destroy();
    // Virtual-key codes of the WM_KEYDOWN and WM_KEYUP messages received, in order.
    const std::vector<int>& keysDown() const { return keysDown_; }
    const std::vector<int>& keysUp() const { return keysUp_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
    std::vector<int> keysDown_;
    std::vector<int> keysUp_;
};

// Another program with top-level windows of the given titles (helpers/tool_windows.cpp),
// ended with the object.
class ToolProcess {
public:
    explicit ToolProcess(const QStringList& titles, bool takeForeground = false);
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    // Its window of that title, waiting for it to appear; 0 when it does not.
    HWND waitForWindow(const QString& title);
    void end();

private:
    win::UniqueHandle process_;
    DWORD processId_ = 0;
};

bool isTopmost(HWND window);

// True when the window becomes the foreground window and still is a moment later. Under Wine
// the X window manager's answer to a change of focus comes after the Win32 state has changed,
// and Wine then follows it: an activation made before that answer could be undone by it, and
// the key state is reset to the X server's when the focus arrives.
bool holdsForeground(HWND window);

} // namespace kanalino::wintest
