/*
 * Builds the single GET used for update traffic. It sends a user agent that carries the program's
 * version, and redirects wait for approval. A handler approves each redirect only when UpdateUrls
 * allows its target and aborts the reply otherwise.
 */
#include "update/UpdateNetwork.h"

#include "VornVersion.h"
#include "update/UpdateUrls.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace UpdateNetwork {

QNetworkReply* get(QNetworkAccessManager& manager, const QUrl& url)
{
    // setProxy acts on the whole manager, so later requests through this manager also go without a
    // proxy.
    if (QHostAddress(url.host()).isLoopback())
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vorn/" VORN_VERSION));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& to) {
        if (UpdateUrls::isAllowed(to))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

} // namespace UpdateNetwork
