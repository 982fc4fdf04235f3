#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace kanalino {

// The connection log: Text1 holds what happened on the telnet connection, mirrored into the
// visible view Text2, and emptied every five seconds by Timer1. A box that floods the
// connection must not cost memory or responsiveness: Text1 keeps only its newest kTextLimit
// characters, and the view is refreshed at most once every kViewIntervalMs. The view shows a
// few lines; 16 KB is hundreds of lines, and small enough that laying it out never holds a
// click up for more than a few milliseconds.
class ConnectionLog : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kTextLimit = 16 * 1024;
    static constexpr int kViewIntervalMs = 50;

    explicit ConnectionLog(QPlainTextEdit* view, QObject* parent = nullptr);

    void Start(); // Timer1 runs from the window's creation

    // Appends bytes unchanged in order; bytes that are not printable ASCII, and "<" itself,
    // are shown as "<XX>" (two upper-case hex digits), so control and negotiation bytes stay
    // visible and harmless and no text from the box can pass for such an escape. CR, LF and
    // TAB are kept.
    void Append(const QByteArray& bytes);

    const QString& Text1() const { return text1_; }
    void Timer1_Timer();
    QTimer& Timer1() { return timer1_; }

    static QString Visible(const QByteArray& bytes);

private:
    void Text1_Change();
    void ShowText1();

    QPlainTextEdit* view_;
    QString text1_;
    QTimer timer1_;
    QTimer viewRefresh_;
    QElapsedTimer sinceViewShown_;
};

} // namespace kanalino
