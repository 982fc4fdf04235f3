/*
 * Gets the stream's address from the box link, writes it into a playlist file and starts a player
 * on it. The address arrives in a callback, so watch() returns no result: a failure at one of the
 * steps ends the attempt and comes out as failed(). The playlist is written before the way of
 * opening is chosen, so it is there even when the player is given the address directly.
 */
#include "app/StreamOpener.h"

#include "box/BoxLink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace kanalino {

StreamOpener::StreamOpener(BoxLink& link, QString folder, QObject* parent)
    : QObject(parent), link_(link), folder_(std::move(folder)) {
    openWithDesktop = [](const QUrl& playlist) { return QDesktopServices::openUrl(playlist); };
}

QString StreamOpener::playlistPath() const {
    return QDir(folder_).filePath(QStringLiteral("Kanalino.m3u"));
}

void StreamOpener::watch() {
    link_.resolveStream([this](const QUrl& address, const QString& failure) {
        if (address.isEmpty())
            return emit failed(tr("Watch on this PC: ") + failure);
        open(address);
    });
}

bool StreamOpener::writePlaylist(const QUrl& address, QString* why) const {
    QString channel = link_.status().channel;
    // A line break in the channel name would end the #EXTINF line early and let the rest pass for
    // an entry of its own.
    channel.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray text =
        "#EXTM3U\n#EXTINF:-1," + channel.toUtf8() + '\n' + address.toEncoded() + '\n';
    QFile file(playlistPath());
    // Its owner's alone from the start: the address may hold the box's password.
    file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text) != text.size()) {
        *why = tr("%1 cannot be written: %2")
                   .arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    return true;
}

void StreamOpener::open(const QUrl& address) {
    QString why;
    if (!writePlaylist(address, &why))
        return emit failed(tr("Watch on this PC: ") + why);
    const QUrl playlist = QUrl::fromLocalFile(playlistPath());
    if (player_.trimmed().isEmpty()) {
        if (!openWithDesktop(playlist))
            emit failed(tr("Watch on this PC: the desktop has no player for %1")
                            .arg(QDir::toNativeSeparators(playlistPath())));
        return;
    }
    // Split before %u is filled in, so a playlist path with spaces stays one argument: "player
    // --fs %u" gives the program player and the arguments --fs and %u.
    QStringList arguments = QProcess::splitCommand(player_);
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    // A password goes to the player by way of the playlist, never on its command line.
    const QString given =
        address.password().isEmpty() ? address.toString(QUrl::FullyEncoded) : playlistPath();
    bool placed = false;
    for (QString& argument : arguments) {
        if (argument.contains(QLatin1String("%u"))) {
            argument.replace(QLatin1String("%u"), given);
            placed = true;
        }
    }
    // Without a %u in the command, the address or playlist path becomes the last argument, after
    // --fs in "player --fs".
    if (!placed)
        arguments.append(given);
    if (program.isEmpty() || !QProcess::startDetached(program, arguments))
        emit failed(tr("Watch on this PC: the player \"%1\" could not be started").arg(program));
}

} // namespace kanalino
