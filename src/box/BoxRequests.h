#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

namespace kanalino {

// How every request to a box's web server is made, whichever client makes it: straight to the
// box, which sits on the local network (a proxy from the environment must not carry, or
// swallow, its keys); no redirect followed, since the box is the only peer; nothing answered
// from or kept in a cache; no cookie jar (the one cookie sent is the box's session, which the
// web client keeps itself, per box, in memory); HTTP/1.1.

// A manager's side of it.
void useBoxPolicy(QNetworkAccessManager& manager);

// A GET of `url` (percent-encoded as it goes out); `authorization` is the Authorization
// header's value, none when empty. Sent up front: some firmwares end a 401 without the end of
// its header block, so Qt never sees a challenge it could answer.
QNetworkRequest boxRequest(const QUrl& url, const QByteArray& authorization);

} // namespace kanalino
