// What the scan's probes read: any bytes an address of the local network may send back. The
// HTTP reader gives a status of three digits and a body within what came; the Neutrino readers
// one printable line within its bound; the telnet reader answers only with "no" to options,
// three bytes each, and the same however the bytes are cut.

#include "FuzzCheck.h"
#include "box/kinds/neutrino/NeutrinoAnswers.h"
#include "discovery/ProbeAnswers.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace kanalino;

namespace {

void checkLine(const QString& line) {
    FUZZ_CHECK(line.size() <= 64);
    FUZZ_CHECK(line == line.trimmed());
    for (const QChar c : line)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() < 0x7f);
}

void checkReplies(const QByteArray& replies) {
    FUZZ_CHECK(replies.size() % 3 == 0);
    for (qsizetype i = 0; i < replies.size(); i += 3) {
        FUZZ_CHECK(static_cast<unsigned char>(replies[i]) == 255);
        const auto command = static_cast<unsigned char>(replies[i + 1]);
        FUZZ_CHECK(command == 252 || command == 254); // WONT, DONT
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto answer = readHttpAnswer(input)) {
        FUZZ_CHECK(answer->status >= 100 && answer->status <= 999);
        FUZZ_CHECK(answer->body.size() <= qMin(input.size(), kProbeAnswerLimit));
        FUZZ_CHECK(input.left(kProbeAnswerLimit).contains(answer->body));
    }
    const QString info = neutrinoInfo(input);
    checkLine(info);
    FUZZ_CHECK(info.isEmpty() || info.contains(QLatin1String("neutrino"), Qt::CaseInsensitive));
    checkLine(neutrinoModel(input));

    // Whole, and cut in two at a place the input's first byte chooses.
    TelnetGreeting whole;
    const QByteArray wholeReplies = whole.feed(input);
    checkReplies(wholeReplies);
    TelnetGreeting halves;
    const qsizetype cut = input.isEmpty() ? 0 : static_cast<unsigned char>(input[0]) % input.size();
    QByteArray replies = halves.feed(input.left(cut));
    replies += halves.feed(input.mid(cut));
    checkReplies(replies);
    if (input.size() <= kProbeAnswerLimit) {
        FUZZ_CHECK(replies == wholeReplies);
        FUZZ_CHECK(halves.loginSeen() == whole.loginSeen());
    }
    return 0;
}
