/*
 * Works out playback status, metadata and position from the link's current status at each call;
 * only the volume shown and the picture's copy are kept here. A new status or another box ends in
 * changed(), which carries no detail, so a listener has to read the values again. In the other
 * direction, press and setVolume go straight to the link.
 */
#include "app/linux/MprisPlayer.h"

#include "box/BoxKind.h"
#include "box/BoxLink.h"

#include <QBuffer>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <cmath>

namespace kanalino {

namespace {

// The status counts in seconds, MPRIS in microseconds.
constexpr qint64 kMicroseconds = 1000 * 1000;

// The trackid of no track; the rest of /org/mpris/ is not a player's to use.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// A part of an object path for any text: letters and digits as they are, every other byte of its
// UTF-8 as _XX.
QString pathElement(const QString& text) {
    // "3sat HD" becomes "3sat_20HD". An underscore is escaped too, as _5F, so two different texts
    // never give the same element.
    QString element;
    for (const char byte : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            element += QLatin1Char(char(c));
        else
            element += QStringLiteral("_%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return element;
}

} // namespace

MprisPlayer::MprisPlayer(BoxLink& link, QString folder, QObject* parent)
    : QObject(parent), link_(link), folder_(std::move(folder)) {
    connect(&link_, &BoxLink::statusChanged, this, &MprisPlayer::statusChanged);
    // Another box: another kind's keys, and the picture was of the one before.
    connect(&link_, &BoxLink::boxChanged, this, [this] {
        dropPicture();
        emit changed();
    });
    // Takes in the status the link already has, so a volume known by now shows without waiting for
    // a signal.
    statusChanged();
}

MprisPlayer::~MprisPlayer() {
    if (!pictureFile_.isEmpty())
        QFile::remove(pictureFile_);
}

QString MprisPlayer::playbackStatus() const {
    switch (link_.status().state) {
    case BoxStatus::State::Running:
        return QStringLiteral("Playing");
    case BoxStatus::State::Standby:
        return QStringLiteral("Paused");
    case BoxStatus::State::Unknown:
    case BoxStatus::State::Unreachable:
    case BoxStatus::State::LoginAsked:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisPlayer::metadata() const {
    const BoxStatus& status = link_.status();
    const Programme& now = status.now;
    // Without a programme title the channel's name stands in; with neither, the track is kNoTrack.
    const QString title = now.title.isEmpty() ? status.channel : now.title;
    QVariantMap values;
    if (title.isEmpty()) {
        values.insert(QStringLiteral("mpris:trackid"),
                      QVariant::fromValue(QDBusObjectPath(kNoTrack)));
    } else {
        // A track is a programme on a channel: the widget starts anew with each.
        QString track = QStringLiteral("/kanalino/channel/") +
                        pathElement(status.channelId.isEmpty() ? status.channel : status.channelId);
        // The start time tells two programmes on one channel apart: channel id "1:0" and begin
        // 1700000000 give /kanalino/channel/1_3A0/programme/1700000000.
        if (now.begin > 0)
            track += QStringLiteral("/programme/%1").arg(now.begin);
        values.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(track)));
        values.insert(QStringLiteral("xesam:title"), title);
    }
    if (!status.channel.isEmpty())
        values.insert(QStringLiteral("xesam:artist"), QStringList{status.channel});
    if (!status.bouquet.isEmpty())
        values.insert(QStringLiteral("xesam:album"), status.bouquet);
    // The constant makes the product 64 bits wide: 5400 seconds are 5400000000, too much for a
    // 32-bit int.
    if (now.seconds > 0)
        values.insert(QStringLiteral("mpris:length"), qlonglong(now.seconds * kMicroseconds));
    if (!pictureFile_.isEmpty())
        values.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(pictureFile_).toString());
    return values;
}

double MprisPlayer::volume() const {
    return volumeShown_ < 0 ? 0.0 : volumeShown_ / 100.0;
}

qint64 MprisPlayer::position() const {
    const Programme& now = link_.status().now;
    if (now.seconds <= 0)
        return 0;
    // Taken from the clock, not counted: 600 seconds into a programme of 5400 gives 600000000.
    // Before its start the result is 0, after its end the full length.
    const qint64 elapsed = QDateTime::currentSecsSinceEpoch() - now.begin;
    return qBound<qint64>(0, elapsed, now.seconds) * kMicroseconds;
}

bool MprisPlayer::has(const char* MediaKeys::*key) const {
    // A missing key is an empty string; a null pointer would be dereferenced here.
    return *(link_.kind().mediaKeys.*key) != '\0';
}

bool MprisPlayer::canControl() const {
    for (const auto key : {&MediaKeys::channelUp, &MediaKeys::channelDown, &MediaKeys::play,
                           &MediaKeys::pause, &MediaKeys::playPause, &MediaKeys::stop})
        if (has(key))
            return true;
    return false;
}

void MprisPlayer::press(const char* MediaKeys::*key) {
    // A key the kind does not have: nothing, as its Can... says.
    if (has(key))
        link_.sendKey(QString::fromLatin1(link_.kind().mediaKeys.*key));
}

void MprisPlayer::setVolume(double volume) {
    // lround has no usable result for NaN, and qBound does not reliably remove it.
    if (std::isnan(volume))
        return;
    const int percent = int(std::lround(qBound(0.0, volume, 1.0) * 100));
    // Sent even when the figure shown is the same, as the box may have another by now; 0.456 goes
    // out as 46.
    link_.setVolume(percent);
    if (percent != volumeShown_) {
        volumeShown_ = percent;
        emit changed();
    }
}

void MprisPlayer::statusChanged() {
    // The volume set last stays until the box tells another figure than before.
    const int seen = link_.status().volume.percent;
    // With 30 seen and 50 set here, a further status of 30 leaves 50 shown, while 35 replaces it.
    // A negative figure is remembered as seen but leaves the volume shown as it is.
    if (seen != volumeSeen_) {
        volumeSeen_ = seen;
        if (seen >= 0)
            volumeShown_ = seen;
    }
    emit changed();
}

void MprisPlayer::showPicture(const QByteArray& encoded) {
    if (encoded == picture_)
        return;
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = QImageReader::imageFormat(&buffer);
    if (format == "jpeg")
        format = "jpg";
    // The type is read from the bytes themselves; when Qt does not know it, the picture before
    // stays.
    if (format.isEmpty())
        return;
    const QString path = QDir(folder_).filePath(
        QStringLiteral("Kanalino-picture-%1.%2").arg(++pictureCount_).arg(QLatin1String(format)));
    QFile file(path);
    // Its owner's alone from the start: what the television shows is nobody else's business.
    file.remove();
    // The permissions count only when open creates the file, hence the removal before it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(encoded) != encoded.size()) {
        file.remove();
        return;
    }
    file.close();
    // Only now that the new copy is written does the old one go, so a failure above keeps it. This
    // clears both fields and must come before they are set.
    dropPicture();
    picture_ = encoded;
    pictureFile_ = path;
    emit changed();
}

void MprisPlayer::dropPicture() {
    if (!pictureFile_.isEmpty())
        QFile::remove(pictureFile_);
    // Emits nothing: the callers do so once their own change is complete.
    pictureFile_.clear();
    picture_.clear();
}

} // namespace kanalino
