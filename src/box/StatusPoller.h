#pragma once

#include "box/BoxKind.h"
#include "box/BoxStatus.h"
#include "box/BoxWebClient.h"

#include <QObject>
#include <QTimer>

namespace kanalino {

// Asks a box of an HTTP kind how it is: every 5 s while someone looks (the window is shown or
// keyboard mode is on), every 60 s otherwise, and once on demand (after a key that changes
// power). A new request waits for the last one's end, so the box is never asked more often.
class StatusPoller : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchedIntervalMs = 5000;
    static constexpr int kIdleIntervalMs = 60000;

    explicit StatusPoller(BoxWebClient& web, QObject* parent = nullptr);

    // The kind asked; nullptr (the old box) stops the polling.
    void setKind(const BoxKindRow* row);
    void setWatched(bool watched);
    // The MAC is asked once, after the first answer, while it is wanted.
    void setMacWanted(bool wanted) { macWanted_ = wanted; }

    // Starts polling with a request now.
    void start();
    void stop();
    // One request now (unless one is under way), and the next one a full interval later.
    void pollNow();

    QTimer& timer() { return timer_; }
    bool asking() const { return asking_; }

signals:
    // Each answer, or failure, of a status request; `failure` says why the box is red.
    void statusSeen(const kanalino::BoxStatus& status, const QString& failure);
    void macLearned(const QString& mac);

private:
    void seen(const BoxStatus& status, const QString& failure);
    void askChannel(BoxStatus status);
    void askMac();
    void failed(const BoxWebClient::Answer& answer);

    BoxWebClient& web_;
    const BoxKindRow* row_ = nullptr;
    QTimer timer_;
    bool asking_ = false;
    bool macWanted_ = false;
    QByteArray channelId_; // of the name below
    QString channelName_;
};

} // namespace kanalino
