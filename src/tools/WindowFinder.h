#pragma once

#include "platform/WindowSystem.h"

#include <QString>

namespace kanalino {

// True when some top-level window other than `own` has a title beginning with `prefix`
// (case-sensitive; untitled windows are passed over; the first match in Z order ends the
// walk). Hidden windows are searched too: a tool that is minimised or sits in the tray still
// counts as running and is brought back rather than started a second time. *errorDescription is
// emptied, and set only when the windows cannot be listed (the result is then false).
bool findWindowByTitlePrefix(WindowSystem& windows, const QString& prefix, WindowId own,
                             QString* errorDescription = nullptr);

// Makes the window titled exactly `title` topmost (a request for window 0 when there is none),
// then activates the window with exactly that title, else the first in Z order whose title
// begins with it. Titles are compared case-sensitively, like the search, so the window
// activated is one the search would have found. False, with a description, when no window
// could be activated.
bool activateWindowByTitle(WindowSystem& windows, const QString& title, QString* errorDescription);

} // namespace kanalino
