#include "discovery/ProbeAnswers.h"

#include <QList>

namespace kanalino {

namespace {

// Telnet: IAC, and the commands that ask or tell about an option.
constexpr unsigned char kIac = 255;
constexpr unsigned char kWill = 251;
constexpr unsigned char kWont = 252;
constexpr unsigned char kDo = 253;
constexpr unsigned char kDont = 254;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

} // namespace

std::optional<HttpAnswer> readHttpAnswer(const QByteArray& received) {
    const QByteArray answer = received.left(kProbeAnswerLimit);
    qsizetype headerEnd = answer.indexOf("\r\n\r\n");
    qsizetype bodyStart = headerEnd + 4;
    const qsizetype bareEnd = answer.indexOf("\n\n");
    if (bareEnd >= 0 && (headerEnd < 0 || bareEnd < headerEnd)) {
        headerEnd = bareEnd;
        bodyStart = bareEnd + 2;
    }
    if (headerEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = answer.left(headerEnd).split('\n');
    // "HTTP/1.0 200 OK"
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/1.") || status[1].size() != 3)
        return std::nullopt;
    bool ok = false;
    HttpAnswer read;
    read.status = status[1].toInt(&ok);
    if (!ok || read.status < 100)
        return std::nullopt;
    std::optional<qsizetype> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0 && lines[i].left(colon).trimmed().toLower() == "content-length") {
            const qsizetype value = lines[i].mid(colon + 1).trimmed().toLongLong(&ok);
            if (ok && value >= 0)
                length = value;
        }
    }
    read.body = answer.mid(bodyStart);
    if (length) {
        read.complete = read.body.size() >= *length;
        read.body.truncate(*length);
    } else {
        // Without a length the body ends with the connection; a 1xx, 204 or 304 has none.
        read.complete = read.status < 200 || read.status == 204 || read.status == 304;
    }
    return read;
}

QByteArray TelnetGreeting::feed(const QByteArray& received) {
    QByteArray replies;
    if (seen_ >= kProbeAnswerLimit)
        return replies;
    const QByteArray bytes = pending_ + received.left(kProbeAnswerLimit - seen_);
    seen_ += qMin(received.size(), kProbeAnswerLimit - seen_);
    pending_.clear();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c != kIac) {
            if (!subnegotiation_ && c >= 0x20 && c < 0x7f && text_.size() < kProbeAnswerLimit)
                text_.append(char(c));
            continue;
        }
        if (i + 1 >= bytes.size()) {
            pending_ = bytes.mid(i);
            break;
        }
        const auto command = static_cast<unsigned char>(bytes[i + 1]);
        if (command == kDo || command == kDont || command == kWill || command == kWont) {
            if (i + 2 >= bytes.size()) {
                pending_ = bytes.mid(i);
                break;
            }
            const char option = bytes[i + 2];
            if (command == kDo)
                replies.append(char(kIac)).append(char(kWont)).append(option);
            else if (command == kWill)
                replies.append(char(kIac)).append(char(kDont)).append(option);
            i += 2;
        } else {
            if (command == kSb)
                subnegotiation_ = true;
            else if (command == kSe)
                subnegotiation_ = false;
            ++i; // IAC IAC, or a command without an option
        }
    }
    if (!loginSeen_ && text_.toLower().contains("login:"))
        loginSeen_ = true;
    return replies;
}

} // namespace kanalino
