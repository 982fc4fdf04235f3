#include "platform/Platform.h"
#include "platform/win/WinKeyState.h"

#include "WinTestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace kanalino {
namespace {

using wintest::holdsForeground;
using wintest::TestWindow;
using wintest::ToolProcess;
using wintest::within;

// Keys that need the extended-key flag to be told from their numpad twins.
bool isExtended(int virtualKey) {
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

// A failed assertion here leaves this function only, so the calling test goes on and fails at its
// next check.
void send(int virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan =
        static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    // Without KEYEVENTF_SCANCODE the virtual key decides which key is pressed; the scan code
    // merely travels with it.
    input.ki.dwFlags =
        (down ? 0u : KEYEVENTF_KEYUP) | (isExtended(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0u);
    ASSERT_EQ(SendInput(1, &input, sizeof(input)), 1u) << virtualKey;
}

// Goes through all 256 codes in ascending order, so a comparison with the result also catches keys
// that are wrongly reported as down.
std::vector<int> downCodes(const KeyState& keys) {
    std::vector<int> down;
    for (int code = 0; code < 256; ++code) {
        if (keys.isDown(code)) {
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
        ASSERT_TRUE(holdsForeground(window_.hwnd()));
    }

    // Polls as keyboard mode does, with the window's messages handled in between.
    bool seenWithin(const std::function<bool()>& condition) {
        // Refreshing inside the polled condition gives each try new state. Afterwards keys_ keeps
        // the last poll, so checks that follow read that same snapshot.
        return within([&] {
            keys_.refresh();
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
        send(key, true);
        EXPECT_TRUE(seenWithin([&] { return keys_.isDown(key); }));
        EXPECT_EQ(downCodes(keys_), std::vector<int>{key});
        EXPECT_TRUE(within([&] {
            return !window_.keysDown().empty() && window_.keysDown().back() == key;
        })) << "the window did not get the key";
        send(key, false);
        // VK_SCROLL is a toggle key: its lock state flips with the press and outlasts the release.
        // An empty list here means that only the pressed state counts.
        EXPECT_TRUE(seenWithin([&] { return downCodes(keys_).empty(); }));
        EXPECT_TRUE(
            within([&] { return !window_.keysUp().empty() && window_.keysUp().back() == key; }));
    }
}

TEST_F(WinKeys, ShiftIsSeenAsItselfAndAsItsSide) {
    send(VK_LSHIFT, true);
    EXPECT_TRUE(seenWithin([&] { return keys_.isDown(VK_SHIFT); }));
    EXPECT_TRUE(keys_.isDown(VK_LSHIFT));
    EXPECT_FALSE(keys_.isDown(VK_RSHIFT));
    send('H', true);
    EXPECT_TRUE(seenWithin([&] { return keys_.isDown('H'); }));
    send('H', false);
    send(VK_LSHIFT, false);
    EXPECT_TRUE(seenWithin([&] { return downCodes(keys_).empty(); }));
}

TEST_F(WinKeys, KeysTypedIntoAnotherProgramAreSeen) {
    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.waitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(holdsForeground(otherWindow));
    // Counted once the other program holds the foreground, so an unchanged number later means the
    // 'O' did not arrive here.
    const std::size_t before = window_.keysDown().size();
    send('O', true);
    EXPECT_TRUE(seenWithin([&] { return keys_.isDown('O'); }));
    send('O', false);
    EXPECT_TRUE(seenWithin([&] { return !keys_.isDown('O'); }));
    EXPECT_EQ(window_.keysDown().size(), before) << "the key went to our own window";
}

// Presses are reported by the keyboard hook as they happen, also when another program has the
// focus, and a press that is over before the next refresh still counts once.
TEST_F(WinKeys, PressesAreReportedAndCountOnceEvenWhenShort) {
    ASSERT_TRUE(keys_.reportsPresses()) << keys_.pollingReason().toStdString();
    int reports = 0;
    keys_.setPressHandler([&] { ++reports; });
    // The reports reach the GUI thread through Qt's event loop, as in the program.
    int argc = 1;
    char name[] = "win_keystate_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const auto reported = [&] {
        return within([&] {
            QCoreApplication::processEvents();
            return reports > 0;
        });
    };
    keys_.refresh();
    send('O', true);
    send('O', false);
    EXPECT_TRUE(reported());
    keys_.refresh();
    EXPECT_EQ(downCodes(keys_), std::vector<int>{'O'});
    keys_.refresh();
    EXPECT_TRUE(downCodes(keys_).empty());

    ToolProcess other({QStringLiteral("Another program")}, true);
    const HWND otherWindow = other.waitForWindow(QStringLiteral("Another program"));
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_TRUE(holdsForeground(otherWindow));
    reports = 0;
    send(VK_LSHIFT, true);
    send(VK_LSHIFT, false);
    EXPECT_TRUE(reported());
    keys_.refresh();
    EXPECT_EQ(downCodes(keys_), (std::vector<int>{VK_SHIFT, VK_LSHIFT}));
    keys_.setPressHandler({});
}

TEST_F(WinKeys, UnknownCodesCountAsUp) {
    keys_.refresh();
    // Takes in both sides of the range 0 to 255, and 0x141, whose low byte is 'A' (0x41). Code 0
    // lies in the range but belongs to no key.
    for (const int code : {-1, 0, 256, 0x141, 100000}) {
        EXPECT_FALSE(keys_.isDown(code)) << code;
    }
}

TEST(WinPlatform, FactoriesGiveTheWindowsServices) {
    EXPECT_NE(dynamic_cast<WinKeyState*>(createKeyState().get()), nullptr);
    EXPECT_NE(createWindowSystem(), nullptr);
    EXPECT_NE(createProgramStarter(), nullptr);
}

} // namespace
} // namespace kanalino
