// Answers of the boxes' web servers: any bytes a box may send. Every reader returns nothing or
// a value in its own shape (a MAC as six upper-case pairs, a channel id as lower-case hex, a name
// within its bound), and a MAC read back reads the same. The stream port's status line reads the
// same however its bytes come, from no more than its bound.

#include "FuzzCheck.h"
#include "box/AnswerReading.h"
#include "box/StreamProbe.h"
#include "box/kinds/enigma2/Enigma2Answers.h"
#include "box/kinds/neutrino/NeutrinoAnswers.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

using namespace kanalino;

namespace {

constexpr qsizetype kLongestName = 512;

bool isUpperHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

void checkMac(const QString& mac) {
    if (mac.isEmpty())
        return;
    FUZZ_CHECK(mac.size() == 17);
    bool allZero = true;
    for (qsizetype i = 0; i < mac.size(); ++i) {
        if (i % 3 == 2) {
            FUZZ_CHECK(mac[i] == u':');
            continue;
        }
        FUZZ_CHECK(isUpperHex(mac[i]));
        allZero = allZero && mac[i] == u'0';
    }
    FUZZ_CHECK(!allZero);
    FUZZ_CHECK(normalisedMac(mac) == mac);
}

void checkChannelId(const QByteArray& id) {
    FUZZ_CHECK(id.size() <= 32);
    for (const char c : id)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));

    if (isNeutrinoOk(body))
        FUZZ_CHECK(body.trimmed() == "ok");
    (void)isEnigma2Ok(body);

    if (const auto standby = neutrinoInStandby(body))
        FUZZ_CHECK(body.trimmed() == (*standby ? "on" : "off"));

    // The channel list is looked up by the id its own first line names, as a box answering
    // /control/zapto with the id of a channel in its list.
    const QByteArray id = neutrinoChannelId(body.left(body.indexOf('\n')));
    checkChannelId(id);
    checkChannelId(neutrinoChannelId(body));
    const QString name = neutrinoChannelName(body, id);
    FUZZ_CHECK(name.size() <= kLongestName);
    if (id.isEmpty())
        FUZZ_CHECK(name.isEmpty());

    if (const auto status = enigma2Status(body))
        FUZZ_CHECK(status->channel.size() <= kLongestName);

    // A box's own name: one line of printable text, within its bound, as simplified.
    const QString boxName = enigma2Name(body);
    FUZZ_CHECK(boxName.size() <= 2 * 64 + 1);
    FUZZ_CHECK(boxName == boxName.simplified());
    for (const QChar c : boxName)
        FUZZ_CHECK(c.isPrint());

    checkMac(neutrinoMac(body));
    checkMac(enigma2Mac(body));
    checkMac(normalisedMac(QString::fromUtf8(body)));
    checkMac(normalisedMac(QString::fromLatin1(body)));

    // As the probe reads it: what has come, up to the bound, until the status is there; here in
    // pieces of a length the input's first byte chooses.
    const std::optional<int> status = streamStatus(body);
    FUZZ_CHECK(status == streamStatus(body.left(kLongestStreamStatusLine)));
    if (body.size() >= kLongestStreamStatusLine)
        FUZZ_CHECK(status.has_value());
    const qsizetype piece = body.isEmpty() ? 1 : 1 + static_cast<unsigned char>(body[0]) % 64;
    QByteArray received;
    std::optional<int> read;
    for (qsizetype at = 0; at < body.size() && !read; at += piece) {
        received += body.mid(at, qMin(piece, kLongestStreamStatusLine - received.size()));
        read = streamStatus(received);
    }
    FUZZ_CHECK(received.size() <= kLongestStreamStatusLine);
    FUZZ_CHECK(read == status);
    return 0;
}
