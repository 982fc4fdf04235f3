#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace kanalino {

// The lock file that makes one copy of the program the running one. The running copy keeps it
// open, and the system lets go of it when the process ends, however it ends. So whether a lock
// is held never rests on the process id written in it: a restarted Wine server, or a container
// with a process-id namespace of its own, hands the same ids out again.
//
// The file holds the holder's process id (for people) and a random token, which tells one
// lock from the next at the same path.
class InstanceLock {
public:
    enum class Outcome {
        Taken,  // this copy holds the lock now
        Held,   // a live process holds it
        Failed, // neither: the folder cannot be written, say (errorString() tells)
    };

    explicit InstanceLock(const QString& path);
    // Lets go of a lock this copy holds and removes its file, unless another copy has taken the
    // lock over in the meantime.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Creates the lock file and holds it. A file left by a copy that has ended is cleared first,
    // whatever process id it names.
    Outcome tryTake();
    // The token of the lock file at the path now; empty when there is none or it is not written
    // yet.
    QByteArray holderToken() const;
    // Takes the lock from a holder that lives but does not answer: the lock file whose token is
    // `token` is moved out of the way and this copy's lock made in its place. Held when the file
    // there is no longer that lock (another copy took it over first) and a live process holds
    // the one there now.
    Outcome takeOver(const QByteArray& token);

    bool isHeld() const { return handle_ != kNoHandle; }
    // This copy's token, the same for the life of the object.
    QByteArray token() const { return token_; }
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // What a lock file holds: the process id and the token, one line each.
    static QByteArray contents(qint64 processId, const QByteArray& token);
    static QByteArray tokenIn(const QByteArray& contents);

private:
    static constexpr qintptr kNoHandle = -1;

    QString path_;
    QByteArray token_;
    qintptr handle_ = kNoHandle; // the open lock file: a descriptor, or a Windows handle
    QString error_;
};

} // namespace kanalino
