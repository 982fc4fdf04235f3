/*
 * Words the failures of guide requests and adds what is on now to a channel list already fetched.
 * Once there are channels, a failure of the second request costs only the programmes, never the
 * list.
 */
#include "box/GuideRequest.h"

#include <QCoreApplication>

namespace kanalino {

namespace {
constexpr int kNotFound = 404;

// What was asked for, marked in the kinds' tables by QT_TRANSLATE_NOOP("GuideRequest", ...).
QString guideWords(const QString& what) {
    return QCoreApplication::translate("GuideRequest", what.toUtf8().constData());
}
} // namespace

QString guideFailure(const BoxWebClient::Answer& failed, const QString& what) {
    // 404 is told apart first, as a page the box lacks; other failures keep the client's own
    // words.
    if (failed.status == kNotFound)
        return QCoreApplication::translate("GuideRequest", "the box does not offer %1")
            .arg(guideWords(what));
    return failed.failure;
}

QString unreadableFailure(const BoxWebClient& web, const QString& what) {
    return QCoreApplication::translate("GuideRequest", "%1 gave an answer that does not read as %2")
        .arg(web.target(), guideWords(what));
}

void withProgrammesOnNow(BoxWebClient& web, const Outcome<QList<Channel>>& listed,
                         const QByteArray& nowTarget, NowList readNow,
                         const std::function<void(const Outcome<QList<Channel>>&)>& done) {
    if (!listed.value || listed.value->isEmpty())
        return done(listed);
    // A copy, since `listed` is only a reference and the answer may come after it is gone.
    const QList<Channel> channels = *listed.value;
    const bool queued = web.get(
        nowTarget,
        [channels, readNow, done](const BoxWebClient::Answer& answer) {
            QList<Channel> shown = channels;
            if (answer.outcome == BoxWebClient::Answer::Outcome::Answered) {
                const QHash<QString, Programme> now = readNow(answer.body);
                // A channel missing from the answer gets an empty Programme.
                for (Channel& channel : shown)
                    channel.now = now.value(channel.id);
            }
            done({shown, {}});
        },
        BoxWebClient::kListLimits);
    if (!queued)
        done(listed);
}

} // namespace kanalino
