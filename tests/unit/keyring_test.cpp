// The system's keyring behind PasswordStore, as the program uses it: on Linux the Secret Service
// of a real gnome-keyring-daemon on a private session bus (tests/support/keyring-session.sh),
// looked into with secret-tool, and a session bus without one; under Wine the Credential
// Manager. KANALINO_TEST_KEYRING says that a keyring is there.
#include "keyring/PasswordStore.h"
#include "support/AppUnderTest.h"
#include "support/LoopbackPeer.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>

using namespace kanalino;
using namespace kanalino::test;

namespace {

// Only the variable's presence counts, so even an empty value or "0" means that a keyring is
// there.
bool keyringThere() {
    return qEnvironmentVariableIsSet("KANALINO_TEST_KEYRING");
}

// Asks, checks that the answer comes later and never within the call, and waits for it.
template <typename Ask> std::optional<KeyringAnswer> answerOf(Ask ask) {
    // Has to live until the wait is over, because an answer is dropped once its context is gone.
    // Both locals go together on return, so a late answer cannot write to the dead one.
    QObject context;
    std::optional<KeyringAnswer> answer;
    ask(&context, [&](const KeyringAnswer& given) { answer = given; });
    EXPECT_FALSE(answer) << "answered within the call";
    // After 30 seconds without an answer the optional is still empty, which is why callers assert
    // it before looking inside.
    waitUntil([&] { return answer.has_value(); }, 30000);
    return answer;
}

// What secret-tool finds in the Secret Service under Kanalino's service and `key`; no value
// where there is no secret-tool (Windows).
std::optional<QString> secretToolLookup(const QString& key) {
    // No value means "cannot look", which callers skip; an empty string means "looked and found
    // nothing", which they can compare.
    if (QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty())
        return std::nullopt;
    int status = 0;
    const QString found =
        runTool(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"),
                 QString::fromLatin1(kKeyringService), QStringLiteral("user"), key},
                &status);
    // A failed lookup becomes an empty string whatever the tool printed.
    return status == 0 ? found : QString();
}

TEST(PasswordKey, NamesTheProgramTheUserAndTheAddressInLowerCase) {
    struct Case {
        const char* address;
        const char* user;
        const char* key;
    };
    const Case cases[] = {
        {"192.168.1.30", "root", "kanalino://root@192.168.1.30"},
        {"Box.Local", "", "kanalino://box.local"},
        {" 10.0.0.2 ", "Admin", "kanalino://Admin@10.0.0.2"},
        {"fe80::1", "root", "kanalino://root@fe80::1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordKey(QString::fromUtf8(c.address), QString::fromUtf8(c.user)),
                  QString::fromUtf8(c.key))
            << c.address;
}

// The steps build on each other under one key: write, read, overwrite, read, remove, read.
// Removing it at the end also leaves no entry behind in the session's keyring.
TEST(SystemKeyring, APasswordWrittenReadsBackIsFoundThereAndGoesWhenRemoved) {
    if (!keyringThere())
        GTEST_SKIP() << "no keyring in this session";
    const auto keyring = createSystemKeyring();
    const QString key = passwordKey(QStringLiteral("192.168.1.30"), QStringLiteral("root"));
    // The space, the umlaut and the euro sign, which Latin-1 lacks, show that the text survives
    // its encoding both ways.
    const QString password = QStringLiteral("geheim ü€ 1");

    auto written = answerOf(
        [&](QObject* context, auto done) { keyring->write(key, password, context, done); });
    ASSERT_TRUE(written);
    // Stops here if the write failed, as the later steps need the entry.
    ASSERT_EQ(written->kind, KeyringAnswer::Kind::Done) << written->why.toStdString();
    // A look from another process, so that a store merely remembering the password itself would
    // not pass.
    if (const auto found = secretToolLookup(key)) {
        EXPECT_EQ(*found, password);
    }

    auto read = answerOf([&](QObject* context, auto done) { keyring->read(key, context, done); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, KeyringAnswer::Kind::Done) << read->why.toStdString();
    EXPECT_EQ(read->password, password);

    // Written again, the entry's password is the new one.
    written = answerOf([&](QObject* context, auto done) {
        keyring->write(key, QStringLiteral("neu"), context, done);
    });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->kind, KeyringAnswer::Kind::Done);
    read = answerOf([&](QObject* context, auto done) { keyring->read(key, context, done); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->password, QStringLiteral("neu"));

    const auto removed =
        answerOf([&](QObject* context, auto done) { keyring->remove(key, context, done); });
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->kind, KeyringAnswer::Kind::Done) << removed->why.toStdString();
    read = answerOf([&](QObject* context, auto done) { keyring->read(key, context, done); });
    ASSERT_TRUE(read);
    // NotFound, not Unavailable: the keyring answered, and the entry is gone.
    EXPECT_EQ(read->kind, KeyringAnswer::Kind::NotFound);
    if (const auto found = secretToolLookup(key)) {
        // The optional holds a value even when nothing was found, so this comparison does run
        // wherever secret-tool exists.
        EXPECT_EQ(*found, QString());
    }
}

TEST(SystemKeyring, AnEntryNeverWrittenIsNotFound) {
    if (!keyringThere())
        GTEST_SKIP() << "no keyring in this session";
    const auto keyring = createSystemKeyring();
    const auto read = answerOf([&](QObject* context, auto done) {
        // No other test in this file uses this address, so the result does not depend on the order
        // of the tests.
        keyring->read(passwordKey(QStringLiteral("10.9.8.7"), QString()), context, done);
    });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, KeyringAnswer::Kind::NotFound) << read->why.toStdString();
}

TEST(SystemKeyring, WithoutAKeyringEveryRequestIsAnsweredAsUnavailableWithWhy) {
    if (keyringThere())
        GTEST_SKIP() << "this session has a keyring";
    const auto keyring = createSystemKeyring();
    const QString key = passwordKey(QStringLiteral("192.168.1.30"), QString());
    const auto written = answerOf([&](QObject* context, auto done) {
        keyring->write(key, QStringLiteral("pw"), context, done);
    });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->kind, KeyringAnswer::Kind::Unavailable);
    // The reason must come with the answer, or there would be nothing to tell the user about why
    // the keyring was not used.
    EXPECT_FALSE(written->why.isEmpty());
    // A request after a failed one must be answered too, and not left waiting.
    const auto read =
        answerOf([&](QObject* context, auto done) { keyring->read(key, context, done); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, KeyringAnswer::Kind::Unavailable);
}

// Runs with and without a keyring, as it checks only whether an answer arrives and not of which
// kind.
TEST(SystemKeyring, AnAnswerForAContextGoneIsNeverGiven) {
    const auto keyring = createSystemKeyring();
    // Declared outside the block, so that a callback wrongly made after the context's end would
    // still have a live variable to set.
    bool answered = false;
    {
        // Destroyed at the end of the block, before events are processed again, so the request is
        // still open when its context goes.
        QObject context;
        keyring->read(passwordKey(QStringLiteral("10.9.8.6"), QString()), &context,
                      [&](const KeyringAnswer&) { answered = true; });
    }
    // A second request's answer comes after the first's would have.
    const auto read = answerOf([&](QObject* context, auto done) {
        keyring->read(passwordKey(QStringLiteral("10.9.8.5"), QString()), context, done);
    });
    // Without this second answer the check below would prove nothing, since the first might simply
    // not be due yet.
    ASSERT_TRUE(read);
    EXPECT_FALSE(answered);
}

} // namespace
