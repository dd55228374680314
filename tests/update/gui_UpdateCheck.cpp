// The update check on the real main window against a local server: what a requested and a
// quiet check say for each kind of answer, the menu item and the timer, and the whole way
// from the check to an opened package.

#include "app/MenuBar1.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/VornHarness.h"
#include "tests/update/UpdateFixtures.h"
#include "update/OKCancelControl.h"
#include "update/UpdateUrls.h"
#include "update/UpdaterWindow.h"
#include "update/VersionChecker.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/RidurOrarira.xml");

using Reply = LocalHttpServer::Reply;

// A main window whose update server is the local one.
struct CheckRig {
    VornHarness h;
    mainWND* w = h.open();
    LocalHttpServer server;
    CheckRig()
    {
        w->updateSetup.serverRoot = server.root();
        // Ample for an answer even on a busy machine; a silent server's case starts its own.
        w->updateSetup.timeoutMs = 10000;
    }
};

} // namespace

TEST(UpdateCheck, WhatARequestedAndAQuietCheckSay)
{
    enum Expect { Window, UpToDate, Failed, Silence };
    const Update::Version running = Update::runningVersion();
    const QByteArray offered = fixtures::description(fixtures::versionFields(fixtures::newer()));
    struct Case {
        const char* what;
        Reply reply;
        Expect expect;
        QString redirectTarget = {}; // served with a newer description
    } cases[] = {
        {"a newer version", {200, offered}, Window},
        {"the same version", {200, fixtures::description(fixtures::versionFields(running))}, UpToDate},
        // Number by number: a minor of 10 does not carry into the major.
        {"an older major with minor 10",
         {200, fixtures::description(fixtures::versionFields({running.major - 1, 10, 1}))}, UpToDate},
        {"malformed XML", {200, offered.left(offered.size() - 12)}, Failed},
        {"an empty body", {200, {}}, Failed},
        {"a 404 whose page reads as a newer version", {404, offered}, Failed},
        {"a server error", {500, offered}, Failed},
        {"no answer", {200, offered, true, Reply::Kind::Silent}, Failed},
        {"a product of another name", {200, fixtures::description(fixtures::versionFields(fixtures::newer()), "Other")},
         Silence},
        {"repeated fields: the last counts",
         {200, fixtures::description(fixtures::versionFields(fixtures::newer()) + fixtures::versionFields(running))},
         UpToDate},
        {"a redirect within the allowed addresses", {302, {}, true, Reply::Kind::Whole, "/moved.xml"}, Window,
         QStringLiteral("/moved.xml")},
        // localhost is not 127.0.0.1 by name: the redirect is not followed.
        {"a redirect to another host", {302, {}, true, Reply::Kind::Whole, "elsewhere"}, Failed,
         QStringLiteral("/elsewhere.xml")},
    };
    for (bool quiet : {false, true}) {
        for (const Case& c : cases) {
            CheckRig rig;
            Reply reply = c.reply;
            if (reply.location == "elsewhere")
                reply.location = QStringLiteral("http://localhost:%1/elsewhere.xml")
                                     .arg(QUrl(rig.server.root()).port())
                                     .toUtf8();
            rig.server.serve(kPath, reply);
            QPointer<QTimer> timeOut;
            if (reply.kind == Reply::Kind::Silent) {
                // The time-out counts from the moment the server has read the request, however
                // long a busy machine takes to get there; a request that never comes still ends.
                rig.w->updateSetup.timeoutMs = 300;
                rig.w->updateSetup.holdTimeOut = [&](QTimer& t) {
                    timeOut = &t;
                    t.start(60000);
                };
                rig.server.onRequest = [&](const QString&) {
                    if (timeOut)
                        timeOut->start(rig.w->updateSetup.timeoutMs);
                };
            }
            if (!c.redirectTarget.isEmpty())
                rig.server.serve(c.redirectTarget, {200, offered});

            rig.w->CheckForUpdates(quiet);

            const char* mode = quiet ? " (quiet)" : " (requested)";
            QStringList asked{kPath};
            if (c.expect == Window && !c.redirectTarget.isEmpty())
                asked << c.redirectTarget;
            EXPECT_EQ(rig.server.requests, asked) << c.what << mode;
            EXPECT_EQ(rig.h.ui.dialogs, c.expect == Window ? std::vector<QString>{QStringLiteral("Update Information")}
                                                           : std::vector<QString>{})
                << c.what << mode;
            QStringList said;
            if (!quiet && c.expect == UpToDate)
                said << QStringLiteral("You have the most recent version of Vorn.");
            if (!quiet && c.expect == Failed)
                said << QStringLiteral("The check for updates failed. Please try again later.");
            EXPECT_EQ(rig.h.ui.boxTexts(), said) << c.what << mode;
            EXPECT_TRUE(rig.w->isVisible()) << c.what << mode;
        }
    }
}

TEST(UpdateCheck, WithoutAServerNothingPretendsToCheck)
{
    struct Case {
        const char* what;
        QString root;
        const char* requested;
    } cases[] = {
        {"no server set", QString(), "Checking for updates is not set up in this build of Vorn."},
        {"a plain-HTTP server", QStringLiteral("http://updates.example.org"),
         "The check for updates failed. Please try again later."},
    };
    for (const Case& c : cases) {
        for (bool quiet : {false, true}) {
            VornHarness h;
            auto* w = h.open();
            w->updateSetup.serverRoot = c.root;
            w->CheckForUpdates(quiet);
            EXPECT_EQ(h.ui.boxTexts(), quiet ? QStringList() : QStringList{QString::fromLatin1(c.requested)})
                << c.what << (quiet ? " (quiet)" : "");
            EXPECT_TRUE(h.ui.dialogs.empty()) << c.what;
        }
    }
}

