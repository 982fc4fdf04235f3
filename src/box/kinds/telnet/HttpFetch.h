#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kanalino {

// Bounds of one transfer, so that a box that never answers cannot hold the window for long.
inline constexpr int kHttpConnectTimeoutMs = 2000;
inline constexpr int kHttpTotalTimeoutMs = 5000;
// How much longer than the transfer's own bound the calling thread waits for its end, should
// the worker thread be slow to keep that bound (a starved machine).
inline constexpr int kHttpWaitMarginMs = 1000;
// Nobody reads a popup's answer; a few KB keep a hostile box from filling the disk and memory.
inline constexpr qint64 kHttpBodyLimit = 8 * 1024;

struct HttpBounds {
    int connectMs = kHttpConnectTimeoutMs; // until the request has gone out on a connection
    int totalMs = kHttpTotalTimeoutMs;     // from the start of the transfer to its end
    int waitMs = kHttpTotalTimeoutMs + kHttpWaitMarginMs; // the caller's wait, from the call
};

// One GET to the box.
struct HttpGet {
    QByteArray url; // percent-encoded; its bytes go out as they are
    HttpBounds bounds;
};

// How a fetch ended: what it brought, or why it brought nothing, in plain words ("connection
// refused by 192.168.1.20:80").
template <typename Body> struct Fetched {
    std::optional<Body> body;
    QString failure; // empty when there is a body
    int status = 0;  // the box's HTTP status; 0 when no answer came
};

// The body of a 2xx answer (at most its first kHttpBodyLimit bytes: the transfer stops there
// and still counts). Redirects are not followed (the box is the only peer), no proxy and no
// cache stand between, and no connection is kept open afterwards.
//
// The transfer runs on one worker thread shared by all calls; the calling thread blocks until
// it has ended, or until bounds.waitMs have passed, which counts as a failure.
// `authorization` is the Authorization header's value (none when empty).
Fetched<QByteArray> httpGet(const HttpGet& request, const QByteArray& authorization = {});

} // namespace kanalino
