#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace kanalino {

class BoxLink;
struct MediaKeys;

// What the desktop's media widget is told of the box, and what its buttons do there: the
// playback status and the programme from the box link's status, the buttons the box's kind has
// keys for (its media keys), the box's volume, the TV picture's copy as artwork. changed() says
// that any of it may have changed; each button is the kind's key through BoxLink::sendKey, with
// the repeat guard.
class MprisPlayer : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object; the picture's copy goes into `folder`.
    MprisPlayer(BoxLink& link, QString folder, QObject* parent = nullptr);
    // The picture's copy goes with it.
    ~MprisPlayer() override;

    // "Playing" while the box runs, "Paused" in standby, "Stopped" when it is not known or
    // cannot be reached.
    QString playbackStatus() const;
    // The channel and what is on there (MPRIS's and xesam's names).
    QVariantMap metadata() const;
    // The box's volume, 0 to 1: the one set last, until the box tells another one.
    double volume() const;
    // How far the programme on now has run, in microseconds; 0 when none is known.
    qint64 position() const;
    // Whether the box's kind has a key (&MediaKeys::channelUp), and any of them.
    bool has(const char* MediaKeys::*key) const;
    bool canControl() const;

    // The kind's key, when it has one; nothing else.
    void press(const char* MediaKeys::*key);
    // 0 to 1, as the box has it in percent; a value beyond is taken as the nearest end.
    void setVolume(double volume);
    void raise() { emit raiseRequested(); }
    void quit() { emit quitRequested(); }

    // A picture of the television as the box encoded it; kept as a file of the owner's alone.
    void showPicture(const QByteArray& encoded);

signals:
    void changed();
    void raiseRequested();
    void quitRequested();

private:
    void statusChanged();
    void dropPicture();

    BoxLink& link_;
    QString folder_;
    int volumeShown_ = -1; // percent; -1: none known yet
    int volumeSeen_ = -1;  // the box's own figure as its status last told it
    QByteArray picture_;   // as the box sent it
    QString pictureFile_;  // its copy
    int pictureCount_ = 0; // each copy has a new name, so that the widget reads it anew
};

} // namespace kanalino
