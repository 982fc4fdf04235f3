// What comes over the single-instance channel, as any bytes: a request line the running copy
// reads, and a reply the command's process reads in pieces of any size. A request that reads
// is written back to the same line; a reply reader never holds more than its bound, and a
// complete reply written again reads the same. The lock file that names the channel gives a
// token that may name a socket, or none.

#include "FuzzCheck.h"
#include "app/InstanceLock.h"
#include "app/RemoteCommand.h"

#include <QByteArray>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace kanalino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A lock file, of which the first 256 bytes are read: at most 32 lower-case hex digits.
    const QByteArray lock(reinterpret_cast<const char*>(data),
                          qsizetype(qMin<std::size_t>(size, 256)));
    const QByteArray token = InstanceLock::tokenIn(lock);
    FUZZ_CHECK(token.size() <= 32);
    for (const char c : token)
        FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!token.isEmpty())
        FUZZ_CHECK(InstanceLock::tokenIn(InstanceLock::contents(1, token)) == token);

    FuzzedDataProvider input(data, size);
    const std::string line = input.ConsumeRandomLengthString(4096);
    if (const auto request = requestOfLine(QByteArray(line.data(), qsizetype(line.size())))) {
        const auto again = requestOfLine(requestLine(*request));
        FUZZ_CHECK(again.has_value() && *again == *request);
    }

    CommandReplyReader reader;
    qsizetype fed = 0;
    while (input.remaining_bytes() > 0 && reader.state() == CommandReplyReader::State::Reading) {
        const std::string piece = input.ConsumeRandomLengthString(512);
        fed += qsizetype(piece.size());
        reader.add(QByteArray(piece.data(), qsizetype(piece.size())));
    }
    if (reader.state() == CommandReplyReader::State::Complete) {
        FUZZ_CHECK(fed <= kLongestCommandReply);
        CommandReplyReader again;
        FUZZ_CHECK(again.add(replyBytes(reader.reply())) == CommandReplyReader::State::Complete);
        FUZZ_CHECK(again.reply() == reader.reply());
    }
    return 0;
}
