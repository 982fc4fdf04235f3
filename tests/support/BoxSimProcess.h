#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace kanalino::test {

// The box simulator as a real process on free loopback ports, with its event lines collected.
class BoxSimProcess {
public:
    // The old box: telnet and its web server on free ports.
    explicit BoxSimProcess(const QStringList& extraArguments = {});
    // A box of another kind ("neutrino", "enigma2"): its web server, its Wake-on-LAN port and
    // its stream port on free ports, no telnet.
    BoxSimProcess(const QString& kind, const QStringList& extraArguments);
    ~BoxSimProcess();

    // False when the simulator did not report that it listens.
    bool ready() const { return httpPort_ != 0; }
    quint16 telnetPort() const { return telnetPort_; }
    quint16 httpPort() const { return httpPort_; }
    quint16 wakePort() const { return wakePort_; }
    quint16 streamPort() const { return streamPort_; }

    // Every event line so far, without the line end.
    const QList<QByteArray>& lines();
    // Lets events run until the simulator has printed line (exactly), or timeoutMs passed.
    bool waitForLine(const QByteArray& line, int timeoutMs = 5000);

private:
    void start(const QStringList& arguments);
    void collect();

    QProcess process_;
    QByteArray pending_;
    QList<QByteArray> lines_;
    quint16 telnetPort_ = 0;
    quint16 httpPort_ = 0;
    quint16 wakePort_ = 0;
    quint16 streamPort_ = 0;
};

} // namespace kanalino::test
