#pragma once

#include <QString>

namespace kanalino {

// What the single-instance handshake needs from the operating system.

// Tells one user's copies apart from another user's in a shared folder: the user id on Linux,
// the user name on Windows.
QString currentUserTag();

// Called by a second copy before it asks the running one to come forward. Windows lets only
// the program that has the foreground hand it on, so the second copy (just started, it has
// it) allows any process to take it. Linux needs nothing.
void allowOtherProcessToTakeForeground();

} // namespace kanalino
