#include "update/UpdateUrls.h"

namespace UpdateUrls {

namespace {
bool localTestServerAllowed = false;
} // namespace

void allowLocalTestServer(bool allowed) { localTestServerAllowed = allowed; }

bool isAllowed(const QUrl& url)
{
    // A URL that carries user info is refused even over https.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return localTestServerAllowed && scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

QUrl descriptionUrl(const QString& serverRoot)
{
    QString root = serverRoot.trimmed();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    const QUrl base(root, QUrl::StrictMode);
    if (root.isEmpty() || !isAllowed(base) || base.hasQuery() || base.hasFragment())
        return {};
    QUrl url = base;
    url.setPath(base.path() + QString::fromLatin1(kDescriptionPath));
    return url;
}

} // namespace UpdateUrls
