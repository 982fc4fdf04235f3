#include "box/kinds/telnet/TemporaryDownload.h"

#include "text/Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kanalino {

namespace {

QString cannotWrite(const QString& file, const QString& why) {
    return QCoreApplication::translate("TemporaryDownload", "%1 cannot be written: %2")
        .arg(QDir::toNativeSeparators(file), why);
}

} // namespace

Fetched<QByteArray> downloadUrlToFile(const HttpGet& request, const QString& file) {
    // The worker never touches the file, so a transfer given up on cannot write it late.
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {std::nullopt, cannotWrite(file, out.errorString())};
    Fetched<QByteArray> fetched = httpGet(request);
    if (fetched.body) {
        const bool written = out.write(*fetched.body) == fetched.body->size();
        out.close();
        if (!written || out.error() != QFileDevice::NoError)
            fetched = {std::nullopt, cannotWrite(file, out.errorString())};
    }
    if (!fetched.body)
        out.remove();
    return fetched;
}

Fetched<QString> httpGetText(const HttpGet& request, const QString& folder) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QStringLiteral("download.tmp");

    bool failed = false;
    const QFileInfo stale(path);
    if (stale.exists() && stale.isFile() && !QFile::remove(path))
        failed = true;

    const Fetched<QByteArray> download = downloadUrlToFile(request, path);
    if (!download.body)
        return {std::nullopt, download.failure};

    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The transfer kept no more than the limit; read no more even if the file grew since.
        text = fromWindows1252(file.read(kHttpBodyLimit));
        if (file.error() != QFileDevice::NoError)
            failed = true;
        file.close();
    } else {
        failed = true;
    }
    if (!QFile::remove(path))
        failed = true;
    // The box has the message; only the temporary file misbehaved.
    if (failed)
        return {std::nullopt, QCoreApplication::translate("TemporaryDownload",
                                                          "%1 could not be read back or removed")
                                  .arg(QDir::toNativeSeparators(path))};
    return {text, {}};
}

} // namespace kanalino
