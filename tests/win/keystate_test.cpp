#include "platform/Platform.h"
#include "platform/win/WinKeyState.h"

#include "WinTestSupport.h"

#include <gtest/gtest.h>

namespace kanalino {
namespace {

using wintest::HoldsForeground;
using wintest::TestWindow;
using wintest::ToolProcess;
using wintest::Within;

// Keys that need the extended-key flag to be told from their numpad twins.
bool IsExtended(int virtualKey) {
    switch (virtualKey) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

void Send(int virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan =
        static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (down ? 0u : KEYEVENTF_KEYUP) | (IsExtended(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0u);
    ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u) << virtualKey;
}

std::vector<int> DownCodes(const KeyState& keys) {
    std::vector<int> down;
    for (int code = 0; code < 256; ++code) {
        if (keys.IsDown(code)) {
            down.push_back(code);
        }
    }
    return down;
}

class WinKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window_.hwnd(), nullptr);
        SetForegroundWindow(window_.hwnd());
        ASSERT_TRUE(HoldsForeground(window_.hwnd()));
    }

    // Polls as keyboard mode does, with the window's messages handled in between.
    bool SeenWithin(const std::function<bool()>& condition) {
        return Within([&] {
            keys_.Refresh();
            return condition();
        });
    }

    TestWindow window_{QStringLiteral("Kanalino key test")};
    WinKeyState keys_;
};

TEST_F(WinKeys, KeysSentToTheWindowAreSeenDownThenUp) {
    const int cases[] = {'C',       'O', VK_ESCAPE, VK_UP,     VK_LEFT,  VK_HOME,  VK_END,
                         VK_SCROLL, '5', VK_F1,     VK_RETURN, VK_SPACE, VK_DELETE};
    for (const int key : cases) {
        SCOPED_TRACE(key);
        Send(key, true);
        EXPECT_TRUE(SeenWithin([&] { return keys_.IsDown(key); }));
        EXPECT_EQ(DownCodes(keys_), std::vector<int>{key});
        EXPECT_TRUE(Within([&] {
            return !window_.keysDown().empty() && window_.keysDown().back() == key;
        })) << "the window did not get the key";
        Send(key, false);
        EXPECT_TRUE(SeenWithin([&] { return DownCodes(keys_).empty(); }));
        EXPECT_TRUE(
            Within([&] { return !window_.keysUp().empty() && window_.keysUp().back() == key; }));
    }
}

TEST_F(WinKeys, ShiftIsSeenAsItselfAndAsItsSide) {
    Send(VK_LSHIFT, true);
    EXPECT_TRUE(SeenWithin([&] { return keys_.IsDown(VK_SHIFT); }));
    EXPECT_TRUE(keys_.IsDown(VK_LSHIFT));
    EXPECT_FALSE(keys_.IsDown(VK_RSHIFT));
    Send('H', true);
    EXPECT_TRUE(SeenWithin([&] { return keys_.IsDown('H'); }));
    Send('H', false);
    Send(VK_LSHIFT, false);
    EXPECT_TRUE(SeenWithin([&] { return DownCodes(keys_).empty(); }));
}

TEST_F(WinKeys, KeysTypedIntoAnotherProgramAreSeen) {
    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.WaitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(HoldsForeground(otherWindow));
    const std::size_t before = window_.keysDown().size();
    Send('O', true);
    EXPECT_TRUE(SeenWithin([&] { return keys_.IsDown('O'); }));
    Send('O', false);
    EXPECT_TRUE(SeenWithin([&] { return !keys_.IsDown('O'); }));
    EXPECT_EQ(window_.keysDown().size(), before) << "the key went to our own window";
}

TEST_F(WinKeys, UnknownCodesCountAsUp) {
    keys_.Refresh();
    for (const int code : {-1, 0, 256, 0x141, 100000}) {
        EXPECT_FALSE(keys_.IsDown(code)) << code;
    }
}

TEST(WinPlatform, FactoriesGiveTheWindowsServices) {
    EXPECT_NE(dynamic_cast<WinKeyState*>(CreateKeyState().get()), nullptr);
    EXPECT_NE(CreateWindowSystem(), nullptr);
    EXPECT_NE(CreateProgramStarter(), nullptr);
}

} // namespace
} // namespace kanalino
