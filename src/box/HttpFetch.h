#pragma once

#include <QByteArray>
#include <QString>

namespace kanalino {

// The body of an HTTP GET of url as text, fetched by way of "download.tmp" in programFolder,
// or "Error". Blocks the calling thread until the transfer has ended.
QString HttpGetText(const QString& url, const QString& programFolder);

// One HTTP GET of url whose body is written to file, creating or replacing it. True exactly
// when the transfer succeeded; a failed transfer leaves no file behind.
bool DownloadUrlToFile(const QByteArray& url, const QString& file);

// Bounds of one transfer, so that a box that never answers cannot hold the window for long.
inline constexpr long kHttpConnectTimeoutMs = 2000;
inline constexpr long kHttpTotalTimeoutMs = 5000;

} // namespace kanalino
