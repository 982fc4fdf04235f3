/*
 * Describes how an Enigma2 box is recognised and opened, and supplies the OpenWebif requests for
 * keys, popups, status, guide, zapping, volume and pictures. A status round asks statusinfo and,
 * unless the box is in standby, getcurrent, and then ends in a single seen(). Guide requests go
 * through askGuide() with a reader, mostly from Enigma2Answers, and end in the caller's callback.
 * volume_ carries the last status's mute state to setMuted(), which needs it because its request
 * is a toggle.
 */
#include "box/kinds/enigma2/Enigma2Kind.h"

#include "box/ControlGuide.h"
#include "box/GuideRequest.h"
#include "box/PopupText.h"
#include "box/kinds/enigma2/Enigma2Answers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUrl>

namespace kanalino {

namespace {

std::unique_ptr<BoxProtocol> openProtocol(BoxSession& session) {
    return std::make_unique<Enigma2Protocol>(session);
}

// Uses the same reader as the polling, so a box recognised by this answer also gives one that
// askStatus() can read.
bool saysEnigma2(const QByteArray& body) {
    return enigma2Status(body).has_value();
}

// The box's streaming service says it is one; a web server announced is asked.
constexpr const char* kAnnouncedBy[] = {"_e2stream._tcp"};
constexpr const char* kAskedWhenAnnounced[] = {"_http._tcp"};

// The key names under mediaKeys must also stand in kKeyCodes, or keyTarget() finds no code for
// them. WebProtocol::sendKey() compares with the two channel keys to decide whether to poll at
// once.
const BoxKind kEnigma2{
    .name = "enigma2",
    .shownName = QT_TRANSLATE_NOOP("BoxKinds", "Enigma2"),
    .rank = 2,
    .probe =
        {
            .question = "/api/statusinfo",
            .says = &saysEnigma2,
            .detailsQuestion = "/api/deviceinfo",
            .modelOf = &enigma2Name,
            .announcedBy = kAnnouncedBy,
            .askedWhenAnnounced = kAskedWhenAnnounced,
        },
    // Timeshift and the media player take the media keys; the channel keys zap, or open the
    // channel list where the image is set so.
    .mediaKeys =
        {
            .channelUp = "KEY_CHANNELUP",
            .channelDown = "KEY_CHANNELDOWN",
            .play = "KEY_PLAY",
            .pause = "KEY_PAUSE",
            .playPause = "KEY_PLAYPAUSE",
            .stop = "KEY_STOP",
        },
    .open = &openProtocol,
};

// Plain pointers and ints let the table below be a compile-time constant.
struct KeyCode {
    const char* name;
    int code;
};

// The keys' names and the Linux input codes of the same keys: the painted keys', then the
// media keys'.
constexpr KeyCode kKeyCodes[] = {
    {"KEY_1", 2},
    {"KEY_2", 3},
    {"KEY_3", 4},
    {"KEY_4", 5},
    {"KEY_5", 6},
    {"KEY_6", 7},
    {"KEY_7", 8},
    {"KEY_8", 9},
    {"KEY_9", 10},
    {"KEY_0", 11},
    {"KEY_UP", 103},
    {"KEY_DOWN", 108},
    {"KEY_LEFT", 105},
    {"KEY_RIGHT", 106},
    {"KEY_OK", 352},
    {"KEY_RED", 398},
    {"KEY_GREEN", 399},
    {"KEY_YELLOW", 400},
    {"KEY_BLUE", 401},
    {"KEY_VOLUMEUP", 115},
    {"KEY_VOLUMEDOWN", 114},
    {"KEY_MUTE", 113},
    {"KEY_POWER", 116},
    {"KEY_SETUP", 139},
    {"KEY_HELP", 138},
    {"KEY_HOME", 174},
    {"KEY_CHANNELUP", 402},
    {"KEY_CHANNELDOWN", 403},
    {"KEY_PLAY", 207},
    {"KEY_PAUSE", 119},
    {"KEY_PLAYPAUSE", 164},
    {"KEY_STOP", 128},
};

} // namespace

// The reference stays valid for the whole run of the program, which matters because each
// WebProtocol keeps it.
const BoxKind& enigma2Kind() {
    return kEnigma2;
}

// Searches the table for an exact, case-sensitive match. No row has the code 0, so 0 is free to
// mean that there is none.
int enigma2KeyCode(const QString& keyName) {
    for (const KeyCode& key : kKeyCodes)
        if (keyName == QLatin1String(key.name))
            return key.code;
    return 0;
}

QByteArray Enigma2Protocol::keyTarget(const QString& keyName) const {
    const int code = enigma2KeyCode(keyName);
    // The empty target makes sendKey() report the missing key without sending anything. "KEY_OK"
    // has code 352 and gives "/api/remotecontrol?command=352".
    if (code == 0)
        return {};
    return QByteArrayLiteral("/api/remotecontrol?command=") + QByteArray::number(code);
}

QByteArray Enigma2Protocol::popupTarget(const QString& text) const {
    // The text must be encoded, as a bare "&" in it would end the parameter and start another.
    return QByteArrayLiteral("/api/message?text=") + encodePopupTextUtf8(text) +
           QByteArrayLiteral("&type=1&timeout=10");
}

bool Enigma2Protocol::tookIt(const QByteArray& body) const {
    return isEnigma2Ok(body);
}

QString Enigma2Protocol::macOf(const QByteArray& body) const {
    return enigma2Mac(body);
}

QString Enigma2Protocol::nameOf(const QByteArray& body) const {
    return enigma2Name(body);
}

bool Enigma2Protocol::askStatus() {
    return askStatusStep("/api/statusinfo", [this](const QByteArray& body) {
        const auto status = enigma2Status(body);
        if (!status)
            return seenNoStatus();
        // Stored before the standby check, so setMuted() knows the mute state from a standby
        // answer as well.
        volume_ = status->volume;
        // Standby ends the round here, without asking for a programme.
        if (status->inStandby)
            return seen({BoxStatus::State::Standby, {}});
        BoxStatus running{BoxStatus::State::Running, status->channel};
        running.channelId = status->serviceRef;
        running.volume = status->volume;
        // The running status is not emitted yet; askCurrent() takes over the duty of ending the
        // round.
        askCurrent(running);
    });
}

void Enigma2Protocol::askCurrent(BoxStatus status) {
    // The status travels in the lambda as its own copy, and `mutable` lets the answer fill it in.
    // A failure of this second request does not turn the status red: it is then seen without a
    // programme.
    const bool queued = session().web.get(
        "/api/getcurrent", [this, status](const BoxWebClient::Answer& answer) mutable {
            const auto current = answer.outcome == BoxWebClient::Answer::Outcome::Answered
                                     ? enigma2Current(answer.body)
                                     : std::nullopt;
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            // The box may have changed channel between the two requests. An answer naming another
            // service is ignored, so its programme is not shown under the old channel; one without
            // a reference is accepted.
            if (current &&
                (current->serviceRef.isEmpty() || current->serviceRef == status.channelId)) {
                status.bouquet = current->bouquet;
                if (current->now.plausible(now)) {
                    status.now = current->now;
                    // Seconds are rounded up: 60 give 1 minute, 61 give (61 + 59) / 60 = 2. The
                    // cap is two days, 2880 minutes. Without a positive count from the box, the
                    // minutes come from the programme's times and the local clock.
                    status.minutesLeft =
                        current->secondsLeft > 0
                            ? int(qMin<qint64>((current->secondsLeft + 59) / 60, 2 * 24 * 60))
                            : minutesLeft(current->now, now);
                }
                // Checked separately, so a usable next programme is shown even when the current
                // one is not.
                if (current->next.plausible(now))
                    status.next = current->next;
            }
            // Stands outside the conditions so that the round ends whatever the answer was.
            seen(status);
        });
    // Keys fill the queue: what is on waits for the next round.
    if (!queued)
        seen(status);
}

namespace {

const QString kChannelList =
    QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "a channel list"));

