/*
 * Runs the simulator as a child process and turns its standard output into complete lines. The
 * constructors choose the arguments, and start() waits for the first line, from which it takes the
 * ports. After that, lines() and waitForLine() read on through collect(), so new output is noticed
 * only when one of them is called.
 */
#include "BoxSimProcess.h"

#include "LoopbackPeer.h"

#include <QRegularExpression>

namespace kanalino::test {

BoxSimProcess::BoxSimProcess(const QStringList& extraArguments) {
    // Port 0 lets the system pick a free port; the ready line tells which one it was.
    start(QStringList{QStringLiteral("--telnet-port"), QStringLiteral("0"),
                      QStringLiteral("--http-port"), QStringLiteral("0")} +
          extraArguments);
}

BoxSimProcess::BoxSimProcess(const QString& kind, const QStringList& extraArguments) {
    start(QStringList{QStringLiteral("--kind"), kind, QStringLiteral("--http-port"),
                      QStringLiteral("0"), QStringLiteral("--wol-port"), QStringLiteral("0"),
                      QStringLiteral("--stream-port"), QStringLiteral("0")} +
          extraArguments);
}

void BoxSimProcess::start(const QStringList& arguments) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(KANALINO_SIM_BIN), arguments,
                   // Lines end in CR LF on Windows.
                   QIODevice::ReadWrite | QIODevice::Text);
    // With --event-times the line begins with the time.
    static const QRegularExpression ready(
        QStringLiteral("^(?:\\d+ )?ready(?: telnet=(\\d+))? http=(\\d+)(?: wol=(\\d+))?"
                       "(?: stream=(\\d+))?$"));
    waitUntil([this] {
        const QList<QByteArray>& all = lines();
        // With no line yet, waiting goes on unless the process has already ended.
        if (all.isEmpty())
            return process_.state() == QProcess::NotRunning;
        const QRegularExpressionMatch match = ready.match(QString::fromUtf8(all.first()));
        if (match.hasMatch()) {
            // A group that did not take part is captured as an empty string and converts to 0:
            // "ready http=4002" sets httpPort_ to 4002 and leaves the others at 0.
            telnetPort_ = static_cast<quint16>(match.captured(1).toUInt());
            httpPort_ = static_cast<quint16>(match.captured(2).toUInt());
            wakePort_ = static_cast<quint16>(match.captured(3).toUInt());
            streamPort_ = static_cast<quint16>(match.captured(4).toUInt());
        }
        return true;
    });
}

BoxSimProcess::~BoxSimProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

const QList<QByteArray>& BoxSimProcess::lines() {
    collect();
    return lines_;
}

bool BoxSimProcess::waitForLine(const QByteArray& line, int timeoutMs) {
    // Looks through the lines since the start, so one printed before this call counts too.
    return waitUntil([&] { return lines().contains(line); }, timeoutMs);
}

void BoxSimProcess::collect() {
    // Output arrives in arbitrary pieces: "rea" stays in pending_ until "dy http=80\n" completes
    // the line.
    pending_ += process_.readAllStandardOutput();
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        lines_.append(pending_.left(end));
        pending_.remove(0, end + 1);
    }
}

} // namespace kanalino::test
