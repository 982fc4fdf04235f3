#include "keyring/PasswordStore.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace kanalino {

namespace {

// QtKeychain's jobs, started and left to delete themselves; each job's end is its answer.
class SystemKeyring : public PasswordStore {
public:
    void read(const QString& key, const QObject* context, Answered answered) override {
        auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kKeyringService));
        start(job, key, context, std::move(answered));
    }

    void write(const QString& key, const QString& password, const QObject* context,
               Answered answered) override {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kKeyringService));
        job->setTextData(password);
        start(job, key, context, std::move(answered));
    }

    void remove(const QString& key, const QObject* context, Answered answered) override {
        auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kKeyringService));
        start(job, key, context, std::move(answered));
    }

private:
    static void start(QKeychain::Job* job, const QString& key, const QObject* context,
                      Answered answered) {
        job->setKey(key);
        job->setAutoDelete(true);
        // Never a file in the clear where the keyring is missing: the settings file says so
        // itself, and the person is told.
        job->setInsecureFallback(false);
        QObject::connect(
            job, &QKeychain::Job::finished, context,
            [answered = std::move(answered)](QKeychain::Job* done) { answered(answerOf(*done)); });
        job->start();
    }

    static KeyringAnswer answerOf(QKeychain::Job& job) {
        switch (job.error()) {
        case QKeychain::NoError: {
            auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(&job);
            return KeyringAnswer::done(read ? read->textData() : QString());
        }
        case QKeychain::EntryNotFound:
            return KeyringAnswer::notFound();
        default:
            return KeyringAnswer::unavailable(job.errorString());
        }
    }
};

} // namespace

std::unique_ptr<PasswordStore> createSystemKeyring() {
    return std::make_unique<SystemKeyring>();
}

} // namespace kanalino
