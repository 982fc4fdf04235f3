#pragma once

#include <QByteArray>
#include <QString>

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

// The body of an HTTP GET of url as text (at most its first kHttpBodyLimit bytes), fetched by
// way of "download.tmp" in programFolder, or "Error". Blocks the calling thread until the
// transfer has ended; the temporary file is gone afterwards. With "Error", *failure (when
// given) says why in plain words, e.g. "connection refused by 192.168.1.20:80".
QString httpGetText(const QString& url, const QString& programFolder, QString* failure = nullptr);

// One HTTP GET of url (already percent-encoded; its bytes go out as they are) whose body is
// written to file, creating or replacing it. True exactly when the answer was a 2xx; redirects
// are not followed (the box is the only peer). Only the first kHttpBodyLimit bytes of the body
// are kept: the transfer stops there and still counts as a success. A failed transfer leaves
// no file behind.
//
// The transfer runs on one worker thread shared by all calls; the calling thread blocks until
// it has ended, or until bounds.waitMs have passed, which counts as a failure. When it fails,
// *failure (when given) says why.
bool downloadUrlToFile(const QByteArray& url, const QString& file, const HttpBounds& bounds = {},
                       QString* failure = nullptr);

} // namespace kanalino
