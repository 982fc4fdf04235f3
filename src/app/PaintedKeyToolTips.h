#pragma once

#include <QObject>

class QWidget;

namespace kanalino {

// Shows what a painted key does, and which key drives it in keyboard mode, while the pointer
// rests on it. Owned by the window it watches.
class PaintedKeyToolTips : public QObject {
public:
    explicit PaintedKeyToolTips(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

} // namespace kanalino
