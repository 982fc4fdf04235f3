#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace kanalino {

// Lets the user drag an undecorated window by its bare picture. The owner decides what is
// bare picture and forwards that press and the following moves and release. The window
// manager moves the window where it offers to; otherwise the window follows the mouse
// until the button is released. The position is not kept anywhere.
class WindowDragger {
public:
    explicit WindowDragger(QWidget* window) : window_(window) {}

    // Any button starts a drag. Returns true when the window manager took the drag over.
    bool press(QMouseEvent* event);
    void move(QMouseEvent* event);
    void release(QMouseEvent* event);

private:
    QWidget* window_;
    bool dragging_ = false;
    QPoint pressGlobal_;
    QPoint windowAtPress_;
};

} // namespace kanalino
