/*
 * Asks the box for its guide, picture and volume over the session's web client and hands the
 * results to callbacks. Lists, zapping and the picture go through askGuide, which puts a failed or
 * unreadable answer into words; the status uses the client directly and leaves out what did not
 * come. A status runs in a fixed order, programmes, level, mute, each step starting the next from
 * its callback and carrying its own copy of the BoxStatus. Ids are checked with isControlId before
 * they enter a target.
 */
#include "box/ControlGuide.h"

#include "box/ControlApi.h"
#include "box/GuideRequest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUrl>

#include <algorithm>

namespace kanalino {

namespace {

// Stands in when the session's own stream port is 0.
constexpr quint16 kStreamPort = 31339;
const QString kChannelList =
    QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "a channel list"));

qint64 nowSecs() {
    return QDateTime::currentSecsSinceEpoch();
}

bool isOk(const QByteArray& body) {
    return body.trimmed() == "ok";
}

} // namespace

int minutesLeft(const Programme& programme, qint64 now) {
    // Adding 59 rounds up: 60 seconds left give 1 minute, 61 give 2. The cap of 2880 minutes comes
    // before the cast, so a far-off end still fits an int.
    const qint64 left = programme.end() - now;
    return left <= 0 ? 0 : int(std::min<qint64>((left + 59) / 60, 24 * 60 * 2));
}

void ControlGuide::askBouquets(const BoxProtocol::BouquetsDone& done) {
    askGuide<QList<Bouquet>>(
        session_.web, bouquetsTarget(), BoxWebClient::kListLimits, kChannelList,
        [](const QByteArray& body) -> std::optional<QList<Bouquet>> {
            QList<Bouquet> bouquets = controlBouquets(body);
            // An empty body is a valid empty list; text in which no line reads as a bouquet is a
            // failure.
            if (bouquets.isEmpty() && !body.trimmed().isEmpty())
                return std::nullopt;
            return bouquets;
        },
        done);
}

void ControlGuide::askChannels(const Bouquet& bouquet, const BoxProtocol::ChannelsDone& done) {
    if (!isControlId(bouquet.id))
        return done(Outcome<QList<Channel>>::failed(
            QStringLiteral("\"%1\" is no bouquet of the box").arg(bouquet.name)));
    // The second callback holds the client by reference and not this object, so it needs only the
    // client to be there when the list arrives.
    BoxWebClient& web = session_.web;
    askGuide<QList<Channel>>(
        web, channelsTarget(bouquet), BoxWebClient::kListLimits, kChannelList,
        [](const QByteArray& body) -> std::optional<QList<Channel>> {
            QList<Channel> channels = controlChannels(body);
            if (channels.isEmpty() && !body.trimmed().isEmpty())
                return std::nullopt;
            return channels;
        },
        // What is on now: one request for every channel.
        [&web, done](const Outcome<QList<Channel>>& listed) {
            withProgrammesOnNow(web, listed, nowListTarget(), &controlNowList, done);
        });
}

void ControlGuide::zap(const Channel& channel, const BoxProtocol::ZapDone& done) {
    if (!isControlId(channel.id))
        return done(QStringLiteral("\"%1\" is no channel of the box").arg(channel.name));
    askGuide<bool>(
        session_.web, zapTarget(channel.id), {},
        QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "zapping")),
        [](const QByteArray& body) -> std::optional<bool> {
            // A 2xx status is not enough, the body has to say ok. The optional is filled only
            // then, so the callback below asks whether a value is there, not what it is; `done`
            // gets an empty text for success.
            return isOk(body) ? std::optional<bool>(true) : std::nullopt;
        },
        [done](const Outcome<bool>& zapped) { done(zapped.value ? QString() : zapped.failure); });
}

void ControlGuide::setVolume(int percent) {
    // The answer is dropped, so a failure is not reported here; the level the box holds is read
    // back by askVolume.
    session_.web.get(setVolumeTarget(percent), [](const BoxWebClient::Answer&) {});
}

