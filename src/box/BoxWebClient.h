#pragma once

#include "box/BoxStatus.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace kanalino {

// Where the box's web server is, and the Basic authentication it asks for (none without a user).
struct WebAccess {
    QString host;
    quint16 port = 80;
    QString user;
    QString password; // goes into the Authorization header only
};

// How long a request may take from its start to its end, and the longest answer it keeps.
struct RequestLimits {
    int boundMs = 2000;
    qint64 longest = 1024 * 1024;
};

// The GETs to a box of an HTTP kind, on the window's own thread and never blocking it: one at a
// time in the order asked, so that one kept-alive connection carries them all and keys reach
// the box in click order; each bounded in time.
class BoxWebClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kMostWaiting = 8;
    // A key's request (RequestLimits' defaults); a popup has the time the box always had for one.
    static constexpr int kRequestBoundMs = RequestLimits{}.boundMs;
    static constexpr int kPopupBoundMs = 5000;
    // The longest answer kept by default; a longer one fails.
    static constexpr qint64 kLongestAnswer = RequestLimits{}.longest;

    using Limits = RequestLimits;
    // A popup's; a list of many channels'; a picture of the television's.
    static constexpr Limits kPopupLimits{kPopupBoundMs, kLongestAnswer};
    static constexpr Limits kListLimits{5000, 8 * 1024 * 1024};
    static constexpr Limits kPictureLimits{5000, 4 * 1024 * 1024};

    struct Answer {
        enum class Outcome { Answered, Failed, LoginAsked };
        Outcome outcome = Outcome::Failed;
        int status = 0; // the HTTP status; 0 when no answer came
        QByteArray body{};
        // Why it failed, with the address ("connection refused by 192.168.1.20:80",
        // "192.168.1.20:80 asks for a user name and password").
        QString failure{};
    };
    using Done = std::function<void(const Answer&)>;

    explicit BoxWebClient(QObject* parent = nullptr);
    ~BoxWebClient() override;

    // Takes effect from the next request; waiting ones keep the place they were asked of.
    void setAccess(WebAccess access);
    // Forgets every waiting request and ends the one under way, without calling their ends.
    void clear();

    // Queues a GET of `target` (path and query, percent-encoded) within `limits`; false, and
    // nothing queued, when kMostWaiting are waiting already.
    bool get(const QByteArray& target, Done done, Limits limits = {});

    int waiting() const { return static_cast<int>(waiting_.size()); }
    bool busy() const { return current_ != nullptr; }
    // "Basic ..." for the box's user and password; empty without a user.
    QByteArray authorization() const;
    // "host:port" of the box, for log lines.
    QString target() const;
    // "http://host:port" as it goes out, to which a target (path and query) is appended.
    QByteArray origin() const;
    // What a failed answer says of the box: it asks for a login, or it cannot be reached.
    static BoxStatus statusOf(const Answer& failed);

private:
    struct Request {
        QByteArray target;
        Done done;
        Limits limits;
    };
    void startNext();
    void readSome(QNetworkReply* reply);
    void finish(QNetworkReply* reply);

    WebAccess access_;
    QNetworkAccessManager manager_;
    std::deque<Request> waiting_;
    QPointer<QNetworkReply> current_;
    Done currentDone_;
    QByteArray body_;
    qint64 longest_ = kLongestAnswer; // the request under way's
    bool tooLong_ = false;
    QTimer bound_;
};

} // namespace kanalino
