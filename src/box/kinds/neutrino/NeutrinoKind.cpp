/*
 * Describes the Neutrino box kind and turns the protocol's requests into /control/ targets. A
 * status round runs as a chain: standby first, then the channel id, then the channel list if that
 * id is new, and last the guide's programmes and volume. Each answer's callback starts the next
 * question, and a round that cannot go on reports what it has so far. The last channel's id and
 * name are kept between rounds, so the list is fetched again only after a channel change.
 */
#include "box/kinds/neutrino/NeutrinoKind.h"

#include "box/PopupText.h"
#include "box/kinds/neutrino/NeutrinoAnswers.h"

#include <QCoreApplication>

namespace kanalino {

namespace {

std::unique_ptr<BoxProtocol> openProtocol(BoxSession& session) {
    return std::make_unique<NeutrinoProtocol>(session);
}

bool saysNeutrino(const QByteArray& body) {
    return !neutrinoInfo(body).isEmpty();
}

const BoxKind kNeutrino{
    .name = "neutrino",
    .shownName = QT_TRANSLATE_NOOP("BoxKinds", "Neutrino"),
    .rank = 1,
    .probe =
        {
            .question = "/control/info",
            .says = &saysNeutrino,
            .everyAddress = true,
            .detailsQuestion = "/control/info?hwinfo",
            .modelOf = &neutrinoModel,
        },
    // rcem knows the channel keys by the names of the page keys; the firmware turns them into
    // its channel keys. Timeshift and the movie player take the media keys.
    .mediaKeys =
        {
            .channelUp = "KEY_PAGEUP",
            .channelDown = "KEY_PAGEDOWN",
            .play = "KEY_PLAY",
            .pause = "KEY_PAUSE",
            .playPause = "KEY_PLAYPAUSE",
            .stop = "KEY_STOP",
        },
    .open = &openProtocol,
};

// Key names go into the request as they are: letters, digits and '_' only.
bool isKeyName(const QString& keyName) {
    if (keyName.isEmpty() || keyName.size() > 32)
        return false;
    // Compared by code unit, so a letter outside ASCII such as 'Ä' is refused. What passes needs
    // no percent-encoding and loses nothing in toLatin1().
    for (const QChar c : keyName) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
              u == '_'))
            return false;
    }
    return true;
}

} // namespace

const BoxKind& neutrinoKind() {
    return kNeutrino;
}

QByteArray NeutrinoProtocol::keyTarget(const QString& keyName) const {
    // A refused name gives an empty target, never a partly built one.
    if (!isKeyName(keyName))
        return {};
    return QByteArrayLiteral("/control/rcem?") + keyName.toLatin1();
}

QByteArray NeutrinoProtocol::popupTarget(const QString& text) const {
    return QByteArrayLiteral("/control/message?popup=") + encodePopupTextUtf8(text);
}

bool NeutrinoProtocol::tookIt(const QByteArray& body) const {
    return isNeutrinoOk(body);
}

QString NeutrinoProtocol::macOf(const QByteArray& body) const {
    return neutrinoMac(body);
}

bool NeutrinoProtocol::askStatus() {
    return askStatusStep("/control/standby", [this](const QByteArray& body) {
        const auto standby = neutrinoInStandby(body);
        if (!standby)
            return seenNoStatus();
        if (*standby)
            return seen({BoxStatus::State::Standby, {}});
        // Only a running box is asked for its channel; in standby the round has already ended
        // above.
        askChannel({BoxStatus::State::Running, {}});
    });
}

void NeutrinoProtocol::askChannel(const BoxStatus& status) {
    // The status is captured by value because askStatus() passes a temporary, which is gone once
    // this call returns.
    const bool queued = askStatusStep("/control/zapto", [this, status](const QByteArray& body) {
        const QByteArray id = neutrinoChannelId(body);
        // Same id as last time: the kept name still fits and the list is skipped. An empty id goes
        // on without a name, and the kept pair stays for later rounds.
        if (id.isEmpty() || id == channelId_) {
            BoxStatus known = status;
            known.channel = id.isEmpty() ? QString() : channelName_;
            known.channelId = QString::fromLatin1(id);
            return askGuide(known);
        }
        const bool listed =
            askStatusStep("/control/channellist", [this, status, id](const QByteArray& list) {
                // Id and name are replaced together, only once the list has come, so the name
                // always belongs to the id beside it.
                channelId_ = id;
                channelName_ = neutrinoChannelName(list, id);
                BoxStatus named = status;
                named.channel = channelName_;
                named.channelId = QString::fromLatin1(id);
                askGuide(named);
            });
        // The list could not be asked for: the running state is reported without a channel, and
        // since channelId_ is unchanged, the next round tries the list again.
        if (!listed)
            seen(status);
    });
    // Keys fill the queue: the state is known, the name waits for the next round.
    if (!queued)
        seen(status);
}

void NeutrinoProtocol::askGuide(const BoxStatus& status) {
    guide_.askProgrammesAndVolume(
        status.channelId, [this](const BoxStatus& known) { seen(known); }, status);
}

void NeutrinoProtocol::zap(const Channel& channel, ZapDone done) {
    // On success the new status round is requested before the caller hears of the result.
    guide_.zap(channel, [this, done](const QString& failure) {
        // The status follows the box to its new channel.
        if (failure.isEmpty())
            contactAgain();
        done(failure);
    });
}

QString NeutrinoProtocol::streamAddress(const BoxStatus& status, QString* why) const {
    const QString address = guide_.streamAddress(status.channelId);
    if (address.isEmpty() && why)
        *why = QCoreApplication::translate("NeutrinoKind", "the channel shown is not known yet");
    return address;
}

} // namespace kanalino
