#pragma once
// Which addresses the update check and the package download may use. Plain logic.
//
// Only HTTPS reaches the outside: the description decides what the user is offered and the
// package is installed, so both must come from a peer whose certificate is checked. Plain
// HTTP is accepted for 127.0.0.1 alone, where the tests serve their own descriptions.

#include <QString>
#include <QUrl>

namespace UpdateUrls {

// The description's path under the server root.
inline constexpr const char* kDescriptionPath = "/RidurOrarira.xml";

// True for an https URL with a host, or an http URL to 127.0.0.1.
bool isAllowed(const QUrl& url);

// The description's URL under `serverRoot` (trailing slashes of the root ignored); an
// invalid URL when the root is empty, has a query or fragment, or is not allowed.
QUrl descriptionUrl(const QString& serverRoot);

} // namespace UpdateUrls
