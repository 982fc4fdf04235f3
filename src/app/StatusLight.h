#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace kanalino {

// The box's status light in the bezel of the remote's display: a small round light in the
// status's colour, drawn as a shape so that it stays crisp on a dense screen, with the status
// in words as its tooltip and accessible description. Clicks go through to the window.
class StatusLight : public QWidget {
    Q_OBJECT
public:
    explicit StatusLight(QWidget* parent);

    // The colour (0xRRGGBB) and the words ("Box 192.168.1.20: running, Das Erste HD").
    void showStatus(quint32 rgb, const QString& description);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

} // namespace kanalino