QByteArray referenced(const char* target, const char* name, const QString& ref) {
    // Encoding keeps characters of the reference from being taken for part of the query's syntax.
    return QByteArray(target) + '?' + name + '=' + percentEncoded(ref);
}

} // namespace

void Enigma2Protocol::askBouquets(BouquetsDone done) {
    askGuide<QList<Bouquet>>(session().web, "/api/getservices", BoxWebClient::kListLimits,
                             kChannelList, &enigma2Bouquets, done);
}

void Enigma2Protocol::askChannels(const Bouquet& bouquet, ChannelsDone done) {
    BoxWebClient& web = session().web;
    // Number and id are copied because `bouquet` is only a reference, and the answers arrive after
    // this call has returned.
    const int first = bouquet.firstNumber;
    const QString ref = bouquet.id;
    askGuide<QList<Channel>>(
        web, referenced("/api/getservices", "sRef", ref), BoxWebClient::kListLimits, kChannelList,
        [first](const QByteArray& body) { return enigma2Channels(body, first); },
        // What is on now on each: one request for the whole bouquet.
        [&web, ref, done](const Outcome<QList<Channel>>& listed) {
            // The second request starts from the first one's callback, so the client captured by
            // reference must live until both are done.
            withProgrammesOnNow(web, listed, referenced("/api/epgnow", "bRef", ref),
                                &enigma2NowList, done);
        });
}

