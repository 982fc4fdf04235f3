// What comes over the single-instance channel, as any bytes: a request line the running copy
// reads, and a reply the command's process reads in pieces of any size. A request that reads
// is written back to the same line; a reply reader never holds more than its bound, and a
// complete reply written again reads the same.

#include "FuzzCheck.h"
#include "app/RemoteCommand.h"

#include <QByteArray>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

using namespace kanalino;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
