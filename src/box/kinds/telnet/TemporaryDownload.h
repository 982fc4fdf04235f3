#pragma once

#include "box/kinds/telnet/HttpFetch.h"

#include <QString>

namespace kanalino {

// The fetch by way of a file, as the box's popups were always sent.

// Writes the body of the answer to `file`, creating or replacing it; the body is also
// returned. The file is made before the request, so a folder where it cannot be written costs
// none; a failed fetch leaves no file behind.
Fetched<QByteArray> downloadUrlToFile(const HttpGet& request, const QString& file);

// The body as Windows-1252 text, by way of "download.tmp" in `folder`: a stale one is replaced,
// and the file is gone afterwards. A file that cannot be read back or removed fails the fetch,
// although the box has had the request.
Fetched<QString> httpGetText(const HttpGet& request, const QString& folder);

} // namespace kanalino
