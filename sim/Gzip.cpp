/*
 * Packs bytes into a gzip stream without shrinking them: a ten-byte header, blocks of plain data,
 * then the checksum and length of the input.
 */
#include "Gzip.h"

#include <array>
#include <cstdint>

namespace boxsim {

namespace {

std::uint32_t crc32(const QByteArray& data) {
    // Built once, on the first call; each entry holds the effect of eight shifts, so the loop
    // below handles a byte at a time.
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendLittleEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray gzipStored(const QByteArray& data) {
    // Magic, deflate, no flags, no time, no extra flags, Unix.
    QByteArray out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    constexpr qsizetype kMaxBlock = 0xFFFF;
    qsizetype offset = 0;
    // The body runs once even for empty input, as a stream needs a final block.
    do {
        const qsizetype length = qMin(kMaxBlock, data.size() - offset);
        const bool last = offset + length == data.size();
        // 70000 bytes give a block of 65535 marked 0, then one of 4465 marked 1.
        out += static_cast<char>(last ? 1 : 0);
        appendLittleEndian(out, static_cast<std::uint32_t>(length), 2);
        // A reader checks the length against this complement.
        appendLittleEndian(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
        out += data.mid(offset, length);
        offset += length;
    } while (offset < data.size());
    appendLittleEndian(out, crc32(data), 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(data.size()), 4);
    return out;
}

} // namespace boxsim