void Enigma2Protocol::zap(const Channel& channel, ZapDone done) {
    askGuide<QString>(session().web, referenced("/api/zap", "sRef", channel.id), {},
                      QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "zapping")),
                      &enigma2ZapRefusal, [this, done](const Outcome<QString>& refused) {
                          // Three endings are told apart: no value means the request failed, an
                          // empty value that the box zapped, and any other value is the box's
                          // refusal. `done` gets an empty string only for the success.
                          if (!refused.value)
                              return done(refused.failure);
                          // The status follows the box to its new channel.
                          if (refused.value->isEmpty())
                              contactAgain();
                          done(*refused.value);
                      });
}

void Enigma2Protocol::setVolume(int percent) {
    // Values are clamped first, so 130 is sent as "set100". The answer is not read, and volume_
    // keeps its old value until the next status.
    session().web.get("/api/vol?set=set" + QByteArray::number(qBound(0, percent, 100)),
                      [](const BoxWebClient::Answer&) {});
}

void Enigma2Protocol::setMuted(bool muted) {
    // OpenWebif's mute switches it over.
    if (volume_.known() && volume_.muted == muted)
        return;
    // Noted without waiting for the answer, so that with a known volume a repeated call before the
    // next status does not switch the sound back.
    volume_.muted = muted;
    session().web.get("/api/vol?set=mute", [](const BoxWebClient::Answer&) {});
}

QString Enigma2Protocol::streamAddress(const BoxStatus& status, QString* why) const {
    // `why` may be null, so it is written only when the caller wants the reason.
    if (status.channelId.isEmpty()) {
        if (why)
            *why = QCoreApplication::translate("Enigma2Kind", "the channel shown is not known yet");
        return {};
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(session().box.host());
    // enigma2's stream server, beside OpenWebif.
    constexpr quint16 kStreamPort = 8001;
    // A stream port given in the session goes first; 0 stands for none and selects 8001.
    url.setPort(session().ports.stream != 0 ? session().ports.stream : kStreamPort);
    // The service reference is itself the path, so "1:0:19" is asked for as "/1:0:19" on the
    // stream port.
    url.setPath(u'/' + status.channelId);
    return url.toString(QUrl::FullyEncoded);
}

// The image bytes are passed on without being decoded here; only an empty body is turned into
// nullopt, as the other readers do for an unusable answer.
void Enigma2Protocol::askPicture(PictureDone done) {
    askGuide<QByteArray>(
        session().web, "/grab?format=jpg&r=640&mode=all", BoxWebClient::kPictureLimits,
        QString::fromLatin1(QT_TRANSLATE_NOOP("GuideRequest", "a picture of the television")),
        [](const QByteArray& body) {
            // A box without its grabber answers 200 with nothing.
            return body.isEmpty() ? std::nullopt : std::optional<QByteArray>(body);
        },
        done);
}

} // namespace kanalino
