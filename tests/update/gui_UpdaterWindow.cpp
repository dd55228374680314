// The "Update Information" window and the package download against a local server.

#include "app/Pictures.h"
#include "platform/Paths.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/update/UpdateFixtures.h"
#include "update/OKCancelControl.h"
#include "update/UpdaterWindow.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Reply = LocalHttpServer::Reply;
using State = UpdaterWindow::State;

// A scripted user, a local server and a download folder inside a temporary folder.
struct DownloadRig {
    ScriptedInteraction& ui = ScriptedInteraction::install();
    LocalHttpServer server;
    QTemporaryDir base;
    QString folder = base.path() + QStringLiteral("/Desktop");

    DownloadRig()
    {
        Paths::setResourcesFolderOverride(QStringLiteral(VORN_SOURCE_DIR "/Resources"));
        QDir().mkpath(folder);
    }
    ~DownloadRig()
    {
        UI::install(nullptr);
        Paths::setResourcesFolderOverride({});
    }

    std::unique_ptr<UpdaterWindow> window(const QString& url, const QString& sha256 = {},
                                          const QString& changes = QStringLiteral("What is new."))
    {
        return std::make_unique<UpdaterWindow>(QStringLiteral("9.10.11"), changes, url, sha256, QStringLiteral("Vorn"),
                                               Pictures::Vorn_icon128(), folder);
    }

    // Presses "Download" and lets the download run to its end; returns the progress values
    // shown while it ran.
    std::vector<int> download(UpdaterWindow& w)
    {
        std::vector<int> shown;
        QObject::connect(w.DownloadProgress, &QProgressBar::valueChanged, &w, [&](int value) {
            if (w.state() == State::Downloading)
                shown.push_back(value);
        });
        w.OKCancelControl1->RightButton->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.state() != State::Downloading; }, 10000));
        w.DownloadProgress->disconnect(&w);
        return shown;
    }

    // Everything in the download folder, hidden entries too.
    QStringList entries() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

} // namespace

