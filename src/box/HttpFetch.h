#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// The body of an HTTP GET of url as text (at most its first kHttpBodyLimit bytes), fetched by
// way of "download.tmp" in programFolder, or "Error". Blocks the calling thread until the
// transfer has ended; the temporary file is gone afterwards.
QString HttpGetText(const QString& url, const QString& programFolder);

// One HTTP GET of url whose body is written to file, creating or replacing it. True exactly
// when the answer was a 2xx; redirects are not followed (the box is the only peer). Only the
// first kHttpBodyLimit bytes of the body are kept: the transfer stops there and still counts
// as a success. A failed transfer leaves no file behind.
bool DownloadUrlToFile(const QByteArray& url, const QString& file);

// Bounds of one transfer, so that a box that never answers cannot hold the window for long.
inline constexpr long kHttpConnectTimeoutMs = 2000;
inline constexpr long kHttpTotalTimeoutMs = 5000;
// Nobody reads a popup's answer; a few KB keep a hostile box from filling the disk and memory.
inline constexpr qint64 kHttpBodyLimit = 8 * 1024;

} // namespace kanalino
