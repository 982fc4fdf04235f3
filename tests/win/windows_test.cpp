/*
 * Checks WinWindowSystem, and the title searches built on it, against real windows on the desktop.
 * ToolProcess supplies windows of other processes and TestWindow those of the test itself, since
 * foreground, focus and closing behave differently across that border. Changes in another process
 * take effect with a delay, so the tests wait for a window, its state or its end before they go
 * on. Searches see the whole desktop, so a check that nothing is found relies on no other open
 * window bearing that title.
 */
#include "platform/win/WinWindowSystem.h"
#include "tools/WindowFinder.h"

#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kanalino {
namespace {

using wintest::holdsForeground;
using wintest::isTopmost;
using wintest::TestWindow;
using wintest::ToolProcess;
using wintest::within;

WindowId id(HWND window) {
    return win::toWindowId(window);
}

// A listing that fails counts as "not listed".
bool listed(WinWindowSystem& system, HWND window) {
    std::vector<WindowId> windows;
    return system.listTopLevelWindows(windows, nullptr) &&
           std::find(windows.begin(), windows.end(), id(window)) != windows.end();
}

TEST(WinWindows, FindsActivatesAndRaisesOnlyTheExactTitle) {
    WinWindowSystem system;
    ToolProcess longerTool({QStringLiteral("CloneDVD 2")});
    ASSERT_TRUE(longerTool.started());
    const HWND longer = longerTool.waitForWindow(QStringLiteral("CloneDVD 2"));
    ASSERT_NE(longer, nullptr);
    EXPECT_TRUE(listed(system, longer));
    EXPECT_EQ(system.title(id(longer)), QStringLiteral("CloneDVD 2"));

    // The last argument names a window to pass over, and 0 passes over none. "CloneDVD 2" begins
    // with "CloneDVD", but not in small letters, nor with a text longer than itself; with that
    // window passed over, nothing is left to find.
    EXPECT_TRUE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("clonedvd"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD 2 and more"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), id(longer)));
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("CloneDVD")), 0u);

    ToolProcess exactTool({QStringLiteral("CloneDVD")}, true);
    const HWND exact = exactTool.waitForWindow(QStringLiteral("CloneDVD"));
    ASSERT_NE(exact, nullptr);
    // Waiting until this window is in front makes the next activation a real change of foreground.
    ASSERT_TRUE(holdsForeground(exact));
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("CloneDVD")), id(exact));
    EXPECT_FALSE(isTopmost(exact));
    EXPECT_FALSE(isTopmost(longer));

    // Only a prefix match for this title: activated, not made topmost.
    QString error;
    // The trailing blank rules out the window titled "CloneDVD": the text begins "CloneDVD 2" and
    // equals neither title.
    ASSERT_TRUE(activateWindowByTitle(system, QStringLiteral("CloneDVD "), &error))
        << error.toStdString();
    EXPECT_TRUE(holdsForeground(longer));
    EXPECT_FALSE(isTopmost(longer));

    // Both windows begin with this text, but one has it as its whole title. That one is chosen and
    // made topmost, while the other stays an ordinary window.
    ASSERT_TRUE(activateWindowByTitle(system, QStringLiteral("CloneDVD"), &error))
        << error.toStdString();
    EXPECT_TRUE(holdsForeground(exact));
    EXPECT_TRUE(isTopmost(exact));
    EXPECT_FALSE(isTopmost(longer));

    // A topmost window walks before every window that is not.
    std::vector<WindowId> order;
    ASSERT_TRUE(system.listTopLevelWindows(order, &error)) << error.toStdString();
    const auto exactAt = std::find(order.begin(), order.end(), id(exact));
    const auto longerAt = std::find(order.begin(), order.end(), id(longer));
    // Both have to be found before their positions are compared; the smaller iterator is the one
    // met earlier in the walk.
    ASSERT_NE(exactAt, order.end());
    ASSERT_NE(longerAt, order.end());
    EXPECT_LT(exactAt, longerAt);

    EXPECT_FALSE(activateWindowByTitle(system, QStringLiteral("DVD Decrypter"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WinWindows, ExactTitleIsMatchedInItsLetterCase) {
    WinWindowSystem system;
    // FindWindowW would take the window above, "clonedvd", for "CloneDVD".
    ToolProcess exactTool({QStringLiteral("CloneDVD")});
    const HWND exact = exactTool.waitForWindow(QStringLiteral("CloneDVD"));
    ASSERT_NE(exact, nullptr);
    // Started second and brought to the front, so a search from the top that ignored letter case
    // would meet this window first.
    ToolProcess otherCase({QStringLiteral("clonedvd")}, true);
    const HWND lower = otherCase.waitForWindow(QStringLiteral("clonedvd"));
    ASSERT_NE(lower, nullptr);
    ASSERT_TRUE(holdsForeground(lower));
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("CloneDVD")), id(exact));
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("clonedvd")), id(lower));
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("CLONEDVD")), 0u);

    exactTool.end();
    // The window goes some time after its process is told to end, so the handle is watched until
    // it is dead.
    ASSERT_TRUE(within([&] { return !IsWindow(exact); }));
    // "clonedvd" is still open, so finding nothing shows that neither search falls back on another
    // letter case.
    EXPECT_EQ(system.findByExactTitle(QStringLiteral("CloneDVD")), 0u);
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), 0));
}

