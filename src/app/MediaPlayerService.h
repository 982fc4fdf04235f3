#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace kanalino {

class BoxLink;

// Kanalino as a media player of the desktop: the media keys and the desktop's media widget zap,
// pause and set the volume on the box, and the widget shows what is on. On Linux this is MPRIS
// on the session bus (org.mpris.MediaPlayer2.kanalino); Windows has nothing of it, the service
// there is an inert stand-in.
class MediaPlayerService : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object; the copy of the TV picture goes into `folder`.
    MediaPlayerService(BoxLink& link, const QString& folder, QObject* parent = nullptr);
    ~MediaPlayerService() override;

    // Appears on the session bus. Without one (no desktop session) it stays away without a
    // word; a bus that turns it away gives one line for the log view (noted).
    void start();
    // Whether the desktop sees it.
    bool isPublished() const;
    // The TV picture window's newest picture, as the box encoded it: the widget's artwork.
    void showPicture(const QByteArray& encoded);

signals:
    // The desktop asked for the remote (Raise) or for the program's end (Quit).
    void raiseRequested();
    void quitRequested();
    void noted(const QString& line);

private:
    friend class TestAccess;

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace kanalino
