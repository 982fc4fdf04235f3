// The guide's answers of both kinds of web server: any bytes a box may send. Every reader
// returns nothing or values in their bounds: at most the most channels a list keeps, names and
// titles within their length, ids that may go into a request, numbers from 0 to 1000000,
// volumes from 0 to 100.

#include "FuzzCheck.h"
#include "box/ControlApi.h"
#include "box/kinds/enigma2/Enigma2Answers.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace kanalino;

namespace {

// An empty text passes here, so a reader may leave a title out; where a name is required, the
// caller checks for that itself.
void checkText(const QString& text) {
    FUZZ_CHECK(text.size() <= kLongestGuideText);
    FUZZ_CHECK(text == text.trimmed());
}

void checkProgramme(const Programme& programme) {
    checkText(programme.title);
    // The time is a constant and not the clock, so an input that fails once fails again when
    // replayed. A NaN, as from dividing zero by a zero length, fails both comparisons and so ends
    // the run too.
    const double run = programme.progress(1700000000);
    FUZZ_CHECK(run >= 0 && run <= 1);
}

// With controlIds set, each id must also pass isControlId; otherwise it only has to be non-empty.
// An empty list passes.
void checkChannels(const QList<Channel>& channels, bool controlIds) {
    FUZZ_CHECK(channels.size() <= kMostChannels);
    for (const Channel& channel : channels) {
        checkText(channel.name);
        FUZZ_CHECK(!channel.name.isEmpty());
        FUZZ_CHECK(!channel.id.isEmpty());
        if (controlIds)
            FUZZ_CHECK(isControlId(channel.id));
        FUZZ_CHECK(channel.number >= 0 && channel.number <= 1000000);
        checkProgramme(channel.now);
    }
}

// Ids are only checked for being non-empty, since both kinds of answer come through here; the
// stricter isControlId check is left to the caller.
void checkBouquets(const QList<Bouquet>& bouquets) {
    FUZZ_CHECK(bouquets.size() <= kMostChannels);
    for (const Bouquet& bouquet : bouquets) {
        checkText(bouquet.name);
        FUZZ_CHECK(!bouquet.name.isEmpty() && !bouquet.id.isEmpty());
        FUZZ_CHECK(bouquet.firstNumber >= 0 && bouquet.firstNumber <= 1000000);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same bytes go to the readers of both kinds, so each also meets input shaped for the
    // other.
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));

    // nhttpd's plain lines.
    const QList<Bouquet> bouquets = controlBouquets(body);
    checkBouquets(bouquets);
    for (const Bouquet& bouquet : bouquets)
        FUZZ_CHECK(isControlId(bouquet.id));
    checkChannels(controlChannels(body), true);
    const QHash<QString, Programme> now = controlNowList(body);
    FUZZ_CHECK(now.size() <= kMostChannels);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        FUZZ_CHECK(isControlId(it.key()));
        checkProgramme(it.value());
    }
    const auto [on, next] = controlNowAndNext(body, 1700000000);
    checkProgramme(on);
    checkProgramme(next);
    // The begin counts as on air and the end does not: a programme beginning at 1700000000 passes,
    // one ending at 1700000000 fails. Without a title the times are not compared.
    if (!on.title.isEmpty())
        FUZZ_CHECK(on.begin <= 1700000000 && 1700000000 < on.end());
    if (const auto volume = controlVolume(body))
        FUZZ_CHECK(*volume >= 0 && *volume <= 100);
    (void)controlMuted(body);

    // OpenWebif's JSON.
    if (const auto listed = enigma2Bouquets(body))
        checkBouquets(*listed);
    if (const auto listed = enigma2Channels(body, 7))
        checkChannels(*listed, false);
    const QHash<QString, Programme> e2now = enigma2NowList(body);
    FUZZ_CHECK(e2now.size() <= kMostChannels);
    for (const Programme& programme : e2now)
        checkProgramme(programme);
    // Channel and bouquet names may be empty here, unlike those in the lists above.
    if (const auto current = enigma2Current(body)) {
        checkText(current->channel);
        checkText(current->bouquet);
        checkProgramme(current->now);
        checkProgramme(current->next);
    }
    // Only the length is bounded; spaces at either end are allowed, which checkText would refuse.
    if (const auto refusal = enigma2ZapRefusal(body))
        FUZZ_CHECK(refusal->size() <= kLongestGuideText);
    if (const auto volume = enigma2Volume(body))
        FUZZ_CHECK(volume->percent >= 0 && volume->percent <= 100);
    return 0;
}
