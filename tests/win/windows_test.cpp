#include "platform/win/WinWindowSystem.h"
#include "tools/WindowFinder.h"

#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kanalino {
namespace {

using wintest::HoldsForeground;
using wintest::IsTopmost;
using wintest::TestWindow;
using wintest::ToolProcess;
using wintest::Within;

WindowId Id(HWND window) {
    return win::ToWindowId(window);
}

bool Listed(WinWindowSystem& system, HWND window) {
    std::vector<WindowId> windows;
    return system.ListTopLevelWindows(windows, nullptr) &&
           std::find(windows.begin(), windows.end(), Id(window)) != windows.end();
}

TEST(WinWindows, FindsActivatesAndRaisesOnlyTheExactTitle) {
    WinWindowSystem system;
    ToolProcess longerTool({QStringLiteral("CloneDVD 2")});
    ASSERT_TRUE(longerTool.started());
    const HWND longer = longerTool.WaitForWindow(QStringLiteral("CloneDVD 2"));
    ASSERT_NE(longer, nullptr);
    EXPECT_TRUE(Listed(system, longer));
    EXPECT_EQ(system.Title(Id(longer)), QStringLiteral("CloneDVD 2"));

    EXPECT_TRUE(FindWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), 0));
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("clonedvd"), 0));
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("CloneDVD 2 and more"), 0));
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), Id(longer)));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("CloneDVD")), 0u);

    ToolProcess exactTool({QStringLiteral("CloneDVD")}, true);
    const HWND exact = exactTool.WaitForWindow(QStringLiteral("CloneDVD"));
    ASSERT_NE(exact, nullptr);
    ASSERT_TRUE(HoldsForeground(exact));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("CloneDVD")), Id(exact));
    EXPECT_FALSE(IsTopmost(exact));
    EXPECT_FALSE(IsTopmost(longer));

    // Only a prefix match for this title: activated, not made topmost.
    QString error;
    ASSERT_TRUE(ActivateWindowByTitle(system, QStringLiteral("CloneDVD "), &error))
        << error.toStdString();
    EXPECT_TRUE(HoldsForeground(longer));
    EXPECT_FALSE(IsTopmost(longer));

    ASSERT_TRUE(ActivateWindowByTitle(system, QStringLiteral("CloneDVD"), &error))
        << error.toStdString();
    EXPECT_TRUE(HoldsForeground(exact));
    EXPECT_TRUE(IsTopmost(exact));
    EXPECT_FALSE(IsTopmost(longer));

    // A topmost window walks before every window that is not.
    std::vector<WindowId> order;
    ASSERT_TRUE(system.ListTopLevelWindows(order, &error)) << error.toStdString();
    const auto exactAt = std::find(order.begin(), order.end(), Id(exact));
    const auto longerAt = std::find(order.begin(), order.end(), Id(longer));
    ASSERT_NE(exactAt, order.end());
    ASSERT_NE(longerAt, order.end());
    EXPECT_LT(exactAt, longerAt);

    EXPECT_FALSE(ActivateWindowByTitle(system, QStringLiteral("DVD Decrypter"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(WinWindows, ExactTitleIsMatchedInItsLetterCase) {
    WinWindowSystem system;
    // FindWindowW would take the window above, "clonedvd", for "CloneDVD".
    ToolProcess exactTool({QStringLiteral("CloneDVD")});
    const HWND exact = exactTool.WaitForWindow(QStringLiteral("CloneDVD"));
    ASSERT_NE(exact, nullptr);
    ToolProcess otherCase({QStringLiteral("clonedvd")}, true);
    const HWND lower = otherCase.WaitForWindow(QStringLiteral("clonedvd"));
    ASSERT_NE(lower, nullptr);
    ASSERT_TRUE(HoldsForeground(lower));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("CloneDVD")), Id(exact));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("clonedvd")), Id(lower));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("CLONEDVD")), 0u);

    exactTool.End();
    ASSERT_TRUE(Within([&] { return !IsWindow(exact); }));
    EXPECT_EQ(system.FindByExactTitle(QStringLiteral("CloneDVD")), 0u);
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("CloneDVD"), 0));
}

TEST(WinWindows, OwnWindowIsSkipped) {
    WinWindowSystem system;
    TestWindow own(QStringLiteral("DVD Decrypter"));
    ASSERT_NE(own.hwnd(), nullptr);
    EXPECT_TRUE(Listed(system, own.hwnd()));
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("DVD Decrypter"), own.id()));
    EXPECT_TRUE(FindWindowByTitlePrefix(system, QStringLiteral("DVD Decrypter"), 0));
}

TEST(WinWindows, HiddenWindowsAreSearchedToo) {
    WinWindowSystem system;
    TestWindow hidden(QStringLiteral("TMPGEnc DVD Author 3"), false);
    ASSERT_NE(hidden.hwnd(), nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden.hwnd()));
    EXPECT_TRUE(FindWindowByTitlePrefix(system, QStringLiteral("TMPGEnc DVD Author"), 0));
}

TEST(WinWindows, ActivatesAMinimisedWindowWhileAnotherProgramHoldsTheForeground) {
    WinWindowSystem system;
    ToolProcess tool({QStringLiteral("TMPGEnc DVD Author")});
    const HWND window = tool.WaitForWindow(QStringLiteral("TMPGEnc DVD Author"));
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(Within([&] { return IsIconic(window) != FALSE; }));

    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.WaitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(HoldsForeground(otherWindow));

    ASSERT_TRUE(system.Activate(Id(window)));
    EXPECT_TRUE(HoldsForeground(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST(WinWindows, ActivatesOwnWindow) {
    WinWindowSystem system;
    TestWindow own(QStringLiteral("Kanalino"));
    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.WaitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(HoldsForeground(otherWindow));
    ASSERT_TRUE(system.Activate(own.id()));
    EXPECT_TRUE(HoldsForeground(own.hwnd()));
    EXPECT_EQ(GetFocus(), own.hwnd());
}

TEST(WinWindows, VanishedWindowsAreHarmless) {
    WinWindowSystem system;
    auto tool = std::make_unique<ToolProcess>(QStringList{QStringLiteral("PowerDVD")});
    const HWND window = tool->WaitForWindow(QStringLiteral("PowerDVD"));
    ASSERT_NE(window, nullptr);
    std::vector<WindowId> before;
    ASSERT_TRUE(system.ListTopLevelWindows(before, nullptr));
    tool.reset();
    ASSERT_TRUE(Within([&] { return !IsWindow(window); }));

    // The walk goes on over a window that has gone since the list was read.
    for (const WindowId w : before) {
        (void)system.Title(w);
    }
    EXPECT_TRUE(system.Title(Id(window)).isEmpty());
    EXPECT_FALSE(system.Activate(Id(window)));
    system.MakeTopmost(Id(window));
    system.MakeTopmost(0);
    EXPECT_FALSE(system.Activate(0));
    EXPECT_TRUE(system.Title(0).isEmpty());
    const WindowId never = 0x3fffff0;
    EXPECT_TRUE(system.Title(never).isEmpty());
    EXPECT_FALSE(system.Activate(never));
    system.MakeTopmost(never);
    EXPECT_FALSE(FindWindowByTitlePrefix(system, QStringLiteral("PowerDVD"), 0));
    QString error;
    EXPECT_FALSE(ActivateWindowByTitle(system, QStringLiteral("PowerDVD"), &error));
}

} // namespace
} // namespace kanalino
