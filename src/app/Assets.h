#pragma once

namespace kanalino {

// Registers the embedded picture and icon. They live in a static library, whose resource
// initialiser the linker would otherwise drop.
void initAssets();

} // namespace kanalino
