#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

namespace kanalino {

// The connection log: Text1 holds what happened on the telnet connection, mirrored whole into
// the visible view Text2 on every change, and emptied every five seconds by Timer1.
class ConnectionLog : public QObject {
    Q_OBJECT
public:
    explicit ConnectionLog(QPlainTextEdit* view, QObject* parent = nullptr);

    void Start(); // Timer1 runs from the window's creation

    // Appends bytes unchanged in order; bytes that are not printable ASCII are shown as
    // "<XX>" (two upper-case hex digits), so control and negotiation bytes stay visible
    // and harmless. CR, LF and TAB are kept.
    void Append(const QByteArray& bytes);

    const QString& Text1() const { return text1_; }
    void Timer1_Timer();
    QTimer& Timer1() { return timer1_; }

    static QString Visible(const QByteArray& bytes);

private:
    void Text1_Change();

    QPlainTextEdit* view_;
    QString text1_;
    QTimer timer1_;
};

} // namespace kanalino
