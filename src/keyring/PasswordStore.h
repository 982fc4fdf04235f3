#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kanalino {

// What a keyring said to one request.
struct KeyringAnswer {
    enum class Kind {
        Done,       // stored, removed, or read (the password below)
        NotFound,   // a read or a removal of a key the keyring does not hold
        Unavailable // no keyring answered, or it refused: the words below say why
    };
    Kind kind = Kind::Unavailable;
    QString password; // a read's
    QString why;      // the keyring's own words, never a password

    static KeyringAnswer done(const QString& password = {}) { return {Kind::Done, password, {}}; }
    static KeyringAnswer notFound() { return {Kind::NotFound, {}, {}}; }
    static KeyringAnswer unavailable(const QString& why) { return {Kind::Unavailable, {}, why}; }
};

// The system's store of secrets (the Secret Service on Linux, the Credential Manager on
// Windows) behind a small interface, so that nothing else includes the keyring's library and
// tests can stand in for it. Every request is answered once, later, on the thread that asked,
// never before the call returns and never once `context` is gone; nothing waits for it.
class PasswordStore {
public:
    using Answered = std::function<void(const KeyringAnswer&)>;

    virtual ~PasswordStore() = default;

    virtual void read(const QString& key, const QObject* context, Answered answered) = 0;
    virtual void write(const QString& key, const QString& password, const QObject* context,
                       Answered answered) = 0;
    virtual void remove(const QString& key, const QObject* context, Answered answered) = 0;
};

// The service every entry of Kanalino's is filed under.
inline constexpr char kKeyringService[] = "Kanalino";

// The entry of a box's password: "kanalino://USER@ADDRESS", or "kanalino://ADDRESS" without a
// user (the old box's telnet login), the address in lower case as host names match. The
// Credential Manager files entries by this name alone, so it names the program too.
QString passwordKey(const QString& address, const QString& user);

// The system's keyring (QtKeychain).
std::unique_ptr<PasswordStore> createSystemKeyring();

} // namespace kanalino
