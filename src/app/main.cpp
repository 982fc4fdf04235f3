#include "app/Startup.h"

int main(int argc, char** argv) {
    return kanalino::Main(argc, argv);
}
