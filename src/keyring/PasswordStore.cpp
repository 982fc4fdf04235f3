#include "keyring/PasswordStore.h"

namespace kanalino {

QString passwordKey(const QString& address, const QString& user) {
    const QString at = address.trimmed().toLower();
    return QStringLiteral("kanalino://") + (user.isEmpty() ? at : user + u'@' + at);
}

} // namespace kanalino
