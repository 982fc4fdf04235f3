// What comes over the single-instance channel, as any bytes: a request line the running copy
// reads, and a reply the command's process reads in pieces of any size. A request that reads
// is written back to the same line; a reply reads the same however its bytes are cut, is
// complete within its bound, and written again reads the same. The lock file that names the
// channel gives a token that may name a socket, or none.

#include "FuzzCheck.h"
#include "app/InstanceLock.h"
#include "app/RemoteCommand.h"

#include <QByteArray>

#include <cstdint>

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

    // The request: the first line, as the running copy reads it.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QByteArray line = lineEnd < 0 ? bytes : bytes.left(lineEnd + 1);
    if (const auto request = requestOfLine(line)) {
        const auto again = requestOfLine(requestLine(*request));
        FUZZ_CHECK(again.has_value() && *again == *request);
    }

    // The reply: what follows, whole, a byte at a time and in pieces of a length its first byte
    // chooses, reads the same.
    const QByteArray reply = lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1);
    CommandReplyReader whole;
    whole.add(reply);
    const qsizetype piece = reply.isEmpty() ? 1 : 1 + static_cast<unsigned char>(reply[0]) % 512;
    for (const qsizetype length : {qsizetype(1), piece}) {
        CommandReplyReader reader;
        qsizetype fed = 0;
        for (qsizetype at = 0; at < reply.size(); at += length) {
            if (reader.state() == CommandReplyReader::State::Reading)
                fed = qMin(at + length, reply.size());
            reader.add(reply.mid(at, length));
        }
        FUZZ_CHECK(reader.state() == whole.state());
        if (reader.state() != CommandReplyReader::State::Complete)
            continue;
        FUZZ_CHECK(reader.reply() == whole.reply());
        FUZZ_CHECK(length > 1 || fed <= kLongestCommandReply);
    }
    if (whole.state() == CommandReplyReader::State::Complete) {
        CommandReplyReader again;
        FUZZ_CHECK(again.add(replyBytes(whole.reply())) == CommandReplyReader::State::Complete);
        FUZZ_CHECK(again.reply() == whole.reply());
    }
    return 0;
}
