#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kanalino {

// What the box's guide says: its bouquets, their channels and what is on. Values only; each
// kind reads them from its own answers.

// A programme: its title, when it begins (seconds since 1970) and how long it runs.
struct Programme {
    QString title{};
    qint64 begin = 0;
    qint64 seconds = 0;

    // A title and a time that can be a programme's: after 2000, within a year from `now`, at
    // most two days long. A guide that says otherwise is not believed.
    bool plausible(qint64 now) const;
    qint64 end() const { return begin + seconds; }
    // How much of it has run at `now`, 0 to 1.
    double progress(qint64 now) const;

    friend bool operator==(const Programme&, const Programme&) = default;
};

struct Bouquet {
    QString id{}; // the kind's own: a service reference, a bouquet's number
    QString name{};
    int firstNumber = 0; // its channels' numbers follow this one, where the box numbers so

    friend bool operator==(const Bouquet&, const Bouquet&) = default;
};

struct Channel {
    int number = 0; // as the box numbers it; 0 when it does not
    QString id{};   // the kind's own: a service reference, a channel id
    QString name{};
    Programme now{}; // the title on now, where the list tells it

    friend bool operator==(const Channel&, const Channel&) = default;
};

// The box's volume: 0 to 100, and whether it is muted; unknown while `percent` is negative.
struct Volume {
    int percent = -1;
    bool muted = false;

    bool known() const { return percent >= 0; }
    friend bool operator==(const Volume&, const Volume&) = default;
};

// What a request of the guide brought: a value, or why not in plain words ("the box does not
// offer a channel list").
template <typename T> struct Outcome {
    std::optional<T> value{};
    QString failure{};

    static Outcome failed(QString why) { return {std::nullopt, std::move(why)}; }
};

// The most channels of one bouquet kept, and the longest name or title: a box may send anything.
inline constexpr qsizetype kMostChannels = 20000;
inline constexpr qsizetype kLongestGuideText = 200;

} // namespace kanalino
