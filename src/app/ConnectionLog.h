#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace kanalino {

// The connection log: what happened on the telnet connection, shown in the log view and
// emptied every five seconds. A box that floods the connection must not cost memory or
// responsiveness: the log keeps only its newest kTextLimit characters, and the view is
// refreshed at most once every kViewIntervalMs, and no more often than leaves the view a
// quarter of the time. The view shows a few lines; 16 KB is hundreds of lines, laid out in a
// few milliseconds, but one 16 KB line of a flood's escapes takes 20 to 60 ms under Wine.
class ConnectionLog : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kTextLimit = 16 * 1024;
    static constexpr int kViewIntervalMs = 50;
    // The pause after a refresh, in multiples of what the refresh took.
    static constexpr int kViewPauseFactor = 3;

    explicit ConnectionLog(QPlainTextEdit* view, QObject* parent = nullptr);

    void start(); // the five-second clearing runs from the window's creation

    // Appends bytes unchanged in order; bytes that are not printable ASCII, and "<" itself,
    // are shown as "<XX>" (two upper-case hex digits), so control and negotiation bytes stay
    // visible and harmless and no text from the box can pass for such an escape. CR, LF and
    // TAB are kept.
    void append(const QByteArray& bytes);
    // One line of the program's own ("Keyboard mode: off, ..."), also written to standard error.
    void note(const QString& line);

    const QString& text() const { return text_; }
    void clear();
    // The least time between the end of one refresh of the view and the next.
    int viewPauseMs() const;

    static QString visible(const QByteArray& bytes);

private:
    void textChanged();
    void showText();

    QPlainTextEdit* view_;
    QString text_;
    QTimer clearTimer_;
    QTimer viewRefresh_;
    QElapsedTimer sinceViewShown_; // since the end of the last refresh
    qint64 lastViewCostMs_ = 0;
};

} // namespace kanalino
