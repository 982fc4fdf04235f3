/*
 * Finds, activates and raises real windows on an X server and checks what became of them. Each
 * test starts xmessage processes or a widget with chosen titles, polls the window list until the
 * title turns up, and then works with the id it got. Requests go out through the window system
 * under test, while the results are mostly read back over a second X connection. One test needs a
 * session without a window manager; it skips itself unless an environment variable is set, and a
 * separate test starts that session.
 */
#include "platform/x11/X11WindowSystem.h"
#include "tools/WindowFinder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QWidget>

#include "support/AppUnderTest.h"
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include "platform/x11/X11Support.h"

#include <X11/Xatom.h>

#include <functional>
#include <memory>

namespace kanalino {
using kanalino::test::waitUntil;

namespace {

// A window of another program: an xmessage with the given title.
class OtherWindow {
public:
    // Returns before the window exists, so callers wait for the title to appear.
    explicit OtherWindow(const QString& title) {
        process_.start(QStringLiteral("xmessage"),
                       {QStringLiteral("-title"), title, QStringLiteral("a tool window")});
    }
    ~OtherWindow() { close(); }
    // Killing the process closes its X connection, and the server then destroys its window. A
    // second call does nothing, so the destructor can follow an explicit close().
    void close() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
};

// Reads root and window properties back on a connection of the test's own.
class Observer {
public:
    // Null when the display can't be opened; ok() has to be checked before the other methods are
    // used.
    Observer() : display_(XOpenDisplay(nullptr)) {}
    ~Observer() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    bool ok() const { return display_ != nullptr; }

    WindowId activeWindow() {
        x11::Property active(display_, DefaultRootWindow(display_), intern("_NET_ACTIVE_WINDOW"),
                             XA_WINDOW);
        // Zero stands for no active window: the property is missing or empty.
        return active.ok() && active.count() > 0 ? active.longAt(0) : 0;
    }

    bool isAbove(WindowId window) {
        // The window belongs to another process and may go at any moment, and Xlib's default error
        // handler would end the test program.
        x11::ErrorTrap trap(display_);
        x11::Property state(display_, window, intern("_NET_WM_STATE"), XA_ATOM);
        for (unsigned long i = 0; state.ok() && i < state.count(); ++i) {
            if (state.longAt(i) == intern("_NET_WM_STATE_ABOVE")) {
                return true;
            }
        }
        return false;
    }

    // Shown on the screen: a window that has its title may not be mapped yet, and focus goes
    // only to a mapped one.
    bool isViewable(WindowId window) {
        x11::ErrorTrap trap(display_);
        XWindowAttributes attributes{};
        // IsViewable also requires each ancestor to be mapped, so a window inside a frame that
        // isn't shown yet doesn't count.
        return XGetWindowAttributes(display_, window, &attributes) != 0 && !trap.failed() &&
               attributes.map_state == IsViewable;
    }

private:
    ::Atom intern(const char* name) { return XInternAtom(display_, name, False); }
    Display* display_;
};

// Compares whole titles and returns the first match, or 0, which is no valid window id in X, when
// the list can't be read or nothing matches.
WindowId windowTitled(WindowSystem& system, const QString& title) {
    std::vector<WindowId> windows;
    if (system.listTopLevelWindows(windows, nullptr)) {
        for (const WindowId w : windows) {
            if (system.title(w) == title) {
                return w;
            }
        }
    }
    return 0;
}

class X11Windows : public ::testing::Test {
protected:
    void SetUp() override {
        system_ = X11WindowSystem::open();
        ASSERT_NE(system_, nullptr) << "no X11 display";
        ASSERT_TRUE(observer_.ok());
    }

    WindowId waitForWindow(const QString& title) {
        WindowId id = 0;
        // The lambda stores the id as it tests it, so after a timeout id is still 0 and callers
        // assert on that.
        waitUntil([&] { return (id = windowTitled(*system_, title)) != 0; }, 5000);
        return id;
    }

