#include "app/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace kanalino {

bool WindowDragger::press(QMouseEvent* event) {
    dragging_ = false;
    QWindow* handle = window_->windowHandle();
    // The window manager's move loop follows the left button; for the other buttons the
    // window moves itself, so every button drags the same way.
    if (event->button() == Qt::LeftButton && handle != nullptr && handle->startSystemMove()) {
        event->accept();
        return true;
    }
    dragging_ = true;
    pressGlobal_ = event->globalPosition().toPoint();
    windowAtPress_ = window_->pos();
    event->accept();
    return false;
}

void WindowDragger::move(QMouseEvent* event) {
    if (!dragging_)
        return;
    window_->move(windowAtPress_ + event->globalPosition().toPoint() - pressGlobal_);
    event->accept();
}

void WindowDragger::release(QMouseEvent* event) {
    if (!dragging_)
        return;
    if (event->buttons() == Qt::NoButton)
        dragging_ = false;
    event->accept();
}

} // namespace kanalino
