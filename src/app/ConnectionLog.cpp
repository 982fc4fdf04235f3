#include "app/ConnectionLog.h"

#include "text/HexEscape.h"

#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace kanalino {

namespace {

Q_LOGGING_CATEGORY(lcApp, "kanalino.app")

// "<" is escaped too: every "<" in the log then starts an escape.
bool isShownAsItIs(unsigned char b) {
    return (b >= 0x20 && b < 0x7F && b != '<') || b == '\r' || b == '\n' || b == '\t';
}

} // namespace

ConnectionLog::ConnectionLog(QPlainTextEdit* view, QObject* parent) : QObject(parent), view_(view) {
    clearTimer_.setInterval(5000);
    connect(&clearTimer_, &QTimer::timeout, this, &ConnectionLog::clear);
    viewRefresh_.setSingleShot(true);
    connect(&viewRefresh_, &QTimer::timeout, this, &ConnectionLog::showText);
}

void ConnectionLog::start() {
    clearTimer_.start();
}

QString ConnectionLog::visible(const QByteArray& bytes) {
    return QString::fromLatin1(escapeBytes(bytes, isShownAsItIs, "<", ">"));
}

void ConnectionLog::append(const QByteArray& bytes) {
    // Each byte shows as at least one character, so older bytes of a huge chunk would be cut
    // anyway: convert only the tail that can survive.
    text_ += visible(bytes.size() > kTextLimit ? bytes.right(kTextLimit) : bytes);
    if (text_.size() > kTextLimit) {
        qsizetype cut = text_.size() - kTextLimit;
        // Every "<" starts an escape, so a ">" before any "<" ends one that the cut split.
        const qsizetype close = text_.indexOf(QLatin1Char('>'), cut);
        const qsizetype open = text_.indexOf(QLatin1Char('<'), cut);
        if (close >= 0 && close < cut + 3 && (open < 0 || close < open))
            cut = close + 1;
        text_.remove(0, cut);
    }
    textChanged();
}

void ConnectionLog::note(const QString& line) {
    qCWarning(lcApp).noquote() << line;
    append(line.toLatin1() + QByteArrayLiteral("\r\n"));
}

void ConnectionLog::clear() {
    // Nothing came since the last clearing: the view shows nothing already, and setting it
    // again would repaint it every five seconds of an idle day.
    if (text_.isEmpty() && !viewRefresh_.isActive() && (!view_ || view_->document()->isEmpty()))
        return;
    text_.clear();
    text_.squeeze();
    viewRefresh_.stop();
    showText(); // emptying is cheap: show it at once
}

int ConnectionLog::viewPauseMs() const {
    return static_cast<int>(std::max<qint64>(kViewIntervalMs, kViewPauseFactor * lastViewCostMs_));
}

void ConnectionLog::textChanged() {
    if (viewRefresh_.isActive())
        return; // a refresh is due anyway and will show the newest text
    const qint64 pause = viewPauseMs();
    if (!sinceViewShown_.isValid() || sinceViewShown_.elapsed() >= pause) {
        showText();
        return;
    }
    viewRefresh_.start(static_cast<int>(pause - sinceViewShown_.elapsed()));
}

void ConnectionLog::showText() {
    QElapsedTimer cost;
    cost.start();
    // Setting the text puts the caret at the start, so the view shows the first lines.
    if (view_) {
        QString shown = text_;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        view_->setPlainText(shown);
    }
    lastViewCostMs_ = cost.elapsed();
    sinceViewShown_.start();
}

} // namespace kanalino
