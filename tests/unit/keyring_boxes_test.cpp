// The known boxes' passwords and the system's keyring, with the remote put together against the
// box simulator (an old box on 127.0.0.1, Enigma2 boxes on 127.0.0.2 asking for a login): run
// with a real gnome-keyring-daemon on a private session bus, where the passwords go into the
// keyring and leave the file, and on a bus without a Secret Service, where the file keeps them as
// it always did and the log view says so once (tests/CMakeLists.txt runs it both ways).
#include "app/ConnectionLog.h"
#include "app/LoginDialog.h"
#include "app/RemoteMenu.h"
#include "app/RemoteWindow.h"
#include "support/AppUnderTest.h"
#include "support/BoxSimProcess.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WindowRig.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

bool keyringThere() {
    return qEnvironmentVariableIsSet("KANALINO_TEST_KEYRING");
}

QByteArray settingsFile(const WindowRig& rig) {
    QFile file(rig.folder.filePath(QStringLiteral("Kanalino.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines holding "Password=", as `grep -c Password=` counts them.
int passwordLines(const QByteArray& file) {
    int lines = 0;
    for (const QByteArray& line : file.split('\n'))
        lines += line.contains("Password=") ? 1 : 0;
    return lines;
}

// What the Secret Service holds for Kanalino under `key`, as secret-tool finds it.
QString inKeyring(const QString& key) {
    int status = 0;
    const QString found =
        runTool(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"),
                 QString::fromLatin1(kKeyringService), QStringLiteral("user"), key},
                &status);
    return status == 0 ? found : QString();
}

QAction* boxItem(RemoteWindow& window, const QString& address) {
    for (QAction* item : window.menu().boxesMenu().actions())
        if (item->data().toString() == address)
            return item;
    return nullptr;
}

// The remote over the real keyring of the session, started as the program starts it.
std::unique_ptr<WindowRig> startedRig(quint16 telnetPort, quint16 httpPort,
                                      const QByteArray& settings) {
    auto rig = std::make_unique<WindowRig>(telnetPort, httpPort, settings, nullptr, nullptr,
                                           createSystemKeyring());
    rig->remote->start();
    return rig;
}

bool keyringSettled(WindowRig& rig) {
    return waitUntil([&] { return !TestAccess::keyringBusy(TestAccess::switcher(*rig.remote)); });
}

QStringList shownKeyringLines(WindowRig& rig) {
    QStringList lines;
    for (const QString& line : rig.window->logView()->toPlainText().split(u'\n'))
        if (line.startsWith(QStringLiteral("Passwords:")))
            lines.append(line);
    return lines;
}

// The log view's lines about the keyring, once it has shown what came (it is refreshed a
// moment after a line).
QStringList keyringLines(WindowRig& rig, bool expected) {
    if (expected)
        waitUntil([&] { return !shownKeyringLines(rig).isEmpty(); });
    else
        settle();
    return shownKeyringLines(rig);
}

// A file whose known boxes have passwords in it: they go into the keyring and leave the file at
// the close, DBOXpassword stays as written, and at the next start the boxes still log in.
TEST(KeyringBoxes, PasswordLinesOfTheKnownBoxesMoveIntoTheKeyringAndTheBoxesStillLogIn) {
    BoxSimProcess old;
    ASSERT_TRUE(old.ready());
    BoxSimProcess enigma2(QStringLiteral("enigma2"),
                          {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"),
                           QStringLiteral("--http-port"), QString::number(old.httpPort()),
                           QStringLiteral("--user"), QStringLiteral("root"),
                           QStringLiteral("--password"), QStringLiteral("geheim")});
    ASSERT_TRUE(enigma2.ready());
    const QByteArray before = "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\nMpris=0\r\n"
                              "[Box 1]\r\nAddress=127.0.0.1\r\nKind=telnet\r\nName=127.0.0.1\r\n"
                              "[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Uno\r\n"
                              "User=root\r\nPassword=geheim\r\n"
                              "[Box 3]\r\nAddress=127.0.0.3\r\nKind=telnet\r\nName=Keller\r\n"
                              "Password=dbox2\r\n";
    QByteArray after;
    {
        const auto rig = startedRig(old.telnetPort(), old.httpPort(), before);
        ASSERT_TRUE(old.waitForLine("telnet password pw", 10000)) << "the file's password, at once";
        ASSERT_TRUE(keyringSettled(*rig));
        rig->window->close();
        after = settingsFile(*rig);
        if (!keyringThere()) {
            // Without a keyring the file keeps its passwords, as it always did.
            EXPECT_EQ(passwordLines(after), 2) << after.toStdString();
            EXPECT_TRUE(after.contains("\r\nUser=root\r\nPassword=geheim\r\n[Box 3]"));
            EXPECT_TRUE(after.endsWith("\r\nName=Keller\r\nPassword=dbox2\r\n"));
            const QStringList lines = keyringLines(*rig, true);
            EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
            EXPECT_TRUE(lines.value(0).endsWith(QStringLiteral(", so Kanalino.ini keeps them")))
                << lines.value(0).toStdString();
            return;
        }
        EXPECT_TRUE(keyringLines(*rig, false).isEmpty());
    }
    EXPECT_EQ(passwordLines(after), 0) << after.toStdString();
    EXPECT_TRUE(after.startsWith("[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=pw\r\n"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("[Box 2]\r\nAddress=127.0.0.2\r\nKind=enigma2\r\nName=Uno\r\n"
                               "User=root\r\n[Box 3]"))
        << after.toStdString();
    EXPECT_EQ(inKeyring(passwordKey(QStringLiteral("127.0.0.2"), QStringLiteral("root"))),
              QStringLiteral("geheim"));
    EXPECT_EQ(inKeyring(passwordKey(QStringLiteral("127.0.0.3"), QString())),
              QStringLiteral("dbox2"));
    EXPECT_EQ(inKeyring(passwordKey(QStringLiteral("127.0.0.1"), QString())), QString())
        << "DBOXpassword stays the file's alone";

    // The next start: the box at 127.0.0.2, chosen, logs in with the keyring's password.
    const auto rig = startedRig(old.telnetPort(), old.httpPort(), after);
    ASSERT_TRUE(old.waitForLine("telnet password pw", 10000));
    QAction* item = boxItem(*rig->window, QStringLiteral("127.0.0.2"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_TRUE(waitUntil([&] {
        return TestAccess::boxLink(*rig->remote).address() == QStringLiteral("127.0.0.2");
    }));
    // "root:geheim"
    ASSERT_TRUE(enigma2.waitForLine("http authorization Basic cm9vdDpnZWhlaW0=", 10000));
    ASSERT_TRUE(enigma2.waitForLine("popup kanalino bereit.", 10000));
    EXPECT_FALSE(enigma2.lines().contains("auth refused"));
    EXPECT_FALSE(TestAccess::loginDialog(*rig->remote).isVisible());
    ASSERT_TRUE(keyringSettled(*rig));
    rig->window->close();
    const QByteArray again = settingsFile(*rig);
    EXPECT_EQ(passwordLines(again), 0) << again.toStdString();
    EXPECT_FALSE(again.contains("geheim")) << again.toStdString();
    EXPECT_TRUE(again.startsWith("[INI]\r\nDBOXip=127.0.0.2\r\nDBOXpassword=\r\n"))
        << again.toStdString();
    EXPECT_EQ(inKeyring(passwordKey(QStringLiteral("127.0.0.1"), QString())), QStringLiteral("pw"))
        << "the password of the box left, no longer [INI]'s";
}

// The login dialog's password, remembered: in the keyring afterwards, not in the file.
TEST(KeyringBoxes, APasswordGivenInTheLoginDialogIsInTheKeyringAndNotInTheFile) {
    BoxSimProcess box(QStringLiteral("enigma2"),
                      {QStringLiteral("--listen"), QStringLiteral("127.0.0.2"),
                       QStringLiteral("--user"), QStringLiteral("admin"),
                       QStringLiteral("--password"), QStringLiteral("s3cret")});
    ASSERT_TRUE(box.ready());
    const auto rig = startedRig(unusedTcpPort(), box.httpPort(),
                                "[INI]\r\nDBOXip=127.0.0.2\r\nBoxKind=enigma2\r\nMpris=0\r\n");
    LoginDialog& dialog = TestAccess::loginDialog(*rig->remote);
    // The start's own 401: the dialog is asked for once the box has been chosen or entered.
    rig->window->addressBox()->setText(QStringLiteral("127.0.0.2"));
    TestAccess::switcher(*rig->remote)
        .enterBox(QStringLiteral("127.0.0.2"), QStringLiteral("enigma2"));
    ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
    dialog.userBox().setText(QStringLiteral("admin"));
    dialog.passwordBox().setText(QStringLiteral("s3cret"));
    dialog.rememberBox().setChecked(true);
    dialog.accept();
    // "admin:s3cret"
    ASSERT_TRUE(box.waitForLine("http authorization Basic YWRtaW46czNjcmV0", 10000));
    ASSERT_TRUE(box.waitForLine("popup kanalino bereit.", 10000));
    ASSERT_TRUE(keyringSettled(*rig));
    rig->window->close();
    const QByteArray written = settingsFile(*rig);
    EXPECT_FALSE(rig->window->logView()->toPlainText().contains(QStringLiteral("s3cret")));
    if (!keyringThere()) {
        EXPECT_TRUE(written.contains("\r\nDBOXpassword=s3cret\r\n")) << written.toStdString();
        EXPECT_EQ(keyringLines(*rig, true).size(), 1);
        return;
    }
    EXPECT_FALSE(written.contains("s3cret")) << written.toStdString();
    EXPECT_EQ(passwordLines(written), 0) << written.toStdString();
    EXPECT_TRUE(written.contains("\r\nBoxUser=admin\r\n")) << written.toStdString();
    EXPECT_EQ(inKeyring(passwordKey(QStringLiteral("127.0.0.2"), QStringLiteral("admin"))),
              QStringLiteral("s3cret"));
    EXPECT_TRUE(keyringLines(*rig, false).isEmpty());

    // The next start: [INI] has no password for it, so the login waits for the keyring's.
    const auto next = startedRig(unusedTcpPort(), box.httpPort(), written);
    const qsizetype from = box.lines().size();
    ASSERT_TRUE(waitUntil([&] {
        return box.lines().mid(from).contains("http authorization Basic YWRtaW46czNjcmV0");
    }));
    EXPECT_FALSE(box.lines().mid(from).contains("auth refused"))
        << "nothing went out before the keyring's answer";
    EXPECT_FALSE(TestAccess::loginDialog(*next->remote).isVisible());
}

} // namespace
