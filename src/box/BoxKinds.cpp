/*
 * Keeps the table of box kinds and finds a row by its stored name, falling back to the first row
 * when no name matches.
 */
#include "box/BoxKinds.h"

#include "box/kinds/enigma2/Enigma2Kind.h"
#include "box/kinds/neutrino/NeutrinoKind.h"
#include "box/kinds/telnet/TelnetKind.h"

#include <array>

namespace kanalino {

std::span<const BoxKind* const> boxKinds() {
    // Static because the returned span only points into the array. Telnet must stay first to
    // remain the default.
    static const std::array<const BoxKind*, 3> kKinds{&telnetKind(), &neutrinoKind(),
                                                      &enigma2Kind()};
    return kKinds;
}

const BoxKind& defaultBoxKind() {
    return *boxKinds().front();
}

const BoxKind& boxKindNamed(const QString& stored) {
    const QString name = stored.trimmed();
    for (const BoxKind* kind : boxKinds())
        if (name.compare(QLatin1String(kind->name), Qt::CaseInsensitive) == 0)
            return *kind;
    return defaultBoxKind();
}

} // namespace kanalino
