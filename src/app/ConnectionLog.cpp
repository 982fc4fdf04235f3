#include "app/ConnectionLog.h"

#include <QPlainTextEdit>

namespace kanalino {

ConnectionLog::ConnectionLog(QPlainTextEdit* view, QObject* parent) : QObject(parent), view_(view) {
    timer1_.setInterval(5000);
    connect(&timer1_, &QTimer::timeout, this, &ConnectionLog::Timer1_Timer);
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
        if ((b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t') {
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
    text1_ += Visible(bytes);
    Text1_Change();
}

void ConnectionLog::Timer1_Timer() {
    text1_.clear();
    Text1_Change();
}

void ConnectionLog::Text1_Change() {
    // Setting the text puts the caret at the start, so the view shows the first lines.
    if (view_) {
        QString shown = text1_;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        view_->setPlainText(shown);
    }
}

} // namespace kanalino
