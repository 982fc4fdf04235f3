#include "box/GuideRequest.h"

namespace kanalino {

namespace {
constexpr int kNotFound = 404;
} // namespace

QString guideFailure(const BoxWebClient::Answer& failed, const QString& what) {
    if (failed.status == kNotFound)
        return QStringLiteral("the box does not offer %1").arg(what);
    return failed.failure;
}

QString unreadableFailure(const BoxWebClient& web, const QString& what) {
    return QStringLiteral("%1 gave an answer that does not read as %2").arg(web.target(), what);
}

} // namespace kanalino
