#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace boxsim {

// The simulated box's channels, bouquets and programme guide, the same for every kind: each
// kind writes them in its firmware's shapes.
struct SimChannel {
    QString name;
    QByteArray serviceRef; // Enigma2's "1:0:19:283D:3FB:1:C00000:0:0:0:"
    QByteArray channelId;  // Neutrino's "c003fb0001283d"
};

struct SimBouquet {
    QString name;
    int number;            // Neutrino's, from 1 with gaps
    QByteArray serviceRef; // Enigma2's bouquet reference
    QList<int> channels;   // indices into Guide::channels
    int firstNumber;       // the number before its first channel's
};

struct SimProgramme {
    QString title;
    qint64 begin = 0;
    qint64 seconds = 0;
    int eventId = 0;
};

struct Guide {
    QList<SimChannel> channels;
    QList<SimBouquet> bouquets;
    bool epg = false; // programmes are known (with --channels)

    // Three channels, the first named `firstName`, without programmes (the box as it always
    // was); with `count` above 0, that many channels in two bouquets, with programmes.
    static Guide make(const QString& firstName, int count);

    int indexOfRef(const QByteArray& ref) const;
    int indexOfId(const QByteArray& id) const;
    const SimBouquet* bouquetOfRef(const QByteArray& ref) const;
    const SimBouquet* bouquetNumbered(int number) const;

    // The programme on at `at`, the one after, and every one from `from` for `hours`.
    SimProgramme on(int channel, qint64 at) const;
    SimProgramme after(int channel, qint64 at) const;
    QList<SimProgramme> programmes(int channel, qint64 from, int hours) const;
};

// The television's picture: the channel's name on a dark screen, 640 × 360.
QImage tvPicture(const QString& channel);

} // namespace boxsim
