#include "app/ConnectionLog.h"

#include <QPlainTextEdit>

namespace kanalino {

ConnectionLog::ConnectionLog(QPlainTextEdit* view, QObject* parent) : QObject(parent), view_(view) {
    timer1_.setInterval(5000);
    connect(&timer1_, &QTimer::timeout, this, &ConnectionLog::Timer1_Timer);
    viewRefresh_.setSingleShot(true);
    connect(&viewRefresh_, &QTimer::timeout, this, &ConnectionLog::ShowText1);
}

void ConnectionLog::Start() {
    timer1_.start();
}

QString ConnectionLog::Visible(const QByteArray& bytes) {
    static const char hex[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 0x20 && b < 0x7F && b != '<') || b == '\r' || b == '\n' || b == '\t') {
            text.append(QLatin1Char(c));
        } else {
            text.append(QLatin1Char('<'));
            text.append(QLatin1Char(hex[b >> 4]));
            text.append(QLatin1Char(hex[b & 0xF]));
            text.append(QLatin1Char('>'));
        }
    }
    return text;
}

void ConnectionLog::Append(const QByteArray& bytes) {
    // Each byte shows as at least one character, so older bytes of a huge chunk would be cut
    // anyway: convert only the tail that can survive.
    text1_ += Visible(bytes.size() > kTextLimit ? bytes.right(kTextLimit) : bytes);
    if (text1_.size() > kTextLimit) {
        qsizetype cut = text1_.size() - kTextLimit;
        // Every "<" starts an escape, so a ">" before any "<" ends one that the cut split.
        const qsizetype close = text1_.indexOf(QLatin1Char('>'), cut);
        const qsizetype open = text1_.indexOf(QLatin1Char('<'), cut);
        if (close >= 0 && close < cut + 3 && (open < 0 || close < open))
            cut = close + 1;
        text1_.remove(0, cut);
    }
    Text1_Change();
}

void ConnectionLog::Timer1_Timer() {
    text1_.clear();
    text1_.squeeze();
    viewRefresh_.stop();
    ShowText1(); // emptying is cheap: show it at once
}

void ConnectionLog::Text1_Change() {
    if (viewRefresh_.isActive())
        return; // a refresh is due anyway and will show the newest text
    if (!sinceViewShown_.isValid() || sinceViewShown_.elapsed() >= kViewIntervalMs) {
        ShowText1();
        return;
    }
    viewRefresh_.start(kViewIntervalMs - static_cast<int>(sinceViewShown_.elapsed()));
}

void ConnectionLog::ShowText1() {
    sinceViewShown_.start();
    // Setting the text puts the caret at the start, so the view shows the first lines.
    if (view_) {
        QString shown = text1_;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        view_->setPlainText(shown);
    }
}

} // namespace kanalino
