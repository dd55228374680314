/*
 * Carries out one update check and records how it ended. CheckForNewVersion fetches the
 * description, parses it for this product, judges it against the running version, and then either
 * opens the update window or shows a message. fetch waits in a local event loop that skips user
 * input. In that loop a single-shot timer and a size limit can each abort the reply. After each
 * call the caller reads outcome and launchedInstaller.
 */
#include "update/VersionChecker.h"

#include "app/WindowHelpers.h"
#include "platform/UserInteraction.h"
#include "update/UpdateNetwork.h"
#include "update/UpdateUrls.h"
#include "update/UpdaterWindow.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

namespace {
// A description is a few kilobytes; anything far larger is not one.
constexpr qsizetype kMaxDescriptionBytes = 1024 * 1024;
} // namespace

VersionChecker::VersionChecker(const QString& appName, const QString& serverAddress, const QPixmap& logo)
    : mAppName(appName)
    , mServerAddress(serverAddress)
    , mLogo(logo)
{
}

QString VersionChecker::upToDateText(const QString& appName)
{
    return QStringLiteral("You have the most recent version of ") + appName + QStringLiteral(".");
}

QString VersionChecker::failedText()
{
    return QStringLiteral("The check for updates failed. Please try again later.");
}

QString VersionChecker::notSetUpText()
{
    return QStringLiteral("Checking for updates is not set up in this build of Vorn.");
}

void VersionChecker::CheckForNewVersion(bool quiet, QWidget* parent)
{
    launchedInstaller = false;
    // A blank or whitespace-only address stops here with NotSetUp, before any network use.
    if (mServerAddress.trimmed().isEmpty()) {
        outcome = Update::CheckOutcome::NotSetUp;
        if (!quiet)
            UI::message(parent, notSetUpText());
        return;
    }
    const QUrl url = UpdateUrls::descriptionUrl(mServerAddress);
    // An invalid URL or a failed fetch gives judge a default-built Parsed.
    const std::optional<QByteArray> body = url.isValid() ? fetch(url) : std::nullopt;
    const Update::Parsed parsed = body ? Update::parseDescription(*body, mAppName) : Update::Parsed{};
    outcome = Update::judge(parsed, running);
    switch (outcome) {
    case Update::CheckOutcome::Offer: offer(parsed.description, parent); break;
    case Update::CheckOutcome::UpToDate:
        if (!quiet)
            UI::message(parent, upToDateText(mAppName));
        break;
    case Update::CheckOutcome::Failed:
        if (!quiet)
            UI::message(parent, failedText());
        break;
    // These two outcomes stay silent even on a requested check.
    case Update::CheckOutcome::NoProduct:
    case Update::CheckOutcome::NotSetUp: break;
    }
}

std::optional<QByteArray> VersionChecker::fetch(const QUrl& url) const
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = UpdateNetwork::get(manager, url);
    QByteArray body;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Aborting ends the reply with an error, which emits finished, quits the loop and makes ok
    // false.
    QObject::connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bytes are appended as they arrive. Once the total passes 1 MiB, tooLarge is set and the
    // reply aborted, so the result is nothing.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > kMaxDescriptionBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    timeout.setInterval(timeoutMs);
    // A test hook gets the timer with its interval already set and decides itself when to start
    // it.
    if (holdTimeOut)
        holdTimeOut(timeout);
    else
        timeout.start();
    // A reply that has already finished would never emit finished again, so exec would wait
    // forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timeout.stop();
    // Picks up bytes still buffered that no readyRead delivered; skipped after an oversize abort.
    if (!tooLarge && reply->isOpen())
        body += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply without an HTTP status yields 0, which fails the 2xx range.
    const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge && status >= 200 && status < 300;
    // Cuts the lambda's connection, since it captures these locals by reference and they die on
    // return.
    reply->disconnect();
    return ok ? std::optional<QByteArray>(body) : std::nullopt;
}

void VersionChecker::offer(const Update::Description& description, QWidget* parent)
{
    auto window = std::make_unique<UpdaterWindow>(description.offered.text(), description.changes,
                                                  description.downloadUrl(), description.downloadSha256(), mAppName,
                                                  mLogo, downloadFolder, parent);
    // Centred over the main window and shown modally within it; returns when it has closed.
    GLOBAL_VARS::gCenterAllWindow(window.get(), parent, true);
    // The window's final state is read only after its modal showing has returned.
    launchedInstaller = window->state() == UpdaterWindow::State::Launched;
}
