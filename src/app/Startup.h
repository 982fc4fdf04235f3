#pragma once

namespace kanalino {

// Start-up: single instance, then the main window and its event loop. Returns the exit code.
int main(int argc, char** argv);

} // namespace kanalino
