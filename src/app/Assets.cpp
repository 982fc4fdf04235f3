#include "app/Assets.h"

#include <QtGlobal>

static void InitKanalinoAssets() {
    Q_INIT_RESOURCE(kanalino_assets);
}

namespace kanalino {

void InitAssets() {
    static const bool done = (InitKanalinoAssets(), true);
    (void)done;
}

} // namespace kanalino
