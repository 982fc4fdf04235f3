#pragma once

#include "keyring/PasswordStore.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace kanalino::test {

// A keyring in memory that answers on the next turn of the event loop, as the system's does
// later; `answers` false stands for a session without one (every request Unavailable).
// `silent` makes it one that never answers (a prompt nobody sees).
class MemoryKeyring : public PasswordStore {
public:
    explicit MemoryKeyring(bool answers = true) : answers_(answers) {}
    bool silent = false;

    void read(const QString& key, const QObject* context, Answered answered) override {
        ++reads;
        later(context, std::move(answered), [this, key] {
            if (!entries.contains(key))
                return KeyringAnswer::notFound();
            return KeyringAnswer::done(entries.value(key));
        });
    }
    void write(const QString& key, const QString& password, const QObject* context,
               Answered answered) override {
        later(context, std::move(answered), [this, key, password] {
            entries.insert(key, password);
            return KeyringAnswer::done();
        });
    }
    void remove(const QString& key, const QObject* context, Answered answered) override {
        later(context, std::move(answered), [this, key] {
            return entries.remove(key) ? KeyringAnswer::done() : KeyringAnswer::notFound();
        });
    }

    // Requests asked and not yet answered.
    int pending = 0;
    int reads = 0;
    QHash<QString, QString> entries;

private:
    template <typename Act> void later(const QObject* context, Answered answered, Act act) {
        ++pending;
        if (silent)
            return;
        QTimer::singleShot(0, &alive_,
                           [this, guard = QPointer<const QObject>(context),
                            answered = std::move(answered), act]() mutable {
                               --pending;
                               const KeyringAnswer answer =
                                   answers_ ? act()
                                            : KeyringAnswer::unavailable(
                                                  QStringLiteral("no keyring in this test"));
                               if (guard)
                                   answered(answer);
                           });
    }

    bool answers_;
    QObject alive_; // ends the answers not yet given with the keyring
};

} // namespace kanalino::test
