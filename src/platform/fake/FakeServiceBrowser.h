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
        // As a system browser does that cannot even begin.
        if (!refuseAtOnce.isEmpty())
            refuse(refuseAtOnce);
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

    QString refuseAtOnce; // when set, browse() says this at once
    QList<QStringList> browsed;
    bool browsing = false;
};

} // namespace kanalino
