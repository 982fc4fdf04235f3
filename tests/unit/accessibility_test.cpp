// The painted keys as assistive technology sees them: listed as buttons of the remote window,
// each with its name and place, and pressed through the accessibility interface against a real
// telnet peer on loopback.
#include "app/RemoteWindow.h"
#include "panel/HotZones.h"
#include "panel/KeyHelp.h"
#include "support/HttpTestServer.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/WindowRig.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Gives each test a shown window whose telnet connection is up. The two peers are declared before
// rig, so they exist when SetUp() asks for their ports and are destroyed after the window that
// talks to them.
class AccessibleKeys : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<WindowRig>(telnet.port(), http.port(),
                                          "[INI]\r\nDBOXip=127.0.0.1\r\n");
        rig->window->show();
        ASSERT_TRUE(rig->connect());
        // connect() sees just the client's side of the connection. The peer must have accepted it
        // too before a test can read received(0).
        ASSERT_TRUE(waitUntil([this] { return telnet.connectionCount() == 1; }));
        // Qt's accessibility cache owns this interface and those of the children: tests must not
        // delete them, nor use them after the window is gone.
        remote = QAccessible::queryAccessibleInterface(rig->window.get());
        ASSERT_NE(remote, nullptr);
    }

    // The window's children that are buttons, in order.
    std::vector<QAccessibleInterface*> buttons() const {
        std::vector<QAccessibleInterface*> buttons;
        // The window has other accessible children besides the painted keys, so the role decides;
        // a null child is passed over.
        for (int i = 0; i < remote->childCount(); ++i) {
            QAccessibleInterface* child = remote->child(i);
            if (child && child->role() == QAccessible::Button)
                buttons.push_back(child);
        }
        return buttons;
    }
    // Finds the first button with exactly this name, or null, which callers check before using it.
    QAccessibleInterface* button(const QString& name) const {
        for (QAccessibleInterface* button : buttons()) {
            if (button->text(QAccessible::Name) == name)
                return button;
        }
        return nullptr;
    }

    LoopbackTcpPeer telnet;
    HttpTestServer http{HttpTestServer::Reply{}};
    std::unique_ptr<WindowRig> rig;
    QAccessibleInterface* remote = nullptr;
};

TEST_F(AccessibleKeys, EveryPaintedKeyThatDoesSomethingIsAButton) {
    QStringList names;
    for (QAccessibleInterface* button : buttons())
        names << button->text(QAccessible::Name);
    // The comparison covers the order as well as the names. The next test relies on both: there
    // are 33 buttons, and "Volume up" has index 18 counted from 0.
    EXPECT_EQ(names, (QStringList{"Log in to the box again",
                                  "Hide to the notification area",
                                  "Quit Kanalino",
                                  "Green",
                                  "Blue",
                                  "Yellow",
                                  "Red",
                                  "Record",
                                  "Help",
                                  "Scart",
                                  "Setup",
                                  "Up",
                                  "Right",
                                  "Left",
                                  "Down",
                                  "OK",
                                  "Home",
                                  "Volume down",
                                  "Volume up",
                                  "PowerDVD",
                                  "Mute",
                                  "TMPGEnc DVD Author",
                                  "Digit 1",
                                  "Digit 2",
                                  "Digit 3",
                                  "Digit 4",
                                  "Digit 5",
                                  "Digit 6",
                                  "Digit 7",
                                  "Digit 8",
                                  "Digit 9",
                                  "Digit 0",
                                  "Show the message on the television"}));
}

TEST_F(AccessibleKeys, AKeyKnowsItsPlaceItsParentAndItsTooltip) {
    QAccessibleInterface* key = button(QStringLiteral("Volume up"));
    ASSERT_NE(key, nullptr);
    const QPoint origin = rig->window->mapToGlobal(QPoint(0, 0));
    // Accessibility rectangles are in screen coordinates, so the key's place in the window is
    // moved by the window's origin.
    EXPECT_EQ(key->rect(), QRect(origin + QPoint(83, 248), QSize(30, 19)));
    EXPECT_EQ(key->parent(), remote);
    // The painted keys are the last 33 children, after the window's other ones. With 40 children,
    // for example, "Volume up" would be child 40 - 33 + 18 = 25.
    EXPECT_EQ(remote->indexOfChild(key), remote->childCount() - 33 + 18);
    EXPECT_EQ(key->text(QAccessible::Description),
              QStringLiteral("Volume up — Home in keyboard mode"));
    EXPECT_EQ(key->state().invisible, false);
    // The point of the screen over the key finds it; the T.Enc key lies on top of its rim.
    EXPECT_EQ(remote->childAt(origin.x() + 90, origin.y() + 255), key);
    EXPECT_EQ(remote->childAt(origin.x() + 100, origin.y() + 290),
              button(QStringLiteral("TMPGEnc DVD Author")));
    // A point between the keys belongs to no child.
    EXPECT_EQ(remote->childAt(origin.x() + 75, origin.y() + 228), nullptr);
}

// A key's accessible name and the exact bytes its press must send, including the double blank and
// the line end.
struct PressCase {
    const char* name;
    const char* line;
};

// Reuses the fixture's window and peers and adds the parameter, so SetUp() runs afresh for each
// case.
class PressedThroughAccessibility : public AccessibleKeys,
                                    public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressedThroughAccessibility, SendsTheKeysLine) {
    QAccessibleInterface* key = button(QString::fromUtf8(GetParam().name));
    ASSERT_NE(key, nullptr);
    QAccessibleActionInterface* action = key->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The press goes through the interface alone, without a mouse event, as a screen reader would
    // do it.
    action->doAction(QAccessibleActionInterface::pressAction());
    const QByteArray want(GetParam().line);
    // The end of the received bytes is compared, so anything the login sent earlier on this
    // connection doesn't matter.
    EXPECT_TRUE(waitUntil([&] { return telnet.received(0).endsWith(want); }, 5000))
        << telnet.received(0).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, PressedThroughAccessibility,
                         ::testing::Values(PressCase{"Volume up", "rcsim KEY_VOLUMEUP 0  300\r\n"},
                                           PressCase{"OK", "rcsim KEY_OK 0  300\r\n"},
                                           PressCase{"Digit 7", "rcsim KEY_7 0  300\r\n"}));

TEST_F(AccessibleKeys, KeysOfAClosedWindowAreNoLongerValid) {
    QAccessibleInterface* key = button(QStringLiteral("OK"));
    ASSERT_NE(key, nullptr);
    // The id is taken while the key still exists. After the reset, key and remote point to
    // destroyed interfaces, so the lookup by id is the one way left to ask about the key.
    const QAccessible::Id id = QAccessible::uniqueId(key);
    rig.reset();
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
