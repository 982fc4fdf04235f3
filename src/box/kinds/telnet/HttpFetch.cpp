#include "box/kinds/telnet/HttpFetch.h"

#include "box/BoxRequests.h"
#include "box/FailureText.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

namespace kanalino {

namespace {

// One GET, shared by the caller that waits for it and the worker that runs it, so that a
// caller that gave up leaves the worker nothing dangling.
struct Transfer {
    QByteArray url;
    QByteArray authorization;
    HttpBounds bounds;
    std::atomic<bool> abandoned = false; // the caller stopped waiting
    QSemaphore ended;                    // released once by the worker
    // Written by the worker before `ended` is released, read by the caller after.
    QByteArray body;
    bool delivered = false;
    int status = 0;  // the answer's HTTP status, 0 without an answer
    QString failure; // why it was not delivered
    // The worker's own.
    QPointer<QNetworkReply> reply;
    QTimer* totalTimer = nullptr;
    QTimer* connectTimer = nullptr;
    bool cutAtLimit = false;
};

// The thread that runs every transfer, with its own event loop and network access manager.
// Callers block while it works, so they keep the order of a blocking call; the thread itself
// never blocks, so the bounds are timers on its loop.
class HttpWorker : public QThread {
public:
    HttpWorker() : inbox_(new QObject) {
        setObjectName(QStringLiteral("kanalino-http"));
        inbox_->moveToThread(this);
    }
    ~HttpWorker() override { delete inbox_; } // only once the thread has finished

    // Runs `job` on the worker thread, after every job handed over before it.
    void post(std::function<void()> job) {
        QMetaObject::invokeMethod(inbox_, std::move(job), Qt::QueuedConnection);
    }

    void begin(const std::shared_ptr<Transfer>& transfer);

protected:
    void run() override {
        QNetworkAccessManager manager;
        // A redirect's 3xx status counts as a failed send.
        useBoxPolicy(manager);
        manager_ = &manager;
        exec();
        manager_ = nullptr;
    }

private:
    static bool keepBody(Transfer& transfer, QNetworkReply* reply);
    void end(const std::shared_ptr<Transfer>& transfer, QNetworkReply* reply);

