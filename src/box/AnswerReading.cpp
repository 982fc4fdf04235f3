/*
 * Stateless readers for text that may be malformed: a JSON object, a truth value, a line fit to
 * show, a MAC address. What does not fit comes back as nullopt or an empty string.
 */
#include "box/AnswerReading.h"

#include <QJsonDocument>

#include <cctype>

namespace kanalino {

std::optional<QJsonObject> jsonObject(const QByteArray& body, qsizetype longest) {
    // Checked first, so that an overlong body is never parsed.
    if (body.size() > longest)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<bool> truthOf(const QJsonValue& value) {
    if (value.isBool())
        return value.toBool();
    if (value.isString()) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    // Numbers, null and other words are neither, which a caller can tell from false.
    return std::nullopt;
}

QString printableFirstLine(const QByteArray& body, qsizetype within, qsizetype longest) {
    const qsizetype end = body.indexOf('\n');
    const QByteArray line = body.left(end < 0 ? within : end).left(within);
    QByteArray printable;
    for (const char c : line) {
        // Drops the '\r' of a CRLF and every non-ASCII byte too.
        if (c >= 0x20 && c < 0x7f)
            printable.append(c);
    }
    // Trimmed again after the cut, which may end on a blank.
    return QString::fromLatin1(printable.trimmed().left(longest).trimmed());
}

QString normalisedMac(const QString& text) {
    const QString trimmed = text.trimmed();
    // Six pairs of digits and five separators.
    if (trimmed.size() != 17)
        return {};
    QString mac;
    bool allZero = true;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (i % 3 == 2) {
            if (c != u':' && c != u'-')
                return {};
            mac += u':';
            continue;
        }
        // The range comes first: cut to a byte, U+0141 would pass as 'A'.
        if (c.unicode() > 127 || !std::isxdigit(static_cast<unsigned char>(c.unicode())))
            return {};
        if (c != u'0')
            allZero = false;
        mac += c.toUpper();
    }
    return allZero ? QString() : mac;
}

} // namespace kanalino
