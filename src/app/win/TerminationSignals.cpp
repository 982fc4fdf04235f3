#include "app/TerminationSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>

namespace kanalino {

// taskkill (without /F) and other programs that ask this one to end post WM_CLOSE to each of
// its top-level windows: the window, but also Qt's hidden ones, such as the notification-area
// icon's, whose default handling would destroy them on the way. Those messages are taken here,
// before any window sees them, and become one request. A person's close (the close button,
// Alt+F4, the task bar's close, the window manager's under Wine) comes as WM_SYSCOMMAND
// SC_CLOSE first, whose default handling then sends the window its WM_CLOSE: that one reaches
// the window as its close event, so closing the channel list or the TV picture closes just it.
struct TerminationSignals::Watch : QAbstractNativeEventFilter {
    explicit Watch(TerminationSignals* owner) : owner(owner) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_CLOSE) {
            closing = msg->hwnd;
            return false;
        }
        if (msg->message != WM_CLOSE)
            return false;
        if (msg->hwnd == closing) {
            closing = nullptr;
            return false;
        }
        if (!requested) {
            requested = true;
            QMetaObject::invokeMethod(
                owner, [this] { emit owner->terminationRequested(); }, Qt::QueuedConnection);
        }
        return true;
    }

    TerminationSignals* owner;
    bool requested = false;
    HWND closing = nullptr; // the window a person is closing, until its WM_CLOSE comes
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