    std::unique_ptr<X11WindowSystem> system_;
    Observer observer_;
};

TEST_F(X11Windows, FindsActivatesAndRaisesOnlyTheExactTitle) {
    ASSERT_TRUE(system_->hasWindowManager());
    OtherWindow longer(QStringLiteral("CloneDVD 2"));
    const WindowId longerId = waitForWindow(QStringLiteral("CloneDVD 2"));
    ASSERT_NE(longerId, 0u);

    // The search text must be the start of the title, in the same case and no longer than the
    // title. The last argument is a window to leave out, and 0 leaves out none, so excluding the
    // only match finds nothing.
    EXPECT_TRUE(findWindowByTitlePrefix(*system_, QStringLiteral("CloneDVD"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(*system_, QStringLiteral("clonedvd"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(*system_, QStringLiteral("CloneDVD 2 and more"), 0));
    EXPECT_FALSE(findWindowByTitlePrefix(*system_, QStringLiteral("CloneDVD"), longerId));

    // Started only now, because the prefix searches above would also match this window.
    OtherWindow exact(QStringLiteral("CloneDVD"));
    const WindowId exactId = waitForWindow(QStringLiteral("CloneDVD"));
    ASSERT_NE(exactId, 0u);
    EXPECT_EQ(system_->findByExactTitle(QStringLiteral("CloneDVD")), exactId);

    // Only a prefix match for this title: activated, not made topmost.
    QString error;
    // The trailing space matters: no window has exactly this title, and only "CloneDVD 2" begins
    // with it.
    ASSERT_TRUE(activateWindowByTitle(*system_, QStringLiteral("CloneDVD "), &error))
        << error.toStdString();
    // The window manager handles the request in its own time, so the result is polled.
    EXPECT_TRUE(waitUntil([&] { return observer_.activeWindow() == longerId; }, 5000));
    EXPECT_FALSE(observer_.isAbove(longerId));

    // Both titles begin with this text. The exact one must win, and it alone is kept above the
    // others.
    ASSERT_TRUE(activateWindowByTitle(*system_, QStringLiteral("CloneDVD"), &error))
        << error.toStdString();
    EXPECT_TRUE(waitUntil([&] { return observer_.activeWindow() == exactId; }, 5000));
    EXPECT_TRUE(waitUntil([&] { return observer_.isAbove(exactId); }, 5000));
    EXPECT_FALSE(observer_.isAbove(longerId));

    // The most recently activated window is now first in Z order.
    std::vector<WindowId> order;
    ASSERT_TRUE(system_->listTopLevelWindows(order, &error));
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), exactId);

    // No window has this title: the call fails and says why.
    EXPECT_FALSE(activateWindowByTitle(*system_, QStringLiteral("DVD Decrypter"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(X11Windows, OwnWindowIsSkipped) {
    QWidget own;
    own.setWindowTitle(QStringLiteral("DVD Decrypter"));
    own.show();
    const WindowId ownId = waitForWindow(QStringLiteral("DVD Decrypter"));
    // The listed id is the widget's own window, not a frame the window manager put around it, so
    // it can be compared with winId().
    ASSERT_EQ(ownId, static_cast<WindowId>(own.winId()));
    EXPECT_FALSE(findWindowByTitlePrefix(*system_, QStringLiteral("DVD Decrypter"), ownId));
    // The same search succeeds with nothing left out, so the exclusion alone made the one above
    // fail.
    EXPECT_TRUE(findWindowByTitlePrefix(*system_, QStringLiteral("DVD Decrypter"), 0));
}

TEST_F(X11Windows, VanishedWindowsAreHarmless) {
    auto tool = std::make_unique<OtherWindow>(QStringLiteral("TMPGEnc DVD Author"));
    const WindowId id = waitForWindow(QStringLiteral("TMPGEnc DVD Author"));
    ASSERT_NE(id, 0u);
    std::vector<WindowId> before;
    // Read while the tool is still open, so that the list holds an id that is stale by the time it
    // is walked.
    ASSERT_TRUE(system_->listTopLevelWindows(before, nullptr));
    tool->close();
    ASSERT_TRUE(waitUntil([&] { return system_->title(id).isEmpty(); }, 5000));

    // The walk goes on over a window that has gone since the list was read.
    for (const WindowId w : before) {
        (void)system_->title(w);
    }
    EXPECT_TRUE(system_->title(id).isEmpty());
    EXPECT_FALSE(system_->activate(id));
    // Returns nothing to check; the test only has to get past it.
    system_->makeTopmost(id);
    // This id was not taken from a window list, so the same calls are tried on a number as well as
    // on a window that once existed.
    const WindowId never = 0x3fffff0;
    EXPECT_TRUE(system_->title(never).isEmpty());
    EXPECT_FALSE(system_->activate(never));
    system_->makeTopmost(never);
    EXPECT_FALSE(findWindowByTitlePrefix(*system_, QStringLiteral("TMPGEnc"), 0));
}

// Runs in a nested session without a window manager, started by the test below.
TEST_F(X11Windows, WithoutWindowManagerFallsBackToRootChildren) {
    if (qEnvironmentVariableIsEmpty("KANALINO_WINDOWS_NO_WM_CHILD")) {
        GTEST_SKIP() << "runs inside WithoutWindowManager";
    }
    ASSERT_FALSE(system_->hasWindowManager());
    OtherWindow tool(QStringLiteral("DVD Decrypter 3.5"));
    const WindowId id = waitForWindow(QStringLiteral("DVD Decrypter 3.5"));
    ASSERT_NE(id, 0u);
    // No window manager maps it for the tool: xmessage names its window before it maps it.
    ASSERT_TRUE(waitUntil([&] { return observer_.isViewable(id); }, 5000));
    EXPECT_TRUE(findWindowByTitlePrefix(*system_, QStringLiteral("DVD Decrypter"), 0));
    QString error;
    EXPECT_TRUE(activateWindowByTitle(*system_, QStringLiteral("DVD Decrypter"), &error))
        << error.toStdString();
    std::vector<WindowId> order;
    ASSERT_TRUE(system_->listTopLevelWindows(order, &error));
    // Activation must bring the window to the front of the list here too, with no window manager
    // to do the restacking.
    EXPECT_EQ(order.front(), id);
}

TEST(WithoutWindowManager, NestedSession) {
    // Stops the nested session from starting another one.
    if (!qEnvironmentVariableIsEmpty("KANALINO_WINDOWS_NO_WM_CHILD")) {
        GTEST_SKIP();
    }
    // The names are the environment variables for the session, and the filter picks the fixture's
    // test above. The last variable is what lets that test run instead of skipping.
    EXPECT_EQ(
        test::runInOwnSession({QStringLiteral("KANALINO_NO_WM"), QStringLiteral("KANALINO_NO_TRAY"),
                               QStringLiteral("KANALINO_WINDOWS_NO_WM_CHILD")},
                              QStringLiteral("X11Windows.WithoutWindowManager*")),
        0);
}

} // namespace
} // namespace kanalino
