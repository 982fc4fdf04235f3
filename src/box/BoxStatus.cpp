/*
 * Gives each box state its colour and words from one table, and builds the status line from them.
 */
#include "box/BoxStatus.h"

namespace kanalino {

namespace {

struct StateLook {
    BoxStatus::State state;
    quint32 rgb;
    const char* words;
};

// Unreachable and LoginAsked share one red, so only the words tell them apart. Unknown must stay
// first: lookOf falls back to entry 0 for a state without a row.
constexpr StateLook kLooks[] = {
    {BoxStatus::State::Unknown, 0x9A9A9A, "not known yet"},
    {BoxStatus::State::Running, 0x2FD24A, "running"},
    {BoxStatus::State::Standby, 0xFFB000, "in standby"},
    {BoxStatus::State::Unreachable, 0xE8261C, "unreachable"},
    {BoxStatus::State::LoginAsked, 0xE8261C, "asks for a user name and password"},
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
    return QString::fromLatin1(lookOf(state).words);
}

QString BoxStatus::describe(const QString& address) const {
    // Both values are filled in by one call, so a "%2" inside the address would stay as it is. A
    // running box "den" on channel "News" reads "Box den: running, News".
    QString text = QStringLiteral("Box %1: %2").arg(address, words());
    if (state == State::Running && !channel.isEmpty())
        text += QStringLiteral(", ") + channel;
    return text;
}

} // namespace kanalino
