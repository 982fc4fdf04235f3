// The box's password goes into the Authorization header and the telnet login alone: a run that
// fails in every way an HTTP box can fail leaves it nowhere a person or another program could
// read it (the log view, standard error, the settings file, any file of the run's folder, the
// status light's words, the tray icon's tooltip).
#include "app/StatusLight.h"
#include "app/TrayIcon.h"
#include "box/BoxLink.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"
#include "support/TestAccess.h"
#include "support/WebBoxPeer.h"
#include "support/WindowRig.h"

#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace kanalino;
using namespace kanalino::test;

namespace {

const QByteArray kPassword = "Geheim-7x!";

// Every message written through Qt's logging (what reaches standard error) while it lives.
class AllMessages {
public:
    AllMessages() {
        current_ = this;
        previous_ = qInstallMessageHandler(&record);
    }
    ~AllMessages() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QString text() const { return lines_.join(u'\n'); }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (current_)
            current_->lines_ << message;
    }
    static inline AllMessages* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList lines_;
};

QByteArray filesBelow(const QString& folder) {
    QByteArray all;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

struct SecretCase {
    const char* what;
    int status; // the box's answer to everything; 0: nothing listens
};

class PasswordOfAnHttpBox : public ::testing::TestWithParam<SecretCase> {};

TEST_P(PasswordOfAnHttpBox, IsInNoOutputOfTheRun) {
    const SecretCase& c = GetParam();
    WebBoxPeer box;
    box.answer("/", "", c.status == 0 ? 200 : c.status);
    const quint16 port = c.status == 0 ? unusedTcpPort() : box.port();
    AllMessages messages;
    QString view;
    QString words;
    QString trayWords;
    QByteArray files;
    {
        WindowRig rig(unusedTcpPort(), port,
                      "[INI]\r\nDBOXip=127.0.0.1\r\nDBOXpassword=" + kPassword +
                          "\r\nBoxKind=neutrino\r\nBoxUser=root\r\n");
        BoxLink& link = TestAccess::boxLink(*rig.remote);
        link.start();
        link.sendKey(QStringLiteral("KEY_OK"));
        link.sendKey(QStringLiteral("KEY_POWER"));
        rig.window->submitMessage();
        link.wake();
        ASSERT_TRUE(waitUntil([&] { return link.status().isRed(); }, 5000));
        ASSERT_TRUE(waitUntil(
            [&] { return rig.window->logView()->toPlainText().count(u'\n') >= 3; }, 5000));
        emit rig.window->closedBySystem(); // the settings written back
        view = rig.window->logView()->toPlainText();
        words =
            rig.window->statusLight().toolTip() + rig.window->statusLight().accessibleDescription();
        trayWords = rig.window->tray().icon().toolTip();
        files = filesBelow(rig.folder.path());
    }
    const QString password = QString::fromLatin1(kPassword);
    EXPECT_FALSE(view.contains(password)) << view.toStdString();
    EXPECT_FALSE(messages.text().contains(password)) << messages.text().toStdString();
    // The settings file's own DBOXpassword line, and nothing else.
    EXPECT_EQ(files.count(kPassword), 1) << files.toStdString();
    EXPECT_FALSE(words.contains(password));
    EXPECT_FALSE(trayWords.contains(password));
    EXPECT_FALSE(view.isEmpty()) << "the failures were told";
    if (c.status != 0) {
        // It did reach the box, where it belongs: in the header.
        ASSERT_FALSE(box.requests().isEmpty());
        EXPECT_EQ(box.requests().first().authorization,
                  "Basic " + ("root:" + kPassword).toBase64());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, PasswordOfAnHttpBox,
                         ::testing::Values(SecretCase{"asks for a login", 401},
                                           SecretCase{"answers 500", 500},
                                           SecretCase{"refused", 0}));

} // namespace
