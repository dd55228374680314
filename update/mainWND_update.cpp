// The main window's side of the update check: Help > "Check for update..." and the quiet
// check that follows each polling run.

#include "app/Pictures.h"
#include "mainwindow/mainWND.h"
#include "update/VersionChecker.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#ifndef VORN_UPDATE_SERVER
#define VORN_UPDATE_SERVER ""
#endif

mainWND::UpdateSetup mainWND::defaultUpdateSetup()
{
    UpdateSetup setup;
    setup.serverRoot = QStringLiteral(VORN_UPDATE_SERVER);
    // The desktop, where the user sees the package at once; where there is none, the
    // download folder, else the home folder.
    for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QDir(folder).exists()) {
            setup.downloadFolder = folder;
            return setup;
        }
    }
    setup.downloadFolder = QDir::homePath();
    return setup;
}

namespace {
// A check lets the event loop run while it waits for the server and while its window is
// open; a timer that fires meanwhile must not start a second check over the first.
bool checkRunning = false;
} // namespace

void mainWND::CheckForUpdates(bool quiet)
{
    if (checkRunning)
        return;
    checkRunning = true;
    const auto done = qScopeGuard([] { checkRunning = false; });
    VersionChecker checker(QStringLiteral("Vorn"), updateSetup.serverRoot, Pictures::Vorn_icon128());
    checker.downloadFolder = updateSetup.downloadFolder.isEmpty() ? defaultUpdateSetup().downloadFolder
                                                                  : updateSetup.downloadFolder;
    checker.timeoutMs = updateSetup.timeoutMs;
    checker.holdTimeOut = updateSetup.holdTimeOut;
    checker.CheckForNewVersion(quiet, this);
    // The new package is open: the program quits the ordinary way, which still asks about
    // unsaved comments and data.
    if (checker.launchedInstaller)
        close();
}

void mainWND::chkUPDTimer_Action()
{
    // Once per end of a polling run, not every ten seconds.
    chkUPDTimer->stop();
    CheckForUpdates(true);
}