TEST(UpdaterWindow, ShowsBothVersionsAndTheChanges)
{
    DownloadRig rig;
    auto w = rig.window(QStringLiteral("https://updates.example.org/Vorn.dmg"), {},
                        QStringLiteral("First line\nSecond line\n<b>not bold</b>"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Update Information"));
    EXPECT_EQ(w->size(), QSize(600, 366));
    EXPECT_EQ(w->UpdateLabel->text(), QStringLiteral("There is an update available for Vorn."));
    EXPECT_EQ(w->CurrentVersionText->text(), Update::runningVersion().text());
    EXPECT_EQ(w->NewVersionText->text(), QStringLiteral("9.10.11"));
    EXPECT_EQ(w->ChangesArea->toPlainText(), QStringLiteral("First line\nSecond line\n<b>not bold</b>"));
    EXPECT_TRUE(w->ChangesArea->isReadOnly());
    EXPECT_EQ(w->ChangesArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(w->DownloadLabel->isHidden());
    EXPECT_TRUE(w->DownloadProgress->isHidden());
    EXPECT_EQ(w->DownloadLabel->text(),
              QStringLiteral("Vorn will quit and automatically start the installer when the download is complete."));
    // Cancel at the left, Download at the right, both enabled.
    EXPECT_EQ(w->OKCancelControl1->LeftButton->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(w->OKCancelControl1->RightButton->text(), QStringLiteral("Download"));
    EXPECT_EQ(w->OKCancelControl1->LeftButton->mapTo(w.get(), QPoint()), QPoint(408, 325));
    EXPECT_EQ(w->OKCancelControl1->RightButton->mapTo(w.get(), QPoint()), QPoint(500, 325));
    EXPECT_TRUE(w->OKCancelControl1->ActionButtonEnabled());
    EXPECT_TRUE(w->OKCancelControl1->LeftButton->isEnabled());
}

TEST(UpdaterWindow, DownloadsKeepOnlyCompleteAndVerifiedPackages)
{
    const QByteArray bytes = fixtures::package();
    const QString digest = fixtures::sha256(bytes);
    const QString otherDigest = fixtures::sha256("something else");
    enum Progress { ToHundred, StaysAtZero, Any };
    struct Case {
        const char* what;
        Reply reply;
        QString sha256;
        State end;
        Progress progress;
        const char* text; // the download label's text, for the failures
        qint64 largest = 0; // the largest package taken, when not the program's own
    } cases[] = {
        {"with a length and a matching digest", {200, bytes}, digest, State::Launched, ToHundred, nullptr},
        {"without a length, matching digest", {200, bytes, false}, digest, State::Launched, StaysAtZero, nullptr},
        {"no digest given", {200, bytes}, {}, State::Saved, ToHundred, nullptr},
        {"a digest that does not match", {200, bytes}, otherDigest, State::Failed, Any,
         "The downloaded file did not match its checksum and was deleted."},
        {"a digest that is no digest", {200, bytes}, QStringLiteral("not-hex"), State::Failed, Any,
         "The downloaded file did not match its checksum and was deleted."},
        {"404", {404, "<html>gone</html>"}, digest, State::Failed, Any,
         "The download file was not found.  Be sure it is located in the location specified in the XML file on the "
         "server."},
        {"reset in the middle of the body", {200, bytes, true, Reply::Kind::ResetMidBody}, digest, State::Failed, Any,
         "The download file was not found.  Be sure it is located in the location specified in the XML file on the "
         "server."},
        {"larger than a package can be", {200, bytes, false}, digest, State::Failed, Any,
         "The download file was not found.  Be sure it is located in the location specified in the XML file on the "
         "server.",
         bytes.size() - 1},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.server.serve(QStringLiteral("/dl/vorn-9.10.11.tar.gz"), c.reply);
        auto w = rig.window(rig.server.url(QStringLiteral("/dl/vorn-9.10.11.tar.gz")), c.sha256);

        InstallerDownload::setLargestPackage(c.largest);
        const std::vector<int> shown = rig.download(*w);
        InstallerDownload::setLargestPackage(0);

        EXPECT_EQ(w->state(), c.end) << c.what;
        const QString saved = rig.folder + QStringLiteral("/vorn-9.10.11.tar.gz");
        if (c.end == State::Failed) {
            EXPECT_TRUE(rig.entries().isEmpty()) << c.what << ": " << rig.entries().join(", ").toStdString();
            EXPECT_EQ(w->DownloadLabel->text(), QLatin1String(c.text)) << c.what;
            EXPECT_FALSE(w->OKCancelControl1->ActionButtonEnabled()) << c.what;
            EXPECT_TRUE(w->OKCancelControl1->LeftButton->isEnabled()) << c.what;
        } else {
            EXPECT_EQ(rig.entries(), QStringList{QStringLiteral("vorn-9.10.11.tar.gz")}) << c.what;
            QFile f(saved);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(f.readAll(), bytes) << c.what;
            EXPECT_EQ(w->savedFile(), saved) << c.what;
        }
        // Only a verified package is opened, and only then does the window close as launched.
        EXPECT_EQ(rig.ui.openedUrls,
                  c.end == State::Launched ? std::vector<QUrl>{QUrl::fromLocalFile(saved)} : std::vector<QUrl>{})
            << c.what;
        EXPECT_EQ(w->result() == QDialog::Accepted, c.end == State::Launched) << c.what;
        if (c.end == State::Saved) {
            EXPECT_TRUE(w->DownloadLabel->text().startsWith(
                QStringLiteral("Saved, but not opened, as no checksum was given to verify it:")))
                << c.what;
            EXPECT_EQ(w->DownloadLabel->toolTip(), saved) << c.what;
        }
        if (c.progress == ToHundred) {
            ASSERT_FALSE(shown.empty()) << c.what;
            EXPECT_EQ(shown.back(), 100) << c.what;
        }
        if (c.progress == StaysAtZero) {
            EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](int v) { return v == 0; })) << c.what;
        }

        // A download cannot be tried again from the same window.
        w->OKCancelControl1->RightButton->click();
        EXPECT_EQ(rig.server.requests.size(), 1) << c.what;
    }
}

TEST(UpdaterWindow, TheNameFromTheServerStaysInsideTheFolderAndReplacesNothing)
{
    const QByteArray bytes = "package";
    struct Case {
        const char* what;
        const char* path;   // as sent
        const char* target; // as the server sees it
        const char* saved;
        const char* existing = nullptr;
    } cases[] = {
        {"a plain name", "/dl/Setup.dmg", "/dl/Setup.dmg", "Setup.dmg"},
        {"a query", "/dl/Setup.dmg?token=abc", "/dl/Setup.dmg?token=abc", "Setup.dmg"},
        {"an encoded climb out", "/dl/..%2F..%2Fevil.sh", "/dl/..%2F..%2Fevil.sh", "Vorn-update"},
        {"a hidden name", "/dl/.profile", "/dl/.profile", "Vorn-update"},
        {"no name", "/dl/", "/dl/", "Vorn-update"},
        {"a name already there", "/dl/Setup.dmg", "/dl/Setup.dmg", "Setup (1).dmg", "Setup.dmg"},
    };
    for (const Case& c : cases) {
        DownloadRig rig;
        rig.server.serve(QString::fromLatin1(c.target), {200, bytes});
        if (c.existing) {
            QFile mine(rig.folder + QLatin1Char('/') + QLatin1String(c.existing));
            ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
            mine.write("mine");
        }
        auto w = rig.window(rig.server.root() + QLatin1String(c.path));
        rig.download(*w);

        EXPECT_EQ(w->state(), State::Saved) << c.what;
        EXPECT_EQ(rig.server.requests, QStringList{QString::fromLatin1(c.target)}) << c.what;
        EXPECT_EQ(w->savedFile(), rig.folder + QLatin1Char('/') + QLatin1String(c.saved)) << c.what;
        QStringList expected{QString::fromLatin1(c.saved)};
        if (c.existing) {
            expected << QString::fromLatin1(c.existing);
            QFile mine(rig.folder + QLatin1Char('/') + QLatin1String(c.existing));
            ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
            EXPECT_EQ(mine.readAll(), QByteArray("mine")) << c.what;
        }
        expected.sort();
        EXPECT_EQ(rig.entries(), expected) << c.what;
        // Nothing beside the download folder.
        EXPECT_EQ(QDir(rig.base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Desktop")})
            << c.what;
    }
}

TEST(UpdaterWindow, CancelClosesAndLeavesNothingBehind)
{
    for (bool during : {false, true}) {
        DownloadRig rig;
        rig.server.serve(QStringLiteral("/dl/Setup.dmg"), {200, "never sent", true, Reply::Kind::Silent});
        auto w = rig.window(rig.server.url(QStringLiteral("/dl/Setup.dmg")));
        if (during) {
            w->OKCancelControl1->RightButton->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.server.requests.isEmpty(); }, 10000));
            ASSERT_EQ(w->state(), State::Downloading);
            EXPECT_FALSE(w->DownloadProgress->isHidden());
        }
        w->OKCancelControl1->LeftButton->click();
        EXPECT_EQ(w->state(), State::Closed) << during;
        EXPECT_EQ(w->result(), QDialog::Rejected) << during;
        EXPECT_TRUE(w->mDownloadCancel) << during;
        EXPECT_TRUE(rig.entries().isEmpty()) << during << ": " << rig.entries().join(", ").toStdString();
        EXPECT_EQ(rig.server.requests.size(), during ? 1 : 0);
        EXPECT_TRUE(rig.ui.openedUrls.empty());
    }
}

