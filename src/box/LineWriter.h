#pragma once

#include <QByteArray>
#include <functional>

namespace kanalino {

// Hands one whole line to the telnet connection; false when it was dropped because the
// connection is not established.
using LineWriter = std::function<bool(const QByteArray& line)>;

} // namespace kanalino
