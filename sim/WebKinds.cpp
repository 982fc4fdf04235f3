/*
 * Finds a kind by exact name by asking each function in kKinds for its object.
 */
#include "WebKind.h"

namespace boxsim {

// Each kind's file defines its own.
const WebKind& telnetBoxWeb();
const WebKind& neutrinoWeb();
const WebKind& enigma2Web();

namespace {

using Kind = const WebKind& (*)();

// A new kind needs a declaration above and an entry here; webKindNames() lists them in this order.
constexpr Kind kKinds[] = {&telnetBoxWeb, &neutrinoWeb, &enigma2Web};

} // namespace

const WebKind* webKindNamed(const QByteArray& name) {
    for (const Kind kind : kKinds)
        if (name == kind().name)
            return &kind();
    return nullptr;
}

QList<QByteArray> webKindNames() {
    QList<QByteArray> names;
    for (const Kind kind : kKinds)
        names.append(kind().name);
    return names;
}

} // namespace boxsim
