#pragma once
// One update check: fetches the update description from the update server, judges the
// offered version against the running one and either opens the "Update Information" window
// or tells the user how the check ended. A requested check says when the running version is
// the newest and when the check failed; a quiet one speaks only by opening the window.
// Made for one check and dropped afterwards. Event-loop thread only; the fetch waits for
// the reply (or the time-out) without taking user input meanwhile.

#include "update/UpdateDescription.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <functional>
#include <optional>

class QTimer;
class QUrl;
class QWidget;

class VersionChecker {
public:
    VersionChecker(const QString& appName, const QString& serverAddress, const QPixmap& logo);

    void CheckForNewVersion(bool quiet, QWidget* parent);

    QString mAppName;
    QString mServerAddress; // root URL of the update server; empty: checking is not set up
    QPixmap mLogo;
    // Where the update window saves the package.
    QString downloadFolder;
    // How long the fetch of the description may take, in milliseconds.
    int timeoutMs = 1000;
    // Tests only: given the fetch's time-out, its interval set, in place of starting it, so that
    // a test on a busy machine can start it once its own server has read the request.
    std::function<void(QTimer&)> holdTimeOut;
    Update::Version running = Update::runningVersion();

    // How the last check ended, and whether its window opened the new package.
    Update::CheckOutcome outcome = Update::CheckOutcome::NotSetUp;
    bool launchedInstaller = false;

    // The texts a requested check shows.
    static QString upToDateText(const QString& appName);
    static QString failedText();
    static QString notSetUpText();

private:
    // The body of a 2xx reply, or nothing on a time-out, a network error or another status.
    std::optional<QByteArray> fetch(const QUrl& url) const;
    void offer(const Update::Description& description, QWidget* parent);
};
