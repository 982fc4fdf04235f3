#include "app/FirstStart.h"

#include "box/BoxLink.h"

namespace kanalino {

FirstStart::FirstStart(BoxLink& link, QObject* parent) : QObject(parent), link_(link) {
    connect(&link_, &BoxLink::boxChanged, this, &FirstStart::boxChanged);
}

void FirstStart::start() {
    if (link_.address().trimmed().isEmpty()) {
        waiting_ = true;
        emit addressWanted();
        return;
    }
    link_.start();
}

void FirstStart::later() {
    if (!waiting_ || startDue_)
        return;
    waiting_ = false;
    link_.start();
}

void FirstStart::boxChanged() {
    // The box made current decides, not what the address box says by the time the link starts.
    if (!waiting_ || startDue_ || link_.address().trimmed().isEmpty())
        return;
    startDue_ = true;
    // The link announces a box made current before it would start it; it is started once that
    // announcement is over, not from inside it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            startDue_ = false;
            waiting_ = false;
            link_.start();
            emit addressCame();
        },
        Qt::QueuedConnection);
}

} // namespace kanalino
