// Work the first frame does not need runs once the window has been drawn, or at the latest
// after a bound when it is not drawn at all.
#include "app/AfterFirstFrame.h"
#include "support/LoopbackPeer.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kanalino;
using kanalino::test::waitUntil;

namespace {

// A window that notes each of its paints in the same list as the job.
class NotingWindow : public QWidget {
public:
    explicit NotingWindow(QStringList& notes) : notes_(notes) { resize(150, 533); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        notes_ << QStringLiteral("paint");
    }

private:
    QStringList& notes_;
};

} // namespace

TEST(AfterFirstFrame, RunsOnceJustAfterTheFirstPaint) {
    QStringList notes;
    NotingWindow window(notes);
    // A bound far beyond the test: only the paint can start the job.
    const AfterFirstFrame after(
        window, [&] { notes << QStringLiteral("job"); }, 60000);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return notes.contains(QStringLiteral("job")); }));
    EXPECT_EQ(notes.value(0), QStringLiteral("paint"));
    window.update();
    ASSERT_TRUE(waitUntil([&] { return notes.count(QStringLiteral("paint")) >= 2; }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(notes.count(QStringLiteral("job")), 1);
}

TEST(AfterFirstFrame, RunsAfterTheBoundWhenTheWindowIsNotDrawn) {
    QStringList notes;
    NotingWindow window(notes); // never shown, so never drawn
    const AfterFirstFrame after(
        window, [&] { notes << QStringLiteral("job"); }, 30);
    EXPECT_TRUE(notes.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !notes.isEmpty(); }));
    EXPECT_EQ(notes, QStringList{QStringLiteral("job")});
    // Drawn later, it starts nothing more.
    window.show();
    ASSERT_TRUE(waitUntil([&] { return notes.contains(QStringLiteral("paint")); }));
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(notes.count(QStringLiteral("job")), 1);
}
