#include "box/HttpFetch.h"

#include "text/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <curl/curl.h>

namespace kanalino {

namespace {

void EnsureCurlInitialised() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct BodySink {
    std::FILE* file;
    qint64 kept = 0;
    bool truncated = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const qint64 bytes = static_cast<qint64>(size * count);
    const qint64 room = kHttpBodyLimit - sink->kept;
    const qint64 keep = std::min(bytes, room);
    if (keep > 0) {
        if (std::fwrite(data, 1, static_cast<size_t>(keep), sink->file) !=
            static_cast<size_t>(keep))
            return 0; // a failed write ends the transfer as an error
        sink->kept += keep;
    }
    if (keep < bytes) {
        // Returning less than given ends the transfer; the answer is still a success.
        sink->truncated = true;
        return 0;
    }
    return size * count;
}

bool Transfer(CURL* curl, const QByteArray& url, std::FILE* out) {
    BodySink sink{out};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kHttpConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kHttpTotalTimeoutMs);
    // The timeouts must not rely on signals: the GUI thread owns the process's signal handling.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // An error page is no answer to the request; treat it as a failed transfer.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // The box is the only peer: a redirect to anywhere else is not followed, and its 3xx
    // status counts as a failed send below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
#if CURL_AT_LEAST_VERSION(7, 85, 0)
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    // The box sits on the local network and the settings file is the only configuration:
    // a proxy taken from the environment must not carry (or swallow) the request.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // No cached answer can stand in for a request: every send reaches the box.
    struct curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    const bool completed = result == CURLE_OK || (result == CURLE_WRITE_ERROR && sink.truncated);
    return completed && status >= 200 && status < 300;
}

} // namespace

bool DownloadUrlToFile(const QByteArray& url, const QString& file) {
    EnsureCurlInitialised();
    std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out)
        return false;
    bool ok = false;
    if (CURL* curl = curl_easy_init()) {
        ok = Transfer(curl, url, out);
        curl_easy_cleanup(curl);
    }
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok)
        QFile::remove(file);
    return ok;
}

QString HttpGetText(const QString& url, const QString& programFolder) {
    const QString error = QStringLiteral("Error");
    QString path = programFolder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QStringLiteral("download.tmp");

    bool failed = false;
    const QFileInfo stale(path);
    if (stale.exists() && stale.isFile() && !QFile::remove(path))
        failed = true;

    if (!DownloadUrlToFile(ToWindows1252(url), path))
        return error;

    QString result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The transfer kept no more than the limit; read no more even if the file grew since.
        result = FromWindows1252(file.read(kHttpBodyLimit));
        if (file.error() != QFileDevice::NoError)
            failed = true;
        file.close();
    } else {
        failed = true;
    }
    if (!QFile::remove(path))
        failed = true;
    return failed ? error : result;
}

} // namespace kanalino
