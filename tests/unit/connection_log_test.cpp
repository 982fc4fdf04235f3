// The connection log under well-behaved and flooding boxes.
#include "app/ConnectionLog.h"
#include "support/LoopbackPeer.h"
#include "support/QtPrinters.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace kanalino;
using kanalino::test::waitUntil;

namespace {

struct VisibleCase {
    QByteArray received;
    const char* shown;
};

TEST(ConnectionLogVisible, ShowsTextAsItIsAndEveryOtherByteAsAnEscape) {
    const std::vector<VisibleCase> table{
        {"login: ", "login: "},
        {"a\r\nb\tc", "a\r\nb\tc"},
        {QByteArray("\xff\xfd\x01", 3), "<FF><FD><01>"},
        {QByteArray("\x00\x7f\x80", 3), "<00><7F><80>"},
        // A "<" from the box is escaped too, so its literal "<FF>" never reads as byte FF.
        {"<FF>", "<3C>FF>"},
        {"a<b>c", "a<3C>b>c"},
    };
    for (const auto& row : table)
        EXPECT_EQ(ConnectionLog::visible(row.received), QString::fromLatin1(row.shown))
            << row.received.toHex().constData();
}

class ConnectionLogTest : public ::testing::Test {
protected:
    ConnectionLogTest() {
        QObject::connect(&view, &QPlainTextEdit::textChanged, [this] { ++viewChanges; });
    }
    QPlainTextEdit view;
    ConnectionLog log{&view};
    int viewChanges = 0;
};

TEST_F(ConnectionLogTest, KeepsTheNewestTextWithinItsLimitAndNeverHalfAnEscape) {
    // Every byte shows as a four-character escape; odd chunk sizes put cuts inside escapes.
    for (int chunk = 0; chunk < 400; ++chunk)
        log.append(QByteArray(997 + chunk % 5, '\x01'));
    log.append("end");
    const QString& text = log.text();
    EXPECT_LE(text.size(), ConnectionLog::kTextLimit);
    EXPECT_GT(text.size(), ConnectionLog::kTextLimit - 4);
    EXPECT_TRUE(text.endsWith(QStringLiteral("<01><01>end")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(<01>)+end$")).match(text).hasMatch());
}

TEST_F(ConnectionLogTest, AChunkLargerThanTheLimitKeepsItsTail) {
    QByteArray chunk(10 * ConnectionLog::kTextLimit, 'a');
    chunk.append("tail");
    log.append(chunk);
    EXPECT_EQ(log.text().size(), ConnectionLog::kTextLimit);
    EXPECT_TRUE(log.text().endsWith(QStringLiteral("aaatail")));
}

// The five-second clearing of an empty log leaves the view alone: an idle program repaints
// nothing.
TEST_F(ConnectionLogTest, ClearingAnEmptyLogLeavesTheViewAlone) {
    log.append("Client: connect\r\n");
    const int afterAppend = viewChanges;
    log.clear();
    EXPECT_TRUE(view.toPlainText().isEmpty());
    EXPECT_EQ(viewChanges, afterAppend + 1);
    for (int i = 0; i < 10; ++i)
        log.clear();
    EXPECT_EQ(viewChanges, afterAppend + 1);
}

TEST_F(ConnectionLogTest, TheViewShowsAtOnceThenAtMostOnceAnInterval) {
    log.append("Client: connect\r\n");
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Client: connect\n"));
    const int afterFirst = viewChanges;
    for (int i = 0; i < 1000; ++i)
        log.append("line\r\n");
    EXPECT_EQ(viewChanges, afterFirst) << "a burst must not redraw the view per chunk";
    ASSERT_TRUE(waitUntil([&] { return view.toPlainText().size() == log.text().size() - 1001; }));
    EXPECT_EQ(view.textCursor().position(), 0); // the first lines stay in sight
    EXPECT_LE(viewChanges - afterFirst, 2);
    // Emptying shows at once, even right after a refresh.
    log.append("x");
    log.clear();
    EXPECT_EQ(view.toPlainText(), QString());
    EXPECT_TRUE(log.text().isEmpty());
}

// Under a flood every refresh lays out a long line of escapes, which can take tens of
// milliseconds (under Wine): the view then pauses for three times as long, so that clicks and
// the connection keep three quarters of the time.
TEST_F(ConnectionLogTest, AViewThatTakesLongToDrawIsRefreshedLessOften) {
    EXPECT_EQ(log.viewPauseMs(), ConnectionLog::kViewIntervalMs);
    constexpr int kSlowMs = 40;
    QObject::connect(&view, &QPlainTextEdit::textChanged, [] { QThread::msleep(kSlowMs); });
    log.append("Client: connect\r\n");
    EXPECT_GE(log.viewPauseMs(), ConnectionLog::kViewPauseFactor * kSlowMs);
}

} // namespace
