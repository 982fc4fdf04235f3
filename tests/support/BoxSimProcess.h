#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace kanalino::test {

// The box simulator as a real process on free loopback ports, with its event lines collected.
class BoxSimProcess {
public:
    explicit BoxSimProcess(const QStringList& extraArguments = {});
    ~BoxSimProcess();

    // False when the simulator did not report that it listens.
    bool ready() const { return telnetPort_ != 0; }
    quint16 telnetPort() const { return telnetPort_; }
    quint16 httpPort() const { return httpPort_; }

    // Every event line so far, without the line end.
    const QList<QByteArray>& lines();
    // Lets events run until the simulator has printed line (exactly), or timeoutMs passed.
    bool waitForLine(const QByteArray& line, int timeoutMs = 5000);

private:
    void collect();

    QProcess process_;
    QByteArray pending_;
    QList<QByteArray> lines_;
    quint16 telnetPort_ = 0;
    quint16 httpPort_ = 0;
};

} // namespace kanalino::test
