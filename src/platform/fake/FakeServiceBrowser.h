#pragma once

#include "platform/ServiceBrowser.h"

namespace kanalino {

// Says what the test tells it to, when told to; records what it was asked.
class FakeServiceBrowser final : public ServiceBrowser {
    Q_OBJECT
public:
    void browse(const QStringList& types) override {
        browsed.append(types);
        browsing = true;
    }
    void stop() override { browsing = false; }

    // What a browsing browser would say.
    void announce(const ResolvedService& service) {
        if (browsing)
            emit resolved(service);
    }
    void finishForNow() {
        if (browsing)
            emit allForNow();
    }
    void refuse(const QString& reason) {
        if (browsing)
            emit unavailable(reason);
    }

    QList<QStringList> browsed;
    bool browsing = false;
};

} // namespace kanalino