TEST(UpdateCheck, TheProgramItselfNeverFetchesOverPlainHttp)
{
    CheckRig rig;
    rig.server.serve(kPath, {200, fixtures::description(fixtures::versionFields(fixtures::newer()))});
    // As in the program users run, where nothing opens plain HTTP to the tests' server.
    UpdateUrls::allowLocalTestServer(false);
    for (bool quiet : {false, true}) {
        rig.h.ui.boxes.clear();
        rig.w->CheckForUpdates(quiet);
        EXPECT_TRUE(rig.server.requests.isEmpty()) << quiet;
        EXPECT_TRUE(rig.h.ui.dialogs.empty()) << quiet;
        const QString failed = QStringLiteral("The check for updates failed. Please try again later.");
        EXPECT_EQ(rig.h.ui.boxTexts(), quiet ? QStringList() : QStringList{failed});
    }
    UpdateUrls::allowLocalTestServer(true);
}

TEST(UpdateCheck, TheMenuItemAsksAndTheTimerChecksQuietlyOnce)
{
    CheckRig rig;
    rig.server.serve(kPath, {200, fixtures::description(fixtures::versionFields(Update::runningVersion()))});
    rig.w->networkConnected = [] { return true; };
    rig.w->Event_EnableMenuItems();
    QAction* item = rig.w->menuBar1->item(QStringLiteral("HelpCheckforupdate"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(rig.h.ui.boxTexts(), QStringList{QStringLiteral("You have the most recent version of Vorn.")});

    rig.h.ui.boxes.clear();
    rig.server.serve(kPath, {200, fixtures::description(fixtures::versionFields(fixtures::newer()))});
    rig.w->chkUPDTimer->start();
    // The timer of a polling run that ends while the window is open starts no second check.
    rig.h.ui.dialogAnswers.push_back([&](QDialog*) {
        rig.w->chkUPDTimer_Action();
        return int(QDialog::Rejected);
    });
    rig.w->chkUPDTimer_Action();
    EXPECT_FALSE(rig.w->chkUPDTimer->isActive());
    EXPECT_EQ(rig.h.ui.dialogs, std::vector<QString>{QStringLiteral("Update Information")});
    EXPECT_TRUE(rig.h.ui.boxes.empty());
    EXPECT_EQ(rig.server.requests.size(), 2);
}

TEST(UpdateCheck, OnlyAVerifiedAndOpenedPackageQuitsTheProgram)
{
    const QByteArray bytes = fixtures::package();
    using State = UpdaterWindow::State;
    struct Case {
        const char* what;
        QByteArray digest; // the LinuxDownload's sha256 attribute; empty: none given
        bool desktopOpens;
        State end;
    } cases[] = {
        {"verified and opened", fixtures::sha256(bytes).toUpper().toLatin1(), true, State::Launched},
        {"saved but not verified", {}, true, State::Saved},
        {"verified but the desktop opens nothing", fixtures::sha256(bytes).toLatin1(), false, State::Saved},
        {"a digest that does not match", fixtures::sha256("other").toLatin1(), true, State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckRig rig;
        rig.h.ui.urlsOpen = c.desktopOpens;
        const Update::Version v = fixtures::newer();
        rig.server.serve(QStringLiteral("/dl/vorn.tar.gz"), {200, bytes});
        const QByteArray digest = c.digest.isEmpty() ? QByteArray() : " sha256=\"" + c.digest + "\"";
        rig.server.serve(
            kPath, {200, fixtures::description(
                             fixtures::versionFields(v) + "<OSXDownload>" + rig.server.url("/dl/Vorn.dmg").toUtf8()
                             + "</OSXDownload>\n<LinuxDownload" + digest + ">"
                             + rig.server.url("/dl/vorn.tar.gz").toUtf8()
                             + "</LinuxDownload>\n<Changes>Line one\nLine two</Changes>\n")});
        State end = State::Offered;
        rig.h.ui.dialogAnswers.push_back([&](QDialog* d) {
            auto* window = qobject_cast<UpdaterWindow*>(d);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(QDialog::Rejected);
            EXPECT_EQ(window->NewVersionText->text(), v.text());
            EXPECT_EQ(window->CurrentVersionText->text(), Update::runningVersion().text());
            window->OKCancelControl1->RightButton->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->state() != State::Downloading; }, 10000));
            end = window->state();
            return window->result();
        });

        rig.w->CheckForUpdates(false);

        EXPECT_EQ(end, c.end);
        const QString saved = rig.w->updateSetup.downloadFolder + QStringLiteral("/vorn.tar.gz");
        if (c.end != State::Failed) {
            QFile f(saved);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), bytes);
        }
        // Only a verified package is handed to the desktop.
        EXPECT_EQ(rig.h.ui.openedUrls, c.digest.isEmpty() || c.end == State::Failed
                                           ? std::vector<QUrl>{}
                                           : std::vector<QUrl>{QUrl::fromLocalFile(saved)});
        EXPECT_TRUE(rig.h.ui.boxes.empty());
        // An opened package ends the program the ordinary way (nothing was unsaved, so the main
        // window has closed); any other end leaves it open with the package, if any, on disk.
        EXPECT_EQ(rig.w->isVisible(), c.end != State::Launched);
    }
}
