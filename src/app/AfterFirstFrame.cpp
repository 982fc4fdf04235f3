/*
 * The window's first paint, through a queued call, and a single-shot timer both lead to run(), and
 * whichever arrives first uses up the job.
 */
#include "app/AfterFirstFrame.h"

#include <QEvent>
#include <QWidget>
#include <utility>

namespace kanalino {

AfterFirstFrame::AfterFirstFrame(QWidget& window, std::function<void()> job, int latestMs,
                                 QObject* parent)
    : QObject(parent), window_(window), job_(std::move(job)) {
    window_.installEventFilter(this);
    latest_.setSingleShot(true);
    connect(&latest_, &QTimer::timeout, this, &AfterFirstFrame::run);
    latest_.start(latestMs);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    // Queued, so that the paint and its flush to the screen come first.
    if (watched == &window_ && event->type() == QEvent::Paint)
        QMetaObject::invokeMethod(this, &AfterFirstFrame::run, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void AfterFirstFrame::run() {
    // Several paints can queue calls before the first is delivered; the later ones end here.
    if (!job_)
        return;
    window_.removeEventFilter(this);
    latest_.stop();
    // Empties job_ before the call, so a job that spins the event loop cannot be started again
    // from within.
    std::exchange(job_, {})();
}

} // namespace kanalino
