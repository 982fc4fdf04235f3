#pragma once

#include <QByteArray>

namespace boxsim {

// The bytes as a gzip stream (RFC 1952) of stored deflate blocks: what a client that asks for
// gzip must be able to read, without a compression library.
QByteArray gzipStored(const QByteArray& data);

} // namespace boxsim