TEST(UpdaterWindow, AnAddressThatIsMissingOrNotSecureIsNotFetched)
{
    const std::pair<QString, const char*> cases[] = {
        {QString(),
         "The download file was not found.  Be sure it is located in the location specified in the XML file on the "
         "server."},
        {QStringLiteral("http://updates.example.org/Setup.dmg"),
         "The update information gives no secure (https) address for the download, so nothing was downloaded."},
    };
    for (const auto& [url, text] : cases) {
        DownloadRig rig;
        auto w = rig.window(url);
        w->OKCancelControl1->RightButton->click();
        EXPECT_EQ(w->state(), State::Failed) << text;
        EXPECT_EQ(w->DownloadLabel->text(), QLatin1String(text));
        EXPECT_FALSE(w->OKCancelControl1->ActionButtonEnabled());
        EXPECT_TRUE(rig.entries().isEmpty());
    }
}

TEST(UpdaterWindow, ReturnDownloadsAndEscCancels)
{
    DownloadRig rig;
    rig.server.serve(QStringLiteral("/dl/Setup.dmg"), {200, "never sent", true, Reply::Kind::Silent});
    auto w = rig.window(rig.server.url(QStringLiteral("/dl/Setup.dmg")));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->state(), State::Downloading);
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->state(), State::Closed);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(rig.entries().isEmpty());
}

// A picture of the window to look at: run by hand with
//   build/bin/vorn_gui_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
// VORN_SCREENSHOT_DIR chooses the folder (default /tmp).
TEST(UpdaterWindow, DISABLED_Screenshot)
{
    DownloadRig rig;
    const QString dir = qEnvironmentVariableIsEmpty("VORN_SCREENSHOT_DIR") ? QStringLiteral("/tmp")
                                                                          : qEnvironmentVariable("VORN_SCREENSHOT_DIR");
    auto w = rig.window(QStringLiteral("https://updates.example.org/vorn-2.1.0.tar.gz"), {},
                        QStringLiteral("Vorn 2.1.0\n\n- Preset matrix editing\n- Faster Block-L sends\n"
                                       "- The update check downloads the new package and checks its digest\n"
                                       "- Many small fixes"));
    ASSERT_TRUE(w->grab().save(dir + QStringLiteral("/vorn-update-offered.png")));
    rig.server.serve(QStringLiteral("/dl/Setup.dmg"), {404, "gone"});
    auto failed = rig.window(rig.server.url(QStringLiteral("/dl/Setup.dmg")));
    rig.download(*failed);
    ASSERT_TRUE(failed->grab().save(dir + QStringLiteral("/vorn-update-failed.png")));
    rig.server.serve(QStringLiteral("/dl/vorn-2.1.0.tar.gz"), {200, fixtures::package()});
    auto saved = rig.window(rig.server.url(QStringLiteral("/dl/vorn-2.1.0.tar.gz")));
    rig.download(*saved);
    ASSERT_TRUE(saved->grab().save(dir + QStringLiteral("/vorn-update-saved.png")));
}
