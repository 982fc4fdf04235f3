#include "box/kinds/telnet/TelnetKind.h"

#include "box/FailureText.h"

#include <QCoreApplication>
#include <utility>

namespace kanalino {

namespace {

const QByteArray kConnectLine("Client: connect\r\n");
constexpr qint16 kPasswordStep = 2; // the login's last step

std::unique_ptr<BoxProtocol> openProtocol(BoxSession& session) {
    return std::make_unique<TelnetProtocol>(session);
}

const BoxKind kTelnet{
    .name = "telnet",
    .shownName = QT_TRANSLATE_NOOP("BoxKinds", "old box (telnet)"),
    .rank = 0,
    .probe = {.telnetLogin = true},
    // rcsim takes Neutrino's names. The old box's remote has channel keys (the page keys) but
    // no media keys, and its firmware has no timeshift or player for them to drive.
    .mediaKeys = {.channelUp = "KEY_PAGEUP", .channelDown = "KEY_PAGEDOWN"},
    .open = &openProtocol,
};

} // namespace

const BoxKind& telnetKind() {
    return kTelnet;
}

TelnetProtocol::TelnetProtocol(BoxSession& session)
    : session_(session), telnet_(session.ports.telnet),
      popup_(session.temporaryFolder, session.ports.http), guide_(session) {
    telnet_.setAddressSource([&box = session_.box] { return box.address; });
    telnet_.setPasswordSource([&password = session_.password] { return password; });
    connect(&telnet_, &TelnetConnection::logged, this, &TelnetProtocol::telnetLogged);
    connect(&telnet_, &TelnetConnection::announcementDue, this, &TelnetProtocol::loginEnded);
    QTcpSocket& socket = telnet_.socket();
    connect(&socket, &QAbstractSocket::errorOccurred, this, [this] {
        emit statusSeen({BoxStatus::State::Unreachable, {}}, {});
        lost();
    });
    connect(&socket, &QAbstractSocket::disconnected, this, [this] {
        emit statusSeen({BoxStatus::State::Unreachable, {}}, {});
        lost();
    });
    connect(&socket, &QAbstractSocket::connected, this, [this] {
        if (!heldConnectLine_.isEmpty())
            emit logged(std::exchange(heldConnectLine_, {}));
    });
    connect(&reconnect_, &ReconnectBackoff::attemptDue, &telnet_, &TelnetConnection::restartLogin);
}

TelnetProtocol::~TelnetProtocol() {
    // The socket's end says it is disconnected; by then nobody is to hear it.
    telnet_.socket().disconnect(this);
}

QString TelnetProtocol::streamAddress(const BoxStatus&, QString* why) const {
    if (why)
        *why = QCoreApplication::translate(
            "TelnetKind", "the old box streams a channel by its programme's PIDs, which "
                          "Kanalino does not ask for");
    return {};
}

void TelnetProtocol::stop() {
    telnet_.socket().disconnect(this);
    reconnect_.succeeded();
    telnet_.stop();
}

void TelnetProtocol::sendKey(const QString& keyName, const Sent& sent) {
    // A line written while the connection is down is lost, without a word in the log view.
    const bool written = telnet_.writeLine(lines_.lineFor(keyName, session_.timeout));
    if (sent)
        sent(written ? QString()
                     : QCoreApplication::translate("TelnetKind",
                                                   "Box: %1 is lost, the box is not logged in")
                           .arg(keyName));
}

void TelnetProtocol::sendMacroKey(const QString& keyName) {
    telnet_.writeLine(macroLine(QStringLiteral("rcsim ") + keyName, session_.timeout));
}

void TelnetProtocol::sendPopup(const QString& text, const Sent& sent) {
    const QString failure = popup_.send(session_.box.address, text);
    const QString line = failure.isEmpty() ? QString() : QStringLiteral("Popup: ") + failure;
    if (!line.isEmpty())
        emit logged(warningLine(line));
    if (sent)
        sent(line);
}

void TelnetProtocol::telnetLogged(const QByteArray& bytes) {
    // An attempt of the reconnect's that has not got through speaks once at most, and only
    // when its turn has come: a box that stays away does not fill the log view.
    if (reconnect_.attempting() && telnet_.socket().state() != QAbstractSocket::ConnectedState) {
        if (bytes == kConnectLine)
            heldConnectLine_ = bytes;
        else if (reconnect_.takeLogTurn())
            emit logged(bytes);
        return;
    }
    emit logged(bytes);
}

void TelnetProtocol::loginEnded(const QString& announcement) {
    const bool connected = telnet_.socket().state() == QAbstractSocket::ConnectedState;
    // An attempt of the reconnect's that did not get through tells the television nothing.
    if (connected || !reconnect_.attempting())
        emit announcementDue(announcement);
    if (connected) {
        emit statusSeen({BoxStatus::State::Running, {}}, {});
        emit answered();
    }
    if (!reconnect_.enabled())
        return;
    if (connected)
        reconnect_.succeeded();
    else if (telnet_.socket().state() == QAbstractSocket::UnconnectedState)
        reconnect_.lost();
    heldConnectLine_.clear();
}

void TelnetProtocol::lost() {
    // While the login's steps run, its own end tells whether it got through; its restart's
    // abort is no loss either.
    if (telnet_.loginStep() > kPasswordStep)
        reconnect_.lost();
}

} // namespace kanalino
