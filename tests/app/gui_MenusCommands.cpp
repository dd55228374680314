// The menu commands on the real main window: New, the comments guard, saving, closing, and
// the commands whose subsystems are still to come.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "device/DefaultImage.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// As the user does: the menu opens, then the item is chosen.
void choose(mainWND* w, const char* name)
{
    // Event_EnableMenuItems runs first so each item's enabled state is refreshed as it would be
    // when the menu opens. The assertions then stop the test if the item is missing or disabled,
    // so a command the user could not reach is never triggered.
    w->Event_EnableMenuItems();
    QAction* item = w->menuBar1->item(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
}

// Copies kMemorySize bytes of gFCB into a QByteArray, so whole memory images can be compared with
// EXPECT_EQ and printed when a comparison fails.
QByteArray memory() { return QByteArray(reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data()), GLOBAL_VARS::kMemorySize); }

// Reads column 1 of the notes table at the given row; the tests treat it as the comment of that
// preset.
QString comment(mainWND* w, int row) { return cellAt(w->notesLB, row, 1)->text(); }

// A document the user has worked on: bank 3, button 5, a changed preset, a comment, a title and a file.
void workOn(mainWND* w, const QString& file)
{
    // Bank 3 with button index 4 selects preset 34, which the refused-New cases expect as
    // presetNumber.
    w->bankNumber = 3;
    w->setFootButton(4);
    // Each preset takes 16 bytes, so offset 34 * 16 = 544 is the first byte of preset 34.
    GLOBAL_VARS::gFCB[34 * 16] = 0x05;
    // The document is marked modified before the comment is set, so that New has changed data to
    // ask about.
    GLOBAL_VARS::gSetWindowModified(w, true);
    // As a linked comments file brings it: nothing to save.
    w->setNoteComment(34, QStringLiteral("Lead"));
    // Set without the marker; the refused cases expect "Gig.fcb[*]", so the window adds "[*]"
    // itself.
    w->setWindowTitle(QStringLiteral("Gig.fcb"));
    // An empty fcbFile leaves Save with no file, so it has to ask through the save dialog. The
    // "dialog cancelled" case relies on this.
    w->fcbFile = file;
}

} // namespace

// Each case walks the answer given to New's question through to the memory image, selection,
// title, file name, modified flag and comment that follow.
TEST(MenuCommands, NewAsksAboutChangedDataAndStartsAFreshDocument)
{
    // Save, DontSave and Cancel are 0, 1 and 2, and they are pushed as the scripted answer to the
    // question box. Unmodified is never pushed, because no question is expected for it.
    enum Answer { Save, DontSave, Cancel, Unmodified };
    struct Case {
        const char* what;
        Answer answer;
        bool dialogCancelled; // the save dialog of "Save" (no current file) is cancelled
        bool renewed;
    } cases[] = {
        {"unmodified", Unmodified, false, true},
        {"Cancel", Cancel, false, false},
        {"Don't Save", DontSave, false, true},
        {"Save, dialog cancelled", Save, true, false},
        {"Save", Save, false, true},
    };
    // Each case opens its own harness and window.
    for (const Case& c : cases) {
        VornHarness h;
        auto* w = h.open();
        const QString saved = h.home() + QStringLiteral("/saved.fcb");
        // With no file and no scripted file answer, the save dialog comes back cancelled.
        workOn(w, c.dialogCancelled ? QString() : saved);
        // Set after workOn and checked after New in every case.
        GLOBAL_VARS::gFCBRelays[5] = 0x04; // as received from the FCB1010
        if (c.answer == Unmodified)
            GLOBAL_VARS::gSetWindowModified(w, false);
        else
            h.ui.boxAnswers.push_back(c.answer);
        // A snapshot for the cases in which New is abandoned and memory must stay as it was.
        const QByteArray worked = memory();

        choose(w, "FileNew");

        // The question box appears only when the document is modified.
        EXPECT_EQ(h.ui.boxes.size(), c.answer == Unmodified ? 0u : 1u) << c.what;
        // The file is written only when Save is answered and a file was given.
        EXPECT_EQ(QFile::exists(saved), c.answer == Save && !c.dialogCancelled) << c.what;
        EXPECT_EQ(GLOBAL_VARS::gFCBRelays[5], 0x04) << c.what << ": the switch block stays";
        if (c.renewed) {
            const QByteArray image = DefaultImage::make();
            // Only the first kMemorySize bytes of the default image are compared with memory.
            EXPECT_EQ(memory(), image.left(GLOBAL_VARS::kMemorySize)) << c.what;
            EXPECT_EQ(w->bankNumber, 0) << c.what;
            EXPECT_EQ(w->presetNumber, 0) << c.what;
            EXPECT_EQ(w->litFootButton, 0) << c.what;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled[*]")) << c.what;
            EXPECT_TRUE(w->fcbFile.isEmpty()) << c.what << ": the next Save asks for a file";
            EXPECT_FALSE(GLOBAL_VARS::gMadeChanges) << c.what;
            EXPECT_TRUE(comment(w, 34).isEmpty()) << c.what;
        } else {
            // Cancel, or a cancelled save dialog, abandons New and leaves everything as workOn set
            // it.
            EXPECT_EQ(memory(), worked) << c.what;
            EXPECT_EQ(w->presetNumber, 34) << c.what;
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]")) << c.what;
            EXPECT_TRUE(GLOBAL_VARS::gMadeChanges) << c.what;
            EXPECT_EQ(comment(w, 34), QStringLiteral("Lead")) << c.what;
        }
    }
}

