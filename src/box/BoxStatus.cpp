/*
 * Turns a box status into what a person sees: the light's colour, the state in words and the
 * tooltip text. One table holds colour and words per state; describe() builds on words() and
 * programmes() and leaves out whatever is not known.
 */
#include "box/BoxStatus.h"

#include <QCoreApplication>
#include <QDateTime>

namespace kanalino {

namespace {

struct StateLook {
    BoxStatus::State state;
    quint32 rgb;
    const char* words;
};

// Unknown has to stay first, since lookOf() falls back to the first entry. The macro only marks
// the words for translation; words() looks them up at run time, under the same context.
constexpr StateLook kLooks[] = {
    {BoxStatus::State::Unknown, 0x9A9A9A, QT_TRANSLATE_NOOP("BoxStatus", "not known yet")},
    {BoxStatus::State::Running, 0x2FD24A, QT_TRANSLATE_NOOP("BoxStatus", "running")},
    {BoxStatus::State::Standby, 0xFFB000, QT_TRANSLATE_NOOP("BoxStatus", "in standby")},
    {BoxStatus::State::Unreachable, 0xE8261C, QT_TRANSLATE_NOOP("BoxStatus", "unreachable")},
    {BoxStatus::State::LoginAsked, 0xE8261C,
     QT_TRANSLATE_NOOP("BoxStatus", "asks for a user name and password")},
};

const StateLook& lookOf(BoxStatus::State state) {
    for (const StateLook& look : kLooks)
        if (look.state == state)
            return look;
    return kLooks[0];
}

} // namespace

quint32 BoxStatus::rgb() const {
    return lookOf(state).rgb;
}

QString BoxStatus::words() const {
    return QCoreApplication::translate("BoxStatus", lookOf(state).words);
}

QString BoxStatus::describe(const QString& address) const {
    QString text = QCoreApplication::translate("BoxStatus", "Box %1: %2").arg(address, words());
    if (state == State::Running && !channel.isEmpty())
        text += QStringLiteral(", ") + channel;
    if (state == State::Running) {
        const QString on = programmes();
        if (!on.isEmpty())
            text += QStringLiteral(" \u2014 ") + on;
    }
    // Unlike channel and programmes, the volume is not tied to Running: it also shows in standby,
    // once known.
    if (volume.known() && !isRed())
        text += QCoreApplication::translate("BoxStatus", "\nVolume %1 %").arg(volume.percent) +
                (volume.muted ? QCoreApplication::translate("BoxStatus", ", muted") : QString());
    return text;
}

QString BoxStatus::programmes() const {
    if (now.title.isEmpty())
        return {};
    const auto clock = [](qint64 at) {
        return QDateTime::fromSecsSinceEpoch(at).toString(QStringLiteral("hh:mm"));
    };
    QString text = now.title;
    // Without a length there is no end to show, so times and minutes are left out together and the
    // title stands alone. The minutes are not counted anew here.
    if (now.seconds > 0)
        text += QCoreApplication::translate("BoxStatus", ", %1\u2013%2 (%3 min left)")
                    .arg(clock(now.begin), clock(now.end()))
                    .arg(minutesLeft);
    if (!next.title.isEmpty())
        text += QCoreApplication::translate("BoxStatus", "; next: ") + next.title +
                (next.begin > 0 ? QStringLiteral(", ") + clock(next.begin) : QString());
    return text;
}

} // namespace kanalino