    QObject* inbox_;
    // The worker thread's own, while it runs.
    QNetworkAccessManager* manager_ = nullptr;
    int running_ = 0; // transfers begun and not yet ended
};

// The box's address and port as the URL names them, for the failure texts.
QString targetOf(const QUrl& url) {
    return hostAndPort(url.host(), quint16(url.port(80)));
}

QNetworkRequest popupRequest(const QUrl& url, const QByteArray& authorization) {
    QNetworkRequest request = boxRequest(url, authorization);
    // No cached answer anywhere between can stand in for a request: every send reaches the box.
    request.setRawHeader("Cache-Control", "no-cache");
    // Each send is on its own (see end()).
    request.setRawHeader("Connection", "close");
    return request;
}

void HttpWorker::begin(const std::shared_ptr<Transfer>& transfer) {
    if (transfer->abandoned) {
        transfer->ended.release();
        return;
    }
    // The URL arrives percent-encoded in the box's code page; QUrl keeps those escapes as they
    // are (it only re-encodes what a URL may not hold raw), so the bytes reach the box unchanged.
    const QUrl url = QUrl::fromEncoded(transfer->url, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        transfer->failure =
            url.host().isEmpty()
                ? QCoreApplication::translate("HttpFetch", "no box address to send to")
                : QCoreApplication::translate("HttpFetch", "%1 is not an address to send to")
                      .arg(QString::fromLatin1(transfer->url.left(64)));
        transfer->ended.release();
        return;
    }

    QNetworkReply* reply = manager_->get(popupRequest(url, transfer->authorization));
    transfer->reply = reply;
    ++running_;
    // Without room for more than the limit, the reply stops reading from the socket and the
    // box stalls until the cut below ends the transfer.
    reply->setReadBufferSize(kHttpBodyLimit);

    auto* total = transfer->totalTimer = new QTimer(reply);
    total->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the bounds are the box's to use in full.
    total->setTimerType(Qt::PreciseTimer);
    connect(total, &QTimer::timeout, reply, &QNetworkReply::abort);
    total->start(transfer->bounds.totalMs);
    // The connection is up once the request has gone out on it (or an answer has come).
    auto* connecting = transfer->connectTimer = new QTimer(reply);
    connecting->setSingleShot(true);
    connecting->setTimerType(Qt::PreciseTimer);
    connect(connecting, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::requestSent, connecting, &QTimer::stop);
    connect(reply, &QNetworkReply::metaDataChanged, connecting, &QTimer::stop);
    connecting->start(transfer->bounds.connectMs);

    connect(reply, &QNetworkReply::readyRead, reply, [t = transfer.get(), reply] {
        if (keepBody(*t, reply) && !t->cutAtLimit) {
            // More than the limit: stop here. The answer still counts when its status was 2xx.
            t->cutAtLimit = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, reply,
            [this, transfer, reply] { end(transfer, reply); });
}

// Keeps what fits under the limit; true when the answer holds more than that.
bool HttpWorker::keepBody(Transfer& transfer, QNetworkReply* reply) {
    const qint64 room = kHttpBodyLimit - transfer.body.size();
    if (room > 0)
        transfer.body += reply->read(room);
    return reply->bytesAvailable() > 0;
}

void HttpWorker::end(const std::shared_ptr<Transfer>& transfer, QNetworkReply* reply) {
    transfer->totalTimer->stop();
    transfer->connectTimer->stop();
    if (!transfer->cutAtLimit && reply->isOpen() && keepBody(*transfer, reply))
        transfer->cutAtLimit = true; // the whole answer came at once; the rest is dropped
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool completed =
        reply->error() == QNetworkReply::NoError ||
        (transfer->cutAtLimit && reply->error() == QNetworkReply::OperationCanceledError);
    transfer->delivered = completed && status >= 200 && status < 300;
    transfer->status = status;
    const QString target = targetOf(reply->url());
    // An answer that is not a 2xx counts as failed with its status, whatever Qt makes of it.
    if (!transfer->delivered && status == 0)
        transfer->failure = transferFailureText(reply->error(), target, reply->errorString());
    else if (!transfer->delivered)
        transfer->failure = answeredText(*reply, target);
    const bool boxCloses = reply->rawHeader("Connection").toLower().contains("close");
    transfer->reply = nullptr;
    reply->deleteLater();
    --running_;
    // No connection is kept open to the box between messages, even when the box offers to keep
    // one: it is closed once the reply is gone. Closing drops every connection (and Qt's own
    // network thread, which costs a few hundred microseconds), so not when the box closes it
    // anyway, and not while a later transfer (begun after a caller gave up on this one) is
    // under way; that one's end closes them.
    if (!boxCloses)
        QMetaObject::invokeMethod(
            inbox_,
            [this] {
                if (running_ == 0)
                    manager_->clearConnectionCache();
            },
            Qt::QueuedConnection);
    transfer->ended.release();
}

// The worker is made at the first transfer and kept for the rest of the program; it is stopped
// while the application object goes away, when Qt's own services are still all there.
QBasicMutex workerMutex;
HttpWorker* worker = nullptr;

void stopWorker() {
    const QMutexLocker lock(&workerMutex);
    if (!worker)
        return;
    worker->quit();
    // A thread that does not end in time is left to the process's exit: deleting it while it
    // runs would end the program.
    if (worker->wait(QDeadlineTimer(kHttpTotalTimeoutMs + kHttpWaitMarginMs)))
        delete worker;
    worker = nullptr;
}

HttpWorker& sharedWorker() {
    const QMutexLocker lock(&workerMutex);
    if (!worker) {
        worker = new HttpWorker;
        worker->start();
        qAddPostRoutine(&stopWorker);
    }
    return *worker;
}

} // namespace

Fetched<QByteArray> httpGet(const HttpGet& request, const QByteArray& authorization) {
    auto transfer = std::make_shared<Transfer>();
    transfer->url = request.url;
    transfer->authorization = authorization;
    transfer->bounds = request.bounds;
    HttpWorker& thread = sharedWorker();
    thread.post([&thread, transfer] { thread.begin(transfer); });
    if (!transfer->ended.tryAcquire(1, request.bounds.waitMs)) {
        transfer->abandoned = true;
        thread.post([transfer] {
            if (transfer->reply)
                transfer->reply->abort();
        });
        return {std::nullopt,
                QCoreApplication::translate("HttpFetch", "no answer from %1 in time")
                    .arg(targetOf(QUrl::fromEncoded(request.url, QUrl::TolerantMode)))};
    }
    if (!transfer->delivered)
        return {std::nullopt, std::move(transfer->failure), transfer->status};
    return {std::move(transfer->body), {}, transfer->status};
}

} // namespace kanalino
