#pragma once

#include "TestCertificate.h"

#include <QByteArray>
#include <QList>
#include <QSslServer>

namespace kanalino::test {

// A box's web server speaking TLS on 127.0.0.1 with a certificate of its own: it records, per
// connection, whether the handshake completed and every byte the client sent once it had, and
// answers each request "200 ok", kept alive. Runs on the test's thread.
class TlsTestPeer {
public:
    explicit TlsTestPeer(const TestCertificate& certificate);

    bool listening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    // Handshakes that completed (the client went on) and the bytes the client sent after them.
    int handshakes() const { return handshakes_; }
    QByteArray received() const { return received_; }
    int requests() const { return static_cast<int>(received_.count("\r\n\r\n")); }

private:
    QSslServer server_;
    int handshakes_ = 0;
    QByteArray received_;
};

} // namespace kanalino::test
