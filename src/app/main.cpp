/*
 * Hands the process entry point to the namespaced start-up and returns its exit code.
 */
#include "app/Startup.h"

int main(int argc, char** argv) {
    return kanalino::main(argc, argv);
}
