#pragma once
// Which addresses the update check and the package download may use. Plain logic.
//
// Only HTTPS is used: the description decides what the user is offered and the package is
// installed, so both must come from a peer whose certificate is checked. The tests serve their
// own descriptions and packages over plain HTTP from 127.0.0.1; only they open that door, by a
// call the program itself never makes.

#include <QString>
#include <QUrl>

namespace UpdateUrls {

// The description's path under the server root.
inline constexpr const char* kDescriptionPath = "/RidurOrarira.xml";

// True for an https URL with a host; also for an http URL to 127.0.0.1 once the tests have
// allowed their local server.
bool isAllowed(const QUrl& url);

// For the tests' in-process server only; the program never calls it, so plain HTTP never goes
// out from the program users run.
void allowLocalTestServer(bool allowed);

// The description's URL under `serverRoot` (trailing slashes of the root ignored); an
// invalid URL when the root is empty, has a query or fragment, or is not allowed.
QUrl descriptionUrl(const QString& serverRoot);

} // namespace UpdateUrls
