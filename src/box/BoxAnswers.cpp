/*
 * Turns raw reply bodies into typed values, or into an empty result when a body does not fit. The
 * Enigma2 readers go through jsonObject(), the Neutrino ones work on trimmed plain text, and both
 * MAC readers end in normalisedMac(). No state is kept between calls; the one link is that
 * neutrinoChannelName() expects an id in the lower case neutrinoChannelId() returns.
 */
#include "box/BoxAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <cctype>

namespace kanalino {

namespace {
// No answer these parsers read is longer; more is not looked at.
constexpr qsizetype kLongestJson = 256 * 1024;
constexpr qsizetype kLongestLine = 512;

std::optional<QJsonObject> jsonObject(const QByteArray& body) {
    // The size is checked before parsing, so an oversized body costs no parse at all.
    if (body.size() > kLongestJson)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// OpenWebif writes some truth values as the strings "true" and "false".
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
    return std::nullopt;
}

} // namespace

bool isNeutrinoOk(const QByteArray& body) {
    return body.trimmed() == "ok";
}

bool isEnigma2Ok(const QByteArray& body) {
    const auto object = jsonObject(body);
    // An absent or unreadable "result" gives an empty optional, which compares unequal to true and
    // so counts as not ok.
    return object && truthOf(object->value(QLatin1String("result"))) == true;
}

std::optional<bool> neutrinoInStandby(const QByteArray& body) {
    if (body.size() > kLongestLine)
        return std::nullopt;
    const QByteArray text = body.trimmed();
    if (text == "on")
        return true;
    if (text == "off")
        return false;
    return std::nullopt;
}

QByteArray neutrinoChannelId(const QByteArray& body) {
    if (body.size() > kLongestLine)
        return {};
    const QByteArray id = body.trimmed();
    if (id.isEmpty() || id.size() > 32)
        return {};
    // The cast matters: isxdigit() is undefined for negative values, which bytes above 127 become
    // where char is signed.
    for (const char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return id.toLower();
}

// Walks the list line by line without splitting it all. The id must be lower case, since only the
// line's side is lowered: for "A1B2 Some Name" the space is at 4, "a1b2" is compared, and "Some
// Name" is returned.
QString neutrinoChannelName(const QByteArray& body, const QByteArray& id) {
    if (id.isEmpty())
        return {};
    qsizetype from = 0;
    while (from < body.size()) {
        qsizetype end = body.indexOf('\n', from);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(from, end - from).trimmed();
        from = end + 1;
        const qsizetype space = line.indexOf(' ');
        if (space > 0 && line.left(space).toLower() == id)
            return QString::fromUtf8(line.mid(space + 1, kLongestLine).trimmed());
    }
    return {};
}

QString neutrinoMac(const QByteArray& body) {
    const QList<QByteArray> lines = body.left(64 * 1024).split('\n');
    // The first "MAC:" line decides, even when its value is unusable; later lines are not tried.
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("MAC:"))
            return normalisedMac(QString::fromLatin1(line.mid(4, 64).trimmed()));
    }
    return {};
}

std::optional<Enigma2Status> enigma2Status(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return std::nullopt;
    // Standby is required, while a missing or non-string station name just leaves the channel
    // empty.
    const auto standby = truthOf(object->value(QLatin1String("inStandby")));
    if (!standby)
        return std::nullopt;
    Enigma2Status status;
    status.inStandby = *standby;
    status.channel =
        object->value(QLatin1String("currservice_station")).toString().left(kLongestLine);
    return status;
}

QString enigma2Mac(const QByteArray& body) {
    const auto object = jsonObject(body);
    if (!object)
        return {};
    const QJsonArray ifaces = object->value(QLatin1String("ifaces")).toArray();
    for (const QJsonValue& iface : ifaces) {
        const QString mac = normalisedMac(iface.toObject().value(QLatin1String("mac")).toString());
        if (!mac.isEmpty())
            return mac;
    }
    return {};
}

QString normalisedMac(const QString& text) {
    const QString trimmed = text.trimmed();
    // Six pairs and five separators make 17 characters, so the separators sit at 2, 5, 8, 11 and
    // 14, where i % 3 is 2.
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
        // The range check comes before the narrowing cast; without it U+0141 would shrink to 0x41
        // and pass as 'A'.
        if (c.unicode() > 127 || !std::isxdigit(static_cast<unsigned char>(c.unicode())))
            return {};
        if (c != u'0')
            allZero = false;
        mac += c.toUpper();
    }
    return allZero ? QString() : mac;
}

} // namespace kanalino
