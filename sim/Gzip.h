#pragma once

#include <QByteArray>

namespace boxsim {

// The bytes as a gzip stream (RFC 1952), as zlib writes one: what a client that asks for gzip
// must be able to read.
QByteArray gzipped(const QByteArray& data);

} // namespace boxsim
