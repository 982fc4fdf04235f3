#include "app/TerminationSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace kanalino {

// taskkill (without /F) and other programs that ask this one to end post WM_CLOSE to each of
// its top-level windows: the window, but also Qt's hidden ones, such as the notification-area
// icon's, whose default handling would destroy them on the way. The posted messages are taken
// here, before any window sees them, and become one request. A WM_CLOSE sent by the system
// itself (the task bar's close, Alt+F4) reaches the window as its close event, as usual.
struct TerminationSignals::Watch : QAbstractNativeEventFilter {
    explicit Watch(TerminationSignals* owner) : owner(owner) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || static_cast<const MSG*>(message)->message != WM_CLOSE)
            return false;
        if (!requested) {
            requested = true;
            QMetaObject::invokeMethod(
                owner, [this] { emit owner->terminationRequested(); }, Qt::QueuedConnection);
        }
        return true;
    }

    TerminationSignals* owner;
    bool requested = false;
};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (!QCoreApplication::instance())
        return;
    watch_ = std::make_unique<Watch>(this);
    QCoreApplication::instance()->installNativeEventFilter(watch_.get());
}

TerminationSignals::~TerminationSignals() {
    if (watch_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
}

} // namespace kanalino
