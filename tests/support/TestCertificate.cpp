/*
 * Makes a throwaway key and certificate with the openssl command and reads the fingerprint back
 * with a second call. The fingerprint is set last and only if both steps gave something usable, so
 * made() answers for the whole sequence. The PEM getters read the files afresh on each call.
 */
#include "TestCertificate.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace kanalino::test {

namespace {

// Null when openssl is missing, takes over 30 seconds or reports an error.
QByteArray run(const QStringList& arguments) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return {};
    return openssl.readAllStandardOutput();
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TestCertificate::TestCertificate() {
    // The key is stored without a passphrase (-nodes), so openssl does not stop to ask for one and
    // the key can be loaded without one.
    const QStringList make{QStringLiteral("req"),
                           QStringLiteral("-x509"),
                           QStringLiteral("-newkey"),
                           QStringLiteral("ec"),
                           QStringLiteral("-pkeyopt"),
                           QStringLiteral("ec_paramgen_curve:prime256v1"),
                           QStringLiteral("-nodes"),
                           QStringLiteral("-days"),
                           QStringLiteral("1"),
                           QStringLiteral("-subj"),
                           QStringLiteral("/CN=box"),
                           QStringLiteral("-keyout"),
                           keyPath(),
                           QStringLiteral("-out"),
                           certificatePath()};
    // openssl writes to files here and may print nothing even on success, so an empty answer
    // counts as failure only when the certificate file is missing too.
    if (run(make).isNull() && !QFile::exists(certificatePath()))
        return;
    // "sha256 Fingerprint=AB:CD:...": openssl's own count, not the program's.
    const QByteArray printed =
        run({QStringLiteral("x509"), QStringLiteral("-in"), certificatePath(),
             QStringLiteral("-noout"), QStringLiteral("-fingerprint"), QStringLiteral("-sha256")});
    // Everything after the equals sign is kept, less the line end: "sha256 Fingerprint=ab:cd"
    // becomes "AB:CD". Without an equals sign the fingerprint stays empty.
    const qsizetype equals = printed.indexOf('=');
    if (equals >= 0)
        fingerprint = QString::fromLatin1(printed.mid(equals + 1).trimmed()).toUpper();
}

QByteArray TestCertificate::certificatePem() const {
    return contentOf(certificatePath());
}

QByteArray TestCertificate::keyPem() const {
    return contentOf(keyPath());
}

} // namespace kanalino::test