TEST(WinWindows, OwnWindowIsSkipped) {
    WinWindowSystem system;
    TestWindow own(QStringLiteral("DVD Decrypter"));
    ASSERT_NE(own.hwnd(), nullptr);
    EXPECT_TRUE(listed(system, own.hwnd()));
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("DVD Decrypter"), own.id()));
    // The same search without the exclusion succeeds, so it was the passed-over id, not the title,
    // that made the one above fail.
    EXPECT_TRUE(findWindowByTitlePrefix(system, QStringLiteral("DVD Decrypter"), 0));
}

TEST(WinWindows, HiddenWindowsAreSearchedToo) {
    WinWindowSystem system;
    TestWindow hidden(QStringLiteral("TMPGEnc DVD Author 3"), false);
    ASSERT_NE(hidden.hwnd(), nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden.hwnd()));
    EXPECT_TRUE(findWindowByTitlePrefix(system, QStringLiteral("TMPGEnc DVD Author"), 0));
}

TEST(WinWindows, ActivatesAMinimisedWindowWhileAnotherProgramHoldsTheForeground) {
    WinWindowSystem system;
    ToolProcess tool({QStringLiteral("TMPGEnc DVD Author")});
    const HWND window = tool.waitForWindow(QStringLiteral("TMPGEnc DVD Author"));
    ASSERT_NE(window, nullptr);
    // The window belongs to another process, so minimising it may take a moment; the wait below
    // makes sure the test starts from an icon.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(within([&] { return IsIconic(window) != FALSE; }));

    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.waitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    // Windows limits which processes may take the foreground. With a third program holding it,
    // activate has to work from the background, and it has to restore the window too.
    ASSERT_TRUE(holdsForeground(otherWindow));

    ASSERT_TRUE(system.activate(id(window)));
    EXPECT_TRUE(holdsForeground(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST(WinWindows, ActivatesOwnWindow) {
    WinWindowSystem system;
    TestWindow own(QStringLiteral("Kanalino"));
    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.waitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(holdsForeground(otherWindow));
    ASSERT_TRUE(system.activate(own.id()));
    EXPECT_TRUE(holdsForeground(own.hwnd()));
    // GetFocus answers for the calling thread only, so keyboard focus can be checked this way for
    // the test's own window but not for a tool's.
    EXPECT_EQ(GetFocus(), own.hwnd());
}

TEST(WinWindows, VanishedWindowsAreHarmless) {
    WinWindowSystem system;
    // Held by pointer so that the process can be ended in the middle of the test, after its window
    // has been listed.
    auto tool = std::make_unique<ToolProcess>(QStringList{QStringLiteral("PowerDVD")});
    const HWND window = tool->waitForWindow(QStringLiteral("PowerDVD"));
    ASSERT_NE(window, nullptr);
    std::vector<WindowId> before;
    ASSERT_TRUE(system.listTopLevelWindows(before, nullptr));
    tool.reset();
    ASSERT_TRUE(within([&] { return !IsWindow(window); }));

    // The walk goes on over a window that has gone since the list was read.
    for (const WindowId w : before) {
        (void)system.title(w);
    }
    EXPECT_TRUE(system.title(id(window)).isEmpty());
    EXPECT_FALSE(system.activate(id(window)));
    // There is no result to check: the calls pass by returning, here for a dead handle and then
    // for a null one.
    system.makeTopmost(id(window));
    system.makeTopmost(0);
    EXPECT_FALSE(system.activate(0));
    EXPECT_TRUE(system.title(0).isEmpty());
    const WindowId never = 0x3fffff0;
    EXPECT_TRUE(system.title(never).isEmpty());
    EXPECT_FALSE(system.activate(never));
    system.makeTopmost(never);
    EXPECT_FALSE(findWindowByTitlePrefix(system, QStringLiteral("PowerDVD"), 0));
    QString error;
    EXPECT_FALSE(activateWindowByTitle(system, QStringLiteral("PowerDVD"), &error));
}

} // namespace
} // namespace kanalino
