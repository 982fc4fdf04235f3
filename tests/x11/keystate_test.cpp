#include "platform/x11/X11KeyState.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace kanalino {
namespace {

// Blocks until the tool exits. A failed assertion leaves only this helper; the calling test goes
// on.
void xdotool(const QString& action, const QString& key) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {action, key}), 0)
        << action.toStdString() << " " << key.toStdString();
}

void setLayout(const QString& layout) {
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {layout}), 0) << layout.toStdString();
}

// The server sees another client's key events in its own time: poll until it has.
bool seenWithin(X11KeyState& keys, const std::function<bool()>& condition) {
    // At most 300 tries with 10 ms between them, so about 3 s of waiting before it gives up.
    for (int i = 0; i < 300; ++i) {
        keys.refresh();
        if (condition()) {
            return true;
        }
        QThread::msleep(10);
    }
    return false;
}

// Codes come out in ascending order, so an expected list must be sorted too: "O" gives 0x10, 0x4F,
// 0xA0.
std::vector<int> downCodes(const X11KeyState& keys) {
    std::vector<int> down;
    for (int code = 0; code < 256; ++code) {
        if (keys.isDown(code)) {
            down.push_back(code);
        }
    }
    return down;
}

class X11Keys : public ::testing::Test {
protected:
    void SetUp() override {
        keys_ = X11KeyState::open();
        ASSERT_NE(keys_, nullptr) << "no X11 display";
    }
    std::unique_ptr<X11KeyState> keys_;
};

struct KeyCase {
    int virtualKey;
    const char* keysym;
    // Every code down while it is held: xdotool adds Shift or Num Lock where the keysym needs it.
    std::vector<int> down;
};

TEST_F(X11Keys, KeysPressedByAnotherClientAreSeenDownThenUp) {
    const KeyCase cases[] = {
        {0x43, "c", {0x43}},          {0x4F, "O", {0x10, 0x4F, 0xA0}}, {0x1B, "Escape", {0x1B}},
        {0x26, "Up", {0x26}},         {0x25, "Left", {0x25}},          {0x24, "Home", {0x24}},
        {0x23, "End", {0x23}},        {0x91, "Scroll_Lock", {0x91}},   {0x35, "5", {0x35}},
        {0x70, "F1", {0x70}},         {0x0D, "Return", {0x0D}},        {0x0D, "KP_Enter", {0x0D}},
        {0x60, "KP_0", {0x60, 0x90}}, {0x20, "space", {0x20}},         {0x13, "Pause", {0x13}},
        {0x2E, "Delete", {0x2E}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keysym);
        const QString key = QString::fromLatin1(c.keysym);
        xdotool(QStringLiteral("keydown"), key);
        EXPECT_TRUE(seenWithin(*keys_, [&] { return keys_->isDown(c.virtualKey); }));
        // Compares the whole set, so a stray extra key fails the case as well as a missing one.
        EXPECT_EQ(downCodes(*keys_), c.down);
        xdotool(QStringLiteral("keyup"), key);
        // Waits for every key to be up, modifiers included, so that nothing held leaks into the
        // next case.
        EXPECT_TRUE(seenWithin(*keys_, [&] { return downCodes(*keys_).empty(); }));
    }
}

// Presses are reported as they happen, whichever window has the focus, and a press that is
// over before the next refresh still counts once.
TEST_F(X11Keys, PressesAreReportedAndCountOnceEvenWhenShort) {
    ASSERT_TRUE(keys_->reportsPresses()) << keys_->pollingReason().toStdString();
    EXPECT_TRUE(keys_->pollingReason().isEmpty());
    int reports = 0;
    keys_->setPressHandler([&] { ++reports; });
    keys_->refresh();
    xdotool(QStringLiteral("key"), QStringLiteral("o")); // down and up at once
    for (int i = 0; i < 300 && reports == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    EXPECT_GE(reports, 1);
    keys_->refresh();
    EXPECT_EQ(downCodes(*keys_), std::vector<int>{0x4F});
    keys_->refresh();
    EXPECT_TRUE(downCodes(*keys_).empty());
    keys_->setPressHandler({});
}

TEST_F(X11Keys, UnknownCodesCountAsUp) {
    keys_->refresh();
    // -1 and 256 lie just outside the range 0 to 255 that downCodes scans.
    for (const int code : {-1, 0, 7, 256, 100000}) {
        EXPECT_FALSE(keys_->isDown(code)) << code;
    }
}

TEST_F(X11Keys, LayoutChangeRemapsTheLetters) {
    // Taken before the switch, since only a rise above this count shows that the new layout was
    // picked up.
    const int builds = keys_->mappingBuilds();
    // The German layout swaps Y and Z; a stale translation would report the other letter.
    setLayout(QStringLiteral("de"));
    EXPECT_TRUE(seenWithin(*keys_, [&] { return keys_->mappingBuilds() > builds; }));
    xdotool(QStringLiteral("keydown"), QStringLiteral("z"));
    EXPECT_TRUE(seenWithin(*keys_, [&] { return keys_->isDown(0x5A); }));
    EXPECT_FALSE(keys_->isDown(0x59));
    xdotool(QStringLiteral("keyup"), QStringLiteral("z"));
    setLayout(QStringLiteral("us"));
    EXPECT_TRUE(seenWithin(*keys_, [&] { return downCodes(*keys_).empty(); }));
    xdotool(QStringLiteral("keydown"), QStringLiteral("y"));
    EXPECT_TRUE(seenWithin(*keys_, [&] { return keys_->isDown(0x59); }));
    EXPECT_FALSE(keys_->isDown(0x5A));
    xdotool(QStringLiteral("keyup"), QStringLiteral("y"));
}

} // namespace
} // namespace kanalino
