/*
 * Applies one set of network rules for the box's web server from two sides: what the access
 * manager can hold, and what has to be set on each request. The redirect rule is in both, so a
 * request built here keeps it under another manager.
 */
#include "box/BoxRequests.h"

#include <QNetworkProxy>

namespace kanalino {

void useBoxPolicy(QNetworkAccessManager& manager) {
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QNetworkRequest boxRequest(const QUrl& url, const QByteArray& authorization) {
    QNetworkRequest request(url);
    // No header at all for an empty value, rather than one without content.
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

} // namespace kanalino
