/*
 * Sets up a TLS server from the test certificate and answers requests from signal handlers, so the
 * test must run events for anything to happen. Handshakes and received bytes are added up over all
 * connections.
 */
#include "TlsTestPeer.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace kanalino::test {

TlsTestPeer::TlsTestPeer(const TestCertificate& certificate) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(certificate.certificatePem(), QSsl::Pem));
    tls.setPrivateKey(QSslKey(certificate.keyPem(), QSsl::Ec, QSsl::Pem));
    // The server asks the client for no certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
        while (QTcpSocket* next = server_.nextPendingConnection()) {
            auto* socket = qobject_cast<QSslSocket*>(next);
            ++handshakes_;
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
                const QByteArray bytes = socket->readAll();
                received_ += bytes;
                // One read may hold several requests; each blank line ending a header gets one
                // answer, so two requests at once get two.
                for (qsizetype n = bytes.count("\r\n\r\n"); n > 0; --n)
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                  "Content-Length: 2\r\n\r\nok");
            });
            // A finished socket is freed once events run again.
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    server_.listen(QHostAddress::LocalHost, 0);
}

} // namespace kanalino::test
