#include "app/Startup.h"

#include <QApplication>

namespace kanalino {

int Main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

} // namespace kanalino
