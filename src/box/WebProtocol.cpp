/*
 * Sends key names and popup texts as GET requests over the session's web client, and turns the
 * answers into log lines, callbacks and status signals. A subclass supplies the request targets
 * and reads the bodies. The poller calls the subclass's askStatus(), whose round ends in seen(),
 * directly or by way of failed() or seenNoStatus(). seen() closes the round, emits the status and,
 * after a good one, lets askDetails() fetch a MAC or name still wanted.
 */
#include "box/WebProtocol.h"

#include "box/BoxKind.h"
#include "box/FailureText.h"

#include <QCoreApplication>
#include <utility>

namespace kanalino {

namespace {
const QString kPowerKey = QStringLiteral("KEY_POWER");
using AnswerOutcome = BoxWebClient::Answer::Outcome;
} // namespace

// The poller's callback reaches the pure virtual askStatus(), so it must not run before the
// subclass is constructed; start() sets the polling going.
WebProtocol::WebProtocol(BoxSession& session, const BoxKind& kind)
    : session_(session), kind_(kind), poller_([this] { return askStatus(); }),
      macWanted_(session.box.mac.isEmpty()), nameWanted_(!session.box.nameKnown()) {}

void WebProtocol::sendKey(const QString& keyName, const Sent& sent) {
    // Each failure is one line of the log view, and what `sent` is told.
    const auto reportFailure = [this, sent](const QString& line) {
        emit logged(warningLine(line));
        if (sent)
            sent(line);
    };
    const QByteArray target = keyTarget(keyName);
    BoxWebClient& web = session_.web;
    if (target.isEmpty())
        return reportFailure(
            QCoreApplication::translate("WebProtocol", "Box: a %1 box has no key %2")
                .arg(QLatin1String(kind_.name), keyName));
    // The lambda holds copies of the name and callbacks because the answer comes after sendKey()
    // has returned.
    const bool queued =
        web.get(target, [this, keyName, sent, reportFailure](const BoxWebClient::Answer& answer) {
            if (answer.outcome == AnswerOutcome::Answered) {
                // The status light follows the box into standby and out of it, the status to the
                // channel a channel key zapped to.
                if (keyName == kPowerKey || keyName == QLatin1String(kind_.mediaKeys.channelUp) ||
                    keyName == QLatin1String(kind_.mediaKeys.channelDown))
                    poller_.pollNow();
                // An HTTP answer is not yet a success, as the body may still say no. For a power
                // or channel key the poll is requested before this check, so it happens even when
                // the box refuses.
                if (!tookIt(answer.body))
                    return reportFailure(
                        QCoreApplication::translate("WebProtocol", "Box: %1 did not take %2")
                            .arg(session_.web.target(), keyName));
                // An empty line is how `sent` learns of success, so a failure must pass text.
                if (sent)
                    sent({});
                return;
            }
            reportFailure(QStringLiteral("Box: ") + answer.failure);
            // Emitted directly and not through seen(): a key command is no polling round, so the
            // poller must not be told that one ended.
            emit statusSeen(BoxWebClient::statusOf(answer), {});
        });
    // When nothing was queued the callback above does not run, so this is the one place where the
    // drop gets reported.
    if (!queued)
        reportFailure(QCoreApplication::translate(
                          "WebProtocol", "Box: %1 dropped, %2 key commands are waiting for %3")
                          .arg(keyName)
                          .arg(BoxWebClient::kMostWaiting)
                          .arg(web.target()));
}

void WebProtocol::sendPopup(const QString& text, const Sent& sent) {
    // All endings of a popup meet here: an empty line means it was taken and is not logged, but
    // `sent` is told either way.
    const auto finished = [this, sent](const QString& line) {
        if (!line.isEmpty())
            emit logged(warningLine(line));
        if (sent)
            sent(line);
    };
    const bool queued = session_.web.get(
        popupTarget(text),
        [this, finished](const BoxWebClient::Answer& answer) {
            if (answer.outcome == AnswerOutcome::LoginAsked) {
                // As a key command's 401: the box's words, and the light says it.
                finished(QStringLiteral("Box: ") + answer.failure);
                emit statusSeen(BoxWebClient::statusOf(answer), {});
            } else if (answer.outcome == AnswerOutcome::Failed) {
                // Unlike a failed key command, this leaves the status as it is.
                finished(QStringLiteral("Popup: ") + answer.failure);
            } else if (!tookIt(answer.body)) {
                finished(
                    QCoreApplication::translate("WebProtocol", "Popup: %1 did not take the message")
                        .arg(session_.web.target()));
            } else {
                finished({});
            }
        },
        BoxWebClient::kPopupLimits);
    if (!queued)
        finished(QCoreApplication::translate("WebProtocol",
                                             "Popup: dropped, %1 key commands are waiting for %2")
                     .arg(BoxWebClient::kMostWaiting)
                     .arg(session_.web.target()));
}

bool WebProtocol::askStatusStep(const QByteArray& target, const Answered& answered) {
    return session_.web.get(target, [this, answered](const BoxWebClient::Answer& answer) {
        // An unsuccessful step ends the whole round here, so later steps chained in `answered` are
        // not started.
        if (answer.outcome != AnswerOutcome::Answered)
            return failed(answer);
        answered(answer.body);
    });
}

void WebProtocol::failed(const BoxWebClient::Answer& answer) {
    seen(BoxWebClient::statusOf(answer), answer.failure);
}

void WebProtocol::seen(const BoxStatus& status, const QString& failure) {
    // Failed rounds must come through here too, or the poller would not learn that they are over.
    poller_.answered();
    emit statusSeen(status, failure);
    const bool good = !status.isRed() && status.state != BoxStatus::State::Unknown;
    if (!good)
        return;
    // The flag is not reset by stop(), so the announcement comes once in the life of this object.
    if (!answered_) {
        answered_ = true;
        emit answered();
        emit announcementDue(QStringLiteral("kanalino bereit."));
    }
    // A missing name counts only for a kind that tells one; otherwise such a kind would ask for
    // details after every good status.
    if (macWanted_ || (nameWanted_ && tellsName()))
        askDetails();
}

void WebProtocol::seenNoStatus() {
    seen({BoxStatus::State::Unknown, {}},
         QCoreApplication::translate("WebProtocol", "%1 gave an answer that is no status")
             .arg(session_.web.target()));
}

void WebProtocol::askDetails() {
    // Both wishes are cleared before the request goes out, so a status seen meanwhile does not
    // queue a second one. If only the name was missing, `mac` is false and `name` true, and
    // again() restores just the name.
    const bool mac = std::exchange(macWanted_, false);
    const bool name = std::exchange(nameWanted_, false) && tellsName();
    const auto again = [this, mac, name] {
        macWanted_ = macWanted_ || mac;
        nameWanted_ = nameWanted_ || name;
    };
    const bool queued = session_.web.get(
        detailsTarget(), [this, mac, name, again](const BoxWebClient::Answer& answer) {
            if (answer.outcome != AnswerOutcome::Answered)
                return again(); // asked again after the next answer
            const QString learnedMac = mac ? macOf(answer.body) : QString();
            // An answer without a usable MAC or name is not asked for again, since the wishes stay
            // cleared.
            if (!learnedMac.isEmpty())
                emit macLearned(learnedMac);
            const QString learnedName = name ? nameOf(answer.body) : QString();
            if (!learnedName.isEmpty())
                emit nameLearned(learnedName);
        });
    if (!queued)
        again();
}

} // namespace kanalino
