// Saving onto a disk that fills up part-way through the write. A file size limit makes the
// write stop short as a full disk does, and holds for root too, whom a read-only folder does
// not stop. Every kind of file Vorn saves keeps its old contents whole and says so once.

#include "app/App.h"
#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/VornHarness.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(FullDisk, EverySaveKeepsTheOldFileWholeAndSaysSoOnce)
{
    struct Case {
        const char* what;
        const char* name;       // the file in its folder
        const char* kind;       // its data folder; empty for the home folder
        QByteArray old;         // what the file holds before the save
        std::function<bool(VornHarness&, const QString&)> save; // false when the save reports failure
        const char* message;    // how the one box starts
    };
    const QByteArray oldComments = QByteArray("Old comment\n") + QByteArray(98, '\n');
    const std::vector<Case> cases = {
        {"Save", "Gig.fcb", "", QByteArray(1610, '\x21'),
         [](VornHarness& h, const QString& path) {
             h.w->fcbFile = path;
             return h.w->handleVornSave();
         },
         "Unable to save \"Gig.fcb\""},
        {"Save As SYSEX", "Rig.syx", "", QByteArray(2352, '\x22'),
         [](VornHarness& h, const QString& path) {
             h.ui.fileAnswers.push_back(path);
             h.ui.boxAnswers.push_back(0); // replace it
             return h.w->sendSYSEXToFile();
         },
         "Unable to save \"Rig.syx\""},
        {"comments Save As", "Live", DataFolders::kComments, oldComments,
         [](VornHarness& h, const QString& path) {
             h.w->setNoteComment(4, QString(200, QLatin1Char('x')));
             h.ui.fileAnswers.push_back(path);
             h.ui.boxAnswers.push_back(0); // replace it
             return h.w->notesSaveAsMenu();
         },
         "Unable to save \"Live\""},
        // The save two seconds after the last key, into the comments file that was opened.
        {"comments auto-save", "Set", DataFolders::kComments, oldComments,
         [](VornHarness& h, const QString& path) {
             h.ui.fileAnswers.push_back(path);
             if (!h.w->notesOpenFileMenu())
                 return true;
             h.w->setNoteComment(4, QString(200, QLatin1Char('x')));
             h.w->timerNOTEkeys_Action();
             return !GLOBAL_VARS::gMadeNoteChanges;
         },
         "Unable to save \"Set\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString folder = *c.kind ? DataFolders::folder(c.kind) : h.home() + QStringLiteral("/saves");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.old);
        GLOBAL_VARS::gSetWindowModified(w, true);
        GLOBAL_VARS::gMadeNoteChanges = true;
        const QString titleBefore = w->windowTitle();
        h.ui.boxes.clear();
        bool saved = true;
        {
            FileSizeLimit limit(64);
            ASSERT_TRUE(limit.set());
            saved = c.save(h, path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readFile(path), c.old) << "the old file stays whole";
        EXPECT_EQ(filesIn(folder), QStringList{QLatin1String(c.name)}) << "no half-written file is left";
        const auto failures = std::count_if(h.ui.boxes.begin(), h.ui.boxes.end(), [&](const auto& box) {
            return box.text.startsWith(QLatin1String(c.message));
        });
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges) << "still marked unsaved";
        EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "comments still marked unsaved";
        EXPECT_EQ(w->windowTitle(), titleBefore);
        GLOBAL_VARS::gMadeChanges = false;
        GLOBAL_VARS::gMadeNoteChanges = false;
    }
}

TEST(FullDisk, PreferencesAtQuitKeepTheOldFileAndSaySo)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    Preferences old;
    old.midiIn = QStringLiteral("Old In");
    old.windowLeft = 12;
    ASSERT_TRUE(writePreferences(preferencesPath(), old));
    const QByteArray before = readFile(preferencesPath());
    ASSERT_GT(before.size(), 8);
    GLOBAL_VARS::gSetWindowModified(w, false);
    GLOBAL_VARS::gMadeNoteChanges = false;
    {
        FileSizeLimit limit(static_cast<rlim_t>(before.size() / 2));
        ASSERT_TRUE(limit.set());
        w->close();
    }
    EXPECT_EQ(readFile(preferencesPath()), before);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to save Vorn Preferences.")));
}

TEST(FullDisk, ReferenceListsSeededAtStartAreReportedNotFatal)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    ASSERT_TRUE(QDir(DataFolders::vornFolder()).removeRecursively());
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    h.ui.boxes.clear();
    {
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.set());
        app->Event_Open();
        App::finishOpen(); // as the window does before it reads the folders
    }
    ASSERT_EQ(h.ui.boxes.size(), 1u) << "the problems of the start are said in one box";
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to save "))) << h.ui.boxes[0].text.toStdString();
    EXPECT_TRUE(h.ui.boxes[0].text.contains(QStringLiteral("File too large"))) << "the system's own reason";
    // What could not be seeded is left for the next start.
    EXPECT_TRUE(QFileInfo(DataFolders::folder(DataFolders::kComments)).isDir());
    EXPECT_TRUE(filesIn(DataFolders::folder(DataFolders::kPresetReference)).isEmpty());
}
