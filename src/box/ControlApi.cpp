/*
 * Builds the targets of the box's /control/ requests and turns the answers into bouquets,
 * channels, programmes and volume. The list readers share one path: forEachLine hands over a
 * trimmed line, word takes its leading fields in order, number and idOf check them, and guideText
 * takes what remains as the name or title. A line with a checked field that does not read is
 * dropped and the others are kept. Nothing is remembered between calls.
 */
#include "box/ControlApi.h"

#include "box/PopupText.h"

namespace kanalino {

namespace {

// Each line of the answer, trimmed, up to the most any list keeps.
template <typename Each> void forEachLine(const QByteArray& body, Each each) {
    qsizetype from = 0;
    qsizetype lines = 0;
    while (from < body.size() && lines < kMostChannels) {
        qsizetype end = body.indexOf('\n', from);
        if (end < 0)
            end = body.size();
        const QByteArray line = body.mid(from, end - from).trimmed();
        // Moving past the LF before the empty check keeps a blank line from stalling the loop;
        // blank lines do not count towards the limit either.
        from = end + 1;
        if (line.isEmpty())
            continue;
        ++lines;
        each(line);
    }
}

// The next word of `line` from `at` (moved past it and the blanks after it); empty at its end.
QByteArray word(const QByteArray& line, qsizetype& at) {
    // For "12 Das Erste" with `at` 0 this returns "12" and leaves `at` at 3, so line.mid(at) is
    // then the whole name with its blanks.
    const qsizetype start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
        ++at;
    const QByteArray text = line.mid(start, at - start);
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return text;
}

std::optional<qint64> number(const QByteArray& text) {
    // Eighteen digits fit a qint64, and so does the sum of two such numbers, which keeps begin +
    // seconds in Programme::end() from overflowing.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

QString guideText(const QByteArray& text) {
    // The bytes are cut first so that a huge name is not decoded whole. 200 UTF-16 units take at
    // most 600 bytes of UTF-8, so the first 800 hold all that is kept.
    return QString::fromUtf8(text.left(4 * kLongestGuideText)).left(kLongestGuideText).trimmed();
}

QString idOf(const QByteArray& text) {
    // Lower case in both lists lets an id from controlNowList match the same channel from
    // controlChannels, whatever case the box wrote.
    const QString id = QString::fromLatin1(text).toLower();
    return isControlId(id) ? id : QString();
}

} // namespace

bool isControlId(const QString& id) {
    if (id.isEmpty() || id.size() > 32)
        return false;
    for (const QChar c : id) {
        // Ids go into the targets unescaped, so only ASCII digits and letters a to f pass; a '&'
        // or a blank would change the request.
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

QByteArray bouquetsTarget() {
    return QByteArrayLiteral("/control/getbouquets");
}

QByteArray channelsTarget(const Bouquet& bouquet) {
    return QByteArrayLiteral("/control/getbouquet?bouquet=") + bouquet.id.toLatin1() +
           QByteArrayLiteral("&mode=TV");
}

QByteArray nowListTarget() {
    return QByteArrayLiteral("/control/epg?ext");
}

QByteArray zapTarget(const QString& channelId) {
    return QByteArrayLiteral("/control/zapto?") + channelId.toLatin1();
}

QByteArray programmesTarget(const QString& channelId) {
    return QByteArrayLiteral("/control/epg?") + channelId.toLatin1();
}

QByteArray volumeTarget() {
    return QByteArrayLiteral("/control/volume");
}

QByteArray mutedTarget() {
    return QByteArrayLiteral("/control/volume?status");
}

QByteArray setVolumeTarget(int percent) {
    return QByteArrayLiteral("/control/volume?") + QByteArray::number(qBound(0, percent, 100));
}

QByteArray setMutedTarget(bool muted) {
    return muted ? QByteArrayLiteral("/control/volume?mute")
                 : QByteArrayLiteral("/control/volume?unmute");
}

QByteArray screenshotTarget() {
    // The name here and the path in screenshotFileTarget belong together; change both or neither.
    return QByteArrayLiteral("/control/screenshot?name=kanalino&osd=1&video=1");
}

QByteArray screenshotFileTarget() {
    return QByteArrayLiteral("/tmp/kanalino.png");
}

QList<Bouquet> controlBouquets(const QByteArray& body) {
    QList<Bouquet> bouquets;
    forEachLine(body, [&](const QByteArray& line) {
        qsizetype at = 0;
        const auto n = number(word(line, at));
        const QString name = guideText(line.mid(at));
        if (n && *n > 0 && !name.isEmpty())
            bouquets.append({QString::number(*n), name});
    });
    return bouquets;
}

QList<Channel> controlChannels(const QByteArray& body) {
    QList<Channel> channels;
    forEachLine(body, [&](const QByteArray& line) {
        qsizetype at = 0;
        const auto n = number(word(line, at));
        const QString id = idOf(word(line, at));
        const QString name = guideText(line.mid(at));
        // The bound keeps the cast to int exact. 0 passes, as the number of a channel without one.
        if (n && *n <= 1000000 && !id.isEmpty() && !name.isEmpty())
            channels.append({int(*n), id, name, {}});
    });
    return channels;
}

QHash<QString, Programme> controlNowList(const QByteArray& body) {
    QHash<QString, Programme> now;
    forEachLine(body, [&](const QByteArray& line) {
        qsizetype at = 0;
        const QString id = idOf(word(line, at));
        const auto begin = number(word(line, at));
        const auto seconds = number(word(line, at));
        word(line, at); // the event's id
        const QString title = guideText(line.mid(at));
        // A later line with the same id replaces the earlier one.
        if (!id.isEmpty() && begin && seconds && !title.isEmpty())
            now.insert(id, {title, *begin, *seconds});
    });
    return now;
}

std::pair<Programme, Programme> controlNowAndNext(const QByteArray& body, qint64 now) {
    Programme on;
    Programme next;
    forEachLine(body, [&](const QByteArray& line) {
        qsizetype at = 0;
        word(line, at); // the event's id
        const auto begin = number(word(line, at));
        const auto seconds = number(word(line, at));
        const QString title = guideText(line.mid(at));
        if (!begin || !seconds || title.isEmpty())
            return;
        const Programme programme{title, *begin, *seconds};
        // Lines may come in any order. With now = 1000, programmes at 400 for 800 seconds, 1900
        // for 600 and 1200 for 700 give the first as `on` (400 <= 1000 < 1200); `next` is 1900 at
        // first, then 1200, as the earlier begin wins.
        if (programme.begin <= now && now < programme.end())
            on = programme;
        else if (programme.begin >= now && (next.title.isEmpty() || programme.begin < next.begin))
            next = programme;
    });
    return {on, next};
}

std::optional<int> controlVolume(const QByteArray& body) {
    // The whole body has to be the number: "75\r\n" gives 75, while "75 %" and "101" give nothing.
    const auto level = number(body.trimmed());
    if (!level || *level > 100)
        return std::nullopt;
    return int(*level);
}

std::optional<bool> controlMuted(const QByteArray& body) {
    const QByteArray text = body.trimmed();
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

} // namespace kanalino