void ControlGuide::setMuted(bool muted) {
    session_.web.get(setMutedTarget(muted), [](const BoxWebClient::Answer&) {});
}

void ControlGuide::askPicture(const BoxProtocol::PictureDone& done) {
    BoxWebClient& web = session_.web;
    const QString picture =
        QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "a picture of the television"));
    askGuide<bool>(
        web, screenshotTarget(), BoxWebClient::kPopupLimits, picture,
        [](const QByteArray& body) -> std::optional<bool> {
            return isOk(body) ? std::optional<bool>(true) : std::nullopt;
        },
        [&web, done, picture](const Outcome<bool>& taken) {
            // The file is requested from inside this callback because it has to follow the box's
            // ok; sent together with the first request, it could bring an older picture or none.
            if (!taken.value)
                return done(Outcome<QByteArray>::failed(taken.failure));
            askGuide<QByteArray>(
                web, screenshotFileTarget(), BoxWebClient::kPictureLimits, picture,
                [](const QByteArray& body) -> std::optional<QByteArray> {
                    // An empty file is reported as an answer that does not read as a picture.
                    return body.isEmpty() ? std::nullopt : std::optional<QByteArray>(body);
                },
                done);
        });
}

QString ControlGuide::streamAddress(const QString& channelId) const {
    if (!isControlId(channelId))
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(session_.box.host());
    url.setPort(session_.ports.stream != 0 ? session_.ports.stream : kStreamPort);
    url.setPath(QStringLiteral("/id=") + channelId);
    return url.toString(QUrl::FullyEncoded);
}

void ControlGuide::askProgrammesAndVolume(const QString& channelId,
                                          const std::function<void(BoxStatus)>& status,
                                          const BoxStatus& seen) {
    // Without a usable id the programmes are skipped, but the volume is still asked for.
    if (!isControlId(channelId))
        return askVolume(seen, status);
    // `seen = seen` makes a copy that can be changed; a plain capture of the const reference would
    // stay const even in a mutable lambda.
    const bool queued = session_.web.get(
        programmesTarget(channelId),
        [this, status, seen = seen](const BoxWebClient::Answer& answer) mutable {
            if (answer.outcome == BoxWebClient::Answer::Outcome::Answered) {
                const qint64 now = nowSecs();
                const auto [on, next] = controlNowAndNext(answer.body, now);
                // Each programme is checked by itself, so a bad `on` does not cost the viewer a
                // good `next`. An empty one fails too, having no title, and leaves `seen` as it
                // was.
                if (on.plausible(now)) {
                    seen.now = on;
                    seen.minutesLeft = minutesLeft(on, now);
                }
                if (next.plausible(now))
                    seen.next = next;
            }
            askVolume(seen, status);
        },
        BoxWebClient::kListLimits);
    // The callback does not run for a request that was not queued, so `status` is called here to
    // keep it to one call.
    if (!queued)
        status(seen);
}

void ControlGuide::askVolume(const BoxStatus& seen, const std::function<void(BoxStatus)>& status) {
    BoxWebClient& web = session_.web;
    const bool queued = web.get(
        volumeTarget(), [&web, status, seen = seen](const BoxWebClient::Answer& level) mutable {
            const auto percent = level.outcome == BoxWebClient::Answer::Outcome::Answered
                                     ? controlVolume(level.body)
                                     : std::nullopt;
            // Without a level there is nothing for a mute state to belong to, so the chain ends
            // here.
            if (!percent)
                return status(std::move(seen));
            const bool asked = web.get(
                mutedTarget(), [status, seen, percent](const BoxWebClient::Answer& mute) mutable {
                    const auto muted = mute.outcome == BoxWebClient::Answer::Outcome::Answered
                                           ? controlMuted(mute.body)
                                           : std::nullopt;
                    // A level without a readable mute answer counts as not muted.
                    seen.volume = {*percent, muted.value_or(false)};
                    status(std::move(seen));
                });
            if (!asked)
                status(std::move(seen));
        });
    if (!queued)
        status(seen);
}

} // namespace kanalino
