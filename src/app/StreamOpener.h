#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kanalino {

class BoxLink;

// "Watch on this PC": the live stream of the channel shown, in the person's own media player.
// A one-entry playlist ("#EXTM3U", "#EXTINF:-1,<channel>", the address) is written to the
// runtime folder, for its owner alone, and opened with the desktop's handler for playlists, or
// with the player the settings name (Player=, a command; %u stands for the address, or for the
// playlist where the address holds a password, which then stays off the command line).
class StreamOpener : public QObject {
    Q_OBJECT
public:
    // `link` must outlive this object; the playlist goes into `folder`.
    StreamOpener(BoxLink& link, QString folder, QObject* parent = nullptr);

    void setPlayer(const QString& command) { player_ = command; }
    void watch();

    // How a playlist is handed to the desktop (QDesktopServices by default).
    std::function<bool(const QUrl& playlist)> openWithDesktop;

    QString playlistPath() const;

signals:
    // A line for the log view: why the stream was not opened.
    void failed(const QString& text);

private:
    void open(const QUrl& address);
    bool writePlaylist(const QUrl& address, QString* why) const;

    BoxLink& link_;
    QString folder_;
    QString player_;
};

} // namespace kanalino