TEST(MenuCommands, SaveAfterNewAsksForAFile)
{
    VornHarness h;
    auto* w = h.open();
    const QString old = h.home() + QStringLiteral("/old.fcb");
    workOn(w, old);
    // 1 is DontSave in the enum order above.
    h.ui.boxAnswers.push_back(1); // Don't Save
    choose(w, "FileNew");
    // New clears the modified mark, so it is set again before FileSave.
    GLOBAL_VARS::gSetWindowModified(w, true);
    const QString fresh = h.home() + QStringLiteral("/fresh.fcb");
    h.ui.fileAnswers.push_back(fresh);
    choose(w, "FileSave");
    // The old file is never written, because New cleared fcbFile and Save had to take the dialog's
    // answer.
    EXPECT_FALSE(QFile::exists(old));
    QFile file(fresh);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().left(GLOBAL_VARS::kMemorySize), memory());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("fresh.fcb[*]"));
}

TEST(MenuCommands, SaveCancelledWhileClosingKeepsTheWindowOpen)
{
    VornHarness h;
    auto* w = h.open();
    GLOBAL_VARS::gSetWindowModified(w, true);
    // 0 is Save. With no file and no file answer queued, the save dialog cancels, and that must
    // abandon the quit.
    h.ui.boxAnswers.push_back(0); // Save, then no file chosen
    choose(w, "FileQuit");
    // existing() still returns this window, so it was not destroyed.
    EXPECT_EQ(mainWND::existing(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes to this document")));
}

TEST(MenuCommands, ChangedCommentsAreSavedOrTheCommandIsAbandoned)
{
    struct Case {
        const char* item;
        bool fileChosen;
        bool listReset;
    } cases[] = {
        {"SMnotesaveas", false, false},
        {"SMnotenew", false, false},
        {"SMnoteopen", false, false},
        {"SMnotenew", true, true},
    };
    for (const Case& c : cases) {
        VornHarness h;
        GLOBAL_VARS::gSetupSupportFolders(); // the Comments folder
        auto* w = h.open();
        // Row 7, column 1 is the comment cell of preset 7.
        cellAt(w->notesLB, 7, 1)->setText(QStringLiteral("Chorus"));
        GLOBAL_VARS::gMadeNoteChanges = true;
        const QString file = h.home() + QStringLiteral("/Set list");
        // Only the last case supplies a file. In the other three the dialog for saving the changed
        // comments is cancelled, so the command stops and the comment stays.
        if (c.fileChosen)
            h.ui.fileAnswers.push_back(file);
        choose(w, c.item);
        // gMadeNoteChanges is cleared only when the comments were saved to a chosen file.
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, !c.fileChosen) << c.item << ": still to be saved";
        EXPECT_EQ(comment(w, 7), c.listReset ? QString() : QStringLiteral("Chorus")) << c.item;
    }
}

TEST(MenuCommands, SaveAsSysexWritesTheDump)
{
    VornHarness h;
    auto* w = h.open();
    GLOBAL_VARS::gFCB[0] = 0x11;
    const QString file = h.home() + QStringLiteral("/SYSEX Data.syx");
    h.ui.fileAnswers.push_back(file);
    choose(w, "FileSaveAsSYSEX");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dump = f.readAll();
    // The file holds exactly the kDumpSize bytes of sysexFCB, framed by the SysEx start byte F0
    // and end byte F7.
    EXPECT_EQ(dump, QByteArray(reinterpret_cast<const char*>(w->sysexFCB.data()), DumpCodec::kDumpSize));
    EXPECT_TRUE(dump.startsWith(QByteArray::fromHex("F0002032")));
    EXPECT_TRUE(dump.endsWith('\xF7'));
    // fcbFile stays empty after the SysEx save, so a later Save asks for a file.
    EXPECT_TRUE(w->fcbFile.isEmpty()) << "Save must not write a data file over the SysEx file";
}

TEST(MenuCommands, OpenReadsWhatSaveWrote)
{
    VornHarness h;
    auto* w = h.open();
    const QString file = h.home() + QStringLiteral("/Gig.fcb");
    // Sets the first byte of preset 50 (offset 800) and the global at index 9, so the round trip
    // covers both areas.
    GLOBAL_VARS::gFCB[50 * 16] = 0x21;
    GLOBAL_VARS::gFCBGlobal[9] = 12;
    h.ui.fileAnswers.push_back(file);
    choose(w, "FileSaveAs");
    const QByteArray written = memory();
    h.ui.boxAnswers.push_back(1); // Don't Save
    GLOBAL_VARS::gSetWindowModified(w, true);
    choose(w, "FileNew");
    // Checks that New changed memory, so the equality after Open proves the file was actually
    // read.
    ASSERT_NE(memory(), written);

    h.ui.fileAnswers.push_back(file);
    choose(w, "FileOpen");
    EXPECT_EQ(memory(), written);
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[9], 12);
    // The channel popup for index 9 is refilled from the loaded global.
    EXPECT_EQ(w->fcbMIDIChannel[9]->currentIndex(), 12);
    EXPECT_EQ(w->fcbFile, file);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]"));
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);

    // A cancelled dialog reads nothing and changes nothing.
    choose(w, "FileOpen");
    EXPECT_EQ(memory(), written);
    EXPECT_EQ(w->fcbFile, file);
    // Open, whether it succeeds or is cancelled, shows no question box of its own.
    EXPECT_TRUE(h.ui.boxes.size() == 1u); // only the question of New
}

TEST(MenuCommands, ChannelChosenByTheUserIsStoredAndMarksTheDocument)
{
    VornHarness h;
    auto* w = h.open();
    GLOBAL_VARS::gSetWindowModified(w, false);
    // A change made as the user would make it is stored in gFCBGlobal and marks the document
    // modified.
    w->fcbMIDIChannel[9]->setCurrentIndex(15);
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[9], 15);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);

    // Filling the popups from data writes nothing back.
    GLOBAL_VARS::gSetWindowModified(w, false);
    // masterBypass is held only around the one setCurrentIndex call and cleared right after, so
    // later user changes are written back again.
    w->masterBypass = true;
    w->fcbMIDIChannel[2]->setCurrentIndex(4);
    w->masterBypass = false;
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[2], 0);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}
