#pragma once

#include <QByteArray>

namespace boxsim {

// The Linux input code of a remote key name ("KEY_OK" -> 352), or -1 for a name the box does
// not know.
int keyCode(const QByteArray& name);
// The name of a Linux input code (352 -> "KEY_OK"), or an empty array.
QByteArray keyName(int code);

constexpr int kPowerKey = 116;
constexpr int kChannelUpKey = 402;
constexpr int kChannelDownKey = 403;

} // namespace boxsim
