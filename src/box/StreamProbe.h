#pragma once

#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

namespace kanalino {

// The most of the stream port's answer read: its status line, or as much of it.
inline constexpr qsizetype kLongestStreamStatusLine = 256;

// The status the stream port answered, its status line's second word ("HTTP/1.0 200 OK"), from
// the first bytes of its answer: nothing while that line is still coming within its bound, 0
// when it names none.
std::optional<int> streamStatus(const QByteArray& received);

// Asks a box's stream port whether it streams a channel's address, and whether it wants a login
// for it, before a player is given the address: the status line of a GET, then the connection
// is dropped. At most 2 s.
class StreamProbe : public QObject {
    Q_OBJECT
public:
    static constexpr int kBoundMs = 2000;

    enum class Result {
        Streams,   // 2xx
        AsksLogin, // 401
        Refused,   // another status, or no connection
    };
    using Done = std::function<void(Result result, const QString& why)>;

    explicit StreamProbe(QObject* parent = nullptr);

    // Ends an earlier probe without its answer.
    void probe(const QUrl& url, Done done);
    // Ends the probe under way without its answer.
    void cancel();

private:
    void finish(Result result, const QString& why);

    QTcpSocket socket_;
    QTimer bound_;
    QByteArray received_;
    QUrl url_;
    Done done_;
};

} // namespace kanalino
