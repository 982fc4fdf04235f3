#pragma once

#include "box/BoxStatus.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

namespace kanalino {

// Where the box's web server is, and the Basic authentication it asks for (none without a user).
struct WebAccess {
    QString host{};
    quint16 port = 80;
    QString user{};
    QString password{}; // goes into the Authorization header only
    bool tls = false;   // https: the one certificate pinned below, or nothing is sent
    // The accepted certificate's SHA-256, in Base64 (as stored) or hex, with or without
    // colons; empty: none yet.
    QString pinnedSha256{};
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
        // CertificateAsked: the box's TLS certificate is not the one accepted (or none was);
        // nothing of the request went out.
        enum class Outcome { Answered, Failed, LoginAsked, CertificateAsked };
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

    // The certificate certificateToDecide() named becomes the pinned one, and requests go out
    // again; another fingerprint is ignored.
    void acceptCertificate(const QString& sha256);
    // Asks again about the certificate the box shows, at its next request (after a refusal).
    void askAgainAboutCertificate();
    // A certificate waits for a decision (or was refused): requests fail without connecting.
    bool certificatePending() const { return !undecided_.isEmpty(); }
    // A session cookie of the box is held: requests carry it instead of the password.
    bool holdsSession() const { return !heldSession().isEmpty(); }
    // Whether Basic authentication may go to `host` over plain HTTP: only within the private
    // and link-local ranges (and names that stay on the local network).
    static bool mayAuthenticateInClear(const QString& host);
    // The line of a certificate that is not the pinned one, with both fingerprints.
    static QString certificateText(const QString& where, const QString& seen,
                                   const QString& pinned);
    // "AB:CD:..." of a certificate's DER bytes.
    static QString fingerprintOf(const QByteArray& der);
    // A pin's 32 bytes from hex (colons or none) or Base64; empty when it is none of them.
    static QByteArray digestOf(const QString& pin);
    // A pin as the settings keep it: Base64, 44 characters, within the 49 a value may have.
    static QString storedPin(const QString& pin);
    // A pin as a person compares it: "AB:CD:..."; empty when it is no SHA-256.
    static QString shownFingerprint(const QString& pin);

signals:
    // The box showed a certificate other than the pinned one, both as "AB:CD:..." (`pinned`
    // empty: none was pinned). Nothing is sent until acceptCertificate(); told once per
    // certificate.
    void certificateToDecide(const QString& sha256, const QString& pinned);

private:
    struct Request {
        QByteArray target;
        Done done;
        Limits limits;
        bool withoutSession = false; // the box forgot its session: the password goes again
    };
    void startNext();
    void failSoon(const Done& done, Answer::Outcome outcome, const QString& failure);
    void readSome(QNetworkReply* reply);
    void finish(QNetworkReply* reply);
    // Whether the reply's peer shows the pinned certificate; remembers one that does not.
    bool showsPinned(QNetworkReply* reply, const QList<QSslError>& errors = {});
    QString sessionKey() const;
    QByteArray heldSession() const;
    void keepSession(QNetworkReply* reply);

    WebAccess access_;
    QNetworkAccessManager manager_;
    std::deque<Request> waiting_;
    QPointer<QNetworkReply> current_;
    Request currentRequest_; // its target and limits, to ask again once the session is gone
    bool sentSession_ = false;
    bool sentPassword_ = false;
    Done currentDone_;
    QString seenCertificate_; // the current reply's peer's, where it was not the pinned one
    QString undecided_;       // the certificate that waits for a decision
    struct Session {
        QByteArray authorization; // what opened it
        QByteArray cookie;        // "name=value; ..."
    };
    QHash<QString, Session> sessions_; // by scheme, host and port, as long as the program runs
    QByteArray body_;
    qint64 longest_ = kLongestAnswer; // the request under way's
    bool tooLong_ = false;
    QTimer bound_;
};

} // namespace kanalino
