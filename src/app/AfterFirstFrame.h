#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kanalino {

// Runs a job once, as soon as a window has been drawn for the first time, so that work its
// first frame does not need does not hold that frame up. At the latest after latestMs: a window
// that appears under others is not drawn until it is uncovered.
class AfterFirstFrame : public QObject {
    Q_OBJECT
public:
    static constexpr int kLatestMs = 200;

    AfterFirstFrame(QWidget& window, std::function<void()> job, int latestMs = kLatestMs,
                    QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    QWidget& window_;
    std::function<void()> job_; // empty once it has run
    QTimer latest_;
};

} // namespace kanalino
