#pragma once
// The one way the update check and the download go out on the network: a GET that follows
// a redirect only to an address the update rules allow, keeps the certificate checks of
// HTTPS, and reaches 127.0.0.1 without a proxy. Event-loop thread only.

#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace UpdateNetwork {

// Starts the GET; the reply belongs to `manager`. The URL must be allowed (UpdateUrls).
QNetworkReply* get(QNetworkAccessManager& manager, const QUrl& url);

} // namespace UpdateNetwork
