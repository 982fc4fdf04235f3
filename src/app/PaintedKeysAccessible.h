#pragma once

namespace kanalino {

// Makes the painted keys reachable by assistive technology: the remote window's accessible
// children are its text boxes followed by one button per painted key that does something,
// each with a name, a description (its tooltip), a place on the screen and a press action.
// Installed once; later calls do nothing.
void installPaintedKeysAccessibility();

} // namespace kanalino
