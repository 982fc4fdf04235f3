/*
 * Reads the plain-text answers of a Neutrino box, which are single words, ids or lines and not
 * JSON. The functions keep no state and answer false, nullopt or an empty value for a body they
 * cannot use. neutrinoChannelId() gives the lower-case id that neutrinoChannelName() looks up in a
 * channel list.
 */
#include "box/kinds/neutrino/NeutrinoAnswers.h"

#include "box/AnswerReading.h"

#include <QList>

#include <cctype>

namespace kanalino {

namespace {
// No answer these readers read is longer; more is not looked at.
constexpr qsizetype kLongestLine = 512;
// The first line of /control/info: within the first 4 KB, at most 64 characters of it.
constexpr qsizetype kInfoWithin = 4096;
constexpr qsizetype kLongestWords = 64;
} // namespace

bool isNeutrinoOk(const QByteArray& body) {
    // Whitespace around the word is ignored, but case counts: "ok\n" passes and "OK" does not.
    return body.trimmed() == "ok";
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
    // The cast is needed because std::isxdigit() is undefined for negative values, which a plain
    // char can hold.
    for (const char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return id.toLower();
}

QString neutrinoChannelName(const QByteArray& body, const QByteArray& id) {
    if (id.isEmpty())
        return {};
    qsizetype from = 0;
    while (from < body.size()) {
        qsizetype end = body.indexOf('\n', from);
        // The last line may lack a line end; `end` then becomes the body's size, and the step past
        // it ends the loop.
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(from, end - from).trimmed();
        from = end + 1;
        const qsizetype space = line.indexOf(' ');
        // `id` must already be lower case, as only the line's side is converted. With id "a1b2",
        // the line "A1B2 News One" gives "News One", because only the first space separates.
        if (space > 0 && line.left(space).toLower() == id)
            return QString::fromUtf8(line.mid(space + 1, kLongestLine).trimmed());
    }
    return {};
}

QString neutrinoMac(const QByteArray& body) {
    const QList<QByteArray> lines = body.left(64 * 1024).split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        // The first line with this prefix decides: if its address cannot be used, later lines are
        // not tried.
        if (line.startsWith("MAC:"))
            return normalisedMac(QString::fromLatin1(line.mid(4, 64).trimmed()));
    }
    return {};
}

QString neutrinoInfo(const QByteArray& body) {
    const QString line = printableFirstLine(body, kInfoWithin, kLongestWords);
    // The word may stand anywhere in the line and in any case; without it the result is empty,
    // whereas neutrinoModel() takes the line as it is.
    return line.contains(QLatin1String("neutrino"), Qt::CaseInsensitive) ? line : QString();
}

QString neutrinoModel(const QByteArray& body) {
    return printableFirstLine(body, kInfoWithin, kLongestWords);
}

} // namespace kanalino
