#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kanalino::test {

// A self-signed certificate of a box (CN=box, an EC key), made afresh by Debian's openssl in a
// folder of its own, with its SHA-256 fingerprint as openssl prints it ("AB:CD:...").
struct TestCertificate {
    TestCertificate();

    bool made() const { return !fingerprint.isEmpty(); }
    QString certificatePath() const { return folder.filePath(QStringLiteral("cert.pem")); }
    QString keyPath() const { return folder.filePath(QStringLiteral("key.pem")); }
    QByteArray certificatePem() const;
    QByteArray keyPem() const;

    QTemporaryDir folder;
    QString fingerprint;
};

} // namespace kanalino::test
