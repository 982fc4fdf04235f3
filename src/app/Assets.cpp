/*
 * Runs the Qt resource initialiser once per process, from a function outside any namespace as
 * Q_INIT_RESOURCE requires.
 */
#include "app/Assets.h"

#include <QtGlobal>

static void initKanalinoAssets() {
    Q_INIT_RESOURCE(kanalino_assets);
}

namespace kanalino {

void initAssets() {
    static const bool done = (initKanalinoAssets(), true);
    (void)done;
}

} // namespace kanalino
