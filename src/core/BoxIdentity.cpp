#include "core/BoxIdentity.h"

namespace kanalino {

bool BoxIdentity::isAt(const QString& other) const {
    return address.compare(other, Qt::CaseInsensitive) == 0;
}

} // namespace kanalino
