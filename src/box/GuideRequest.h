#pragma once

#include "box/BoxWebClient.h"
#include "box/Guide.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace kanalino {

// What a failed request of the guide means: a box that answers 404 does not offer `what`.
QString guideFailure(const BoxWebClient::Answer& failed, const QString& what);
// An answer that came but does not read as `what`.
QString unreadableFailure(const BoxWebClient& web, const QString& what);

// A request of the guide on the link's web client: `read` turns the body of a 2xx answer into
// its value, nothing when it does not read as `what`; `done` gets the value or why not. False,
// and `done` told so at once, when the queue is full.
template <typename T>
bool askGuide(BoxWebClient& web, const QByteArray& target, BoxWebClient::Limits limits,
              const QString& what, std::function<std::optional<T>(const QByteArray&)> read,
              std::function<void(const Outcome<T>&)> done) {
    const bool queued = web.get(
        target,
        [&web, what, read = std::move(read), done](const BoxWebClient::Answer& answer) {
            if (answer.outcome != BoxWebClient::Answer::Outcome::Answered)
                return done(Outcome<T>::failed(guideFailure(answer, what)));
            std::optional<T> value = read(answer.body);
            if (!value)
                return done(Outcome<T>::failed(unreadableFailure(web, what)));
            done({std::move(value), {}});
        },
        limits);
    if (!queued)
        done(Outcome<T>::failed(QStringLiteral("%1 keys are waiting for %2; try again")
                                    .arg(BoxWebClient::kMostWaiting)
                                    .arg(web.target())));
    return queued;
}

// A bouquet's channels once listed, with what is on now on each where one more request tells it
// (`nowTarget`, its answer read by `readNow` into programmes by channel id); without its
// answer, the channels alone. An empty or failed list goes to `done` as it is.
using NowList = QHash<QString, Programme> (*)(const QByteArray& body);
void withProgrammesOnNow(BoxWebClient& web, const Outcome<QList<Channel>>& listed,
                         const QByteArray& nowTarget, NowList readNow,
                         const std::function<void(const Outcome<QList<Channel>>&)>& done);

} // namespace kanalino
