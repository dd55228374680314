// File > Open, Save, Save As and Save As SYSEX on the real main window.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "tests/support/GeneratedDump.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
// Builds a whole 2352-byte dump with DumpCodec::build from 1600 preset bytes all equal to fill,
// ten channel bytes where only index 3 is 5, and 22 zero switch bytes. The open test then reads
// gFCB[100] back as fill and gFCBGlobal[3] as 5 to show the file was read as a dump. The last
// argument, 1, lands at byte 4 of the dump, as the SysEx save test shows with 5.
QByteArray dumpBytes(std::uint8_t fill)
{
    std::array<std::uint8_t, 1600> presets;
    presets.fill(fill);
    std::array<std::uint8_t, 10> channels{};
    channels[3] = 5;
    std::array<std::uint8_t, 22> switches{};
    DumpCodec::Dump d{};
    DumpCodec::build(d, presets, channels, switches, 1);
    return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
}

// A copy, not a view: a value taken before gFCB is refilled keeps the old bytes, which the
// round-trip test relies on.
QByteArray memory() { return QByteArray(reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data()), GLOBAL_VARS::kMemorySize); }

// Compared with EXPECT_EQ, so any change to this wording fails every refused case.
const QString kCorrupted = QStringLiteral("The file select appears to be corrupted. Can not be processed.");
} // namespace

// Each case opens one file over a document at work. A refused file must show only this box and
// leave memory, preset, comment, title and current file as they were. An accepted one must replace
// them all.
TEST(OpenFile, JudgesTheFileBeforeChangingAnything)
{
    const QByteArray dump = dumpBytes(0x21);
    // A data file is 1600 memory bytes then ten channel bytes, so byte 1603 becomes gFCBGlobal[3],
    // read back as 7.
    QByteArray data(1610, '\x33');
    data.replace(1600, 10, QByteArray(10, '\x00'));
    data[1603] = 7; // channel of PC4
    QByteArray channel16 = data;
    // 16 in the last channel byte is refused, while 12 there is accepted in the round-trip test.
    channel16[1609] = 16;
    QByteArray noF7 = dump;
    // Index 2351 is the dump's last byte; a wrong value there is refused, yet cut.syx, which lacks
    // that byte altogether, still reads as a dump.
    noF7[2351] = 0x00;
    QByteArray headless = dump;
    // A zeroed first byte is refused both whole and cut to 2351 bytes.
    headless[0] = 0x00;
    // Save As SYSEX would write other bytes than these hold.
    QByteArray statusByte = dump;
    // A byte of 0x80 or above inside the data is refused both whole and cut.
    statusByte[700] = char(0xB0);
    QByteArray otherModel = dump;
    // Changing only byte 5 is enough to refuse the file.
    otherModel[5] = 0x0D;

    struct Case {
        const char* name;
        QByteArray bytes;
        // Dump reads as SysEx and leaves no current file; Data reads as a data file and becomes
        // fcbFile; Refused must change nothing.
        enum { Dump, Data, Refused } kind;
    } cases[] = {
        {"dump.syx", dump, Case::Dump},
        {"cut.syx", dump.left(2351), Case::Dump},
        {"longer.syx", dump + QByteArray(1, '\x01'), Case::Dump},
        {"noF7.syx", noF7, Case::Refused},
        {"headless.syx", headless, Case::Refused},
        {"headless-cut.syx", headless.left(2351), Case::Refused},
        {"truncated.syx", dump.left(1700), Case::Refused},
        {"status-byte.syx", statusByte, Case::Refused},
        {"status-byte-cut.syx", statusByte.left(2351), Case::Refused},
        {"other-model.syx", otherModel, Case::Refused},
        {"data.fcb", data, Case::Data},
        {"longer.fcb", data + QByteArray(390, '\x44'), Case::Data},
        {"short.fcb", data.left(1609), Case::Refused},
        {"channel16.fcb", channel16, Case::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString path = h.home() + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.bytes);
        // A document at work: preset 34, a comment, a title and a data file.
        GLOBAL_VARS::gFCB.fill(0x44);
        // Bank 3 with foot button 4 gives preset 34, the number a refused open must leave.
        w->bankNumber = 3;
        w->setFootButton(4);
        w->setNoteComment(34, QStringLiteral("Lead"));
        w->showDocumentTitle(QStringLiteral("Gig.fcb"));
        w->fcbFile = QStringLiteral("/somewhere/Gig.fcb");
        GLOBAL_VARS::gMadeNoteChanges = false;

        // Each file dialog takes the next queued answer in order; with none queued it counts as
        // cancelled.
        h.ui.fileAnswers.push_back(path);
        w->_FileOpen_Action();

        if (c.kind == Case::Refused) {
            ASSERT_EQ(h.ui.boxes.size(), 1u);
            EXPECT_EQ(h.ui.boxes[0].text, kCorrupted);
            EXPECT_EQ(memory(), QByteArray(1600, '\x44'));
            EXPECT_EQ(w->presetNumber, 34);
            EXPECT_EQ(w->noteComment(34), QStringLiteral("Lead"));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]"));
            EXPECT_EQ(w->fcbFile, QStringLiteral("/somewhere/Gig.fcb"));
            continue;
        }
        EXPECT_TRUE(h.ui.boxes.empty());
        // 0x21 can only come from the dump's fill and 0x33 only from the data file, so this byte
        // tells which way the file was read.
        EXPECT_EQ(GLOBAL_VARS::gFCB[100], c.kind == Case::Dump ? 0x21 : 0x33);
        // The channel comes from dumpBytes' channels[3] for a dump and from data[1603] for a data
        // file.
        EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[3], c.kind == Case::Dump ? 5 : 7);
        // A successful open starts at preset 0 with no foot button lit and no comments.
        EXPECT_EQ(w->presetNumber, 0);
        EXPECT_EQ(w->litFootButton, 0);
        EXPECT_TRUE(w->noteComment(34).isEmpty());
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.name) + QStringLiteral("[*]"));
        // Only a data file is the file Save writes; after a dump Save asks.
        EXPECT_EQ(w->fcbFile, c.kind == Case::Data ? path : QString());
    }
}

// The first open has no answer queued, so its dialog is cancelled silently. The second names a
// missing file and gives the only box. Neither one touches the document.
TEST(OpenFile, CancelledOrUnreadableOpenChangesNothing)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->fcbFile = QStringLiteral("/somewhere/old.fcb");
    w->setNoteComment(3, QStringLiteral("kept"));
    GLOBAL_VARS::gFCB.fill(0x44);
    w->_FileOpen_Action(); // dialog cancelled
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/missing.fcb"));
    w->_FileOpen_Action();
    EXPECT_EQ(w->fcbFile, QStringLiteral("/somewhere/old.fcb"));
    EXPECT_EQ(GLOBAL_VARS::gFCB[0], 0x44);
    EXPECT_EQ(w->noteComment(3), QStringLiteral("kept"));
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to open \"missing.fcb\"")));
}

TEST(OpenFile, ModifiedDataAreSavedOrKeptFirst)
{
    // Pushed as box answers, these are button indexes: 0 Save, 1 Don't Save, 2 Cancel.
    enum Answer { Save, DontSave, Cancel };
    struct Case {
        const char* what;
        Answer answer;
        bool dialogCancelled;
        bool opened;
    } cases[] = {
        {"Cancel", Cancel, false, false},
        {"Save, dialog cancelled", Save, true, false},
        {"Save", Save, false, true},
        {"Don't Save", DontSave, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString other = h.home() + QStringLiteral("/other.fcb");
        writeFile(other, QByteArray(1610, '\x00'));
        const QString saved = h.home() + QStringLiteral("/saved.fcb");
        GLOBAL_VARS::gFCB.fill(0x44);
        GLOBAL_VARS::gSetWindowModified(w, true);
        h.ui.boxAnswers.push_back(c.answer);
        // With no current file, Save opens a Save As dialog first; an empty answer cancels it, and
        // the open is then abandoned.
        if (c.answer == Save && !c.dialogCancelled)
            h.ui.fileAnswers.push_back(saved);
        else if (c.answer == Save)
            h.ui.fileAnswers.push_back(QString());
        // Queued last because the open dialog comes after the save question; after Cancel or a
        // cancelled save this answer is never used.
        h.ui.fileAnswers.push_back(other);
        w->_FileOpen_Action();
        ASSERT_GE(h.ui.boxes.size(), 1u);
        EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes to this document")));
        // other.fcb is all zeros, so 0x00 here means it was opened and 0x44 means memory was kept.
        EXPECT_EQ(GLOBAL_VARS::gFCB[0], c.opened ? 0x00 : 0x44);
        // An opened file is shown as it is on disk; data kept in place stay marked.
        EXPECT_EQ(GLOBAL_VARS::gMadeChanges, !c.opened);
        EXPECT_EQ(w->isWindowModified(), !c.opened);
        EXPECT_EQ(QFile::exists(saved), c.answer == Save && !c.dialogCancelled);
        if (QFile::exists(saved)) {
            // The saved file holds memory as it was before the open replaced it.
            EXPECT_EQ(readFile(saved).left(1600), QByteArray(1600, '\x44'));
        }
    }
}

TEST(SaveFile, DataFileRoundTripAndTheExtension)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    // Byte 800 of memory, expected back at byte 800 of the written file.
    GLOBAL_VARS::gFCB[50 * 16] = 0x21;
    // Channel 9 is written at byte 1600 + 9 = 1609, checked below as 12.
    GLOBAL_VARS::gFCBGlobal[9] = 12;
    GLOBAL_VARS::gSetWindowModified(w, true);
    // Save As adds ".fcb", so the file written is Gig.fcb.
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/Gig")); // typed without extension
    w->_FileSaveAs_Action();
    const QString file = h.home() + QStringLiteral("/Gig.fcb");
    const QByteArray written = readFile(file);
    ASSERT_EQ(written.size(), 1610);
    EXPECT_EQ(written.left(1600), memory());
    EXPECT_EQ(written[1609], 12);
    EXPECT_EQ(w->fcbFile, file);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]"));
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);

    // Save writes the current file without asking; the file reads back whole.
    GLOBAL_VARS::gFCB[7] = 0x55;
    GLOBAL_VARS::gSetWindowModified(w, true);
    // Save writes to the fcbFile that Save As set, with no dialog and no box.
    w->_FileSave_Action();
    EXPECT_TRUE(h.ui.boxes.empty());
    const QByteArray saved = memory();
    GLOBAL_VARS::gFCB.fill(0);
    h.ui.fileAnswers.push_back(file);
    // Without Don't Save, the zeroed memory would be saved over Gig.fcb before it is read back.
    h.ui.boxAnswers.push_back(1); // the data were cleared above: Don't Save
    GLOBAL_VARS::gSetWindowModified(w, true);
    w->_FileOpen_Action();
    EXPECT_EQ(memory(), saved);
    // Channel byte 12 shows as index 12 in channel 9's combo box.
    EXPECT_EQ(w->fcbMIDIChannel[9]->currentIndex(), 12);

    // A name typed without extension that exists with it is replaced only when the user says so.
    h.ui.boxes.clear();
    // "Gig" again resolves to the existing Gig.fcb; answer 1 is Cancel, the second button, so the
    // file keeps the earlier bytes despite gFCB[7] now being 0x66.
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/Gig"));
    h.ui.boxAnswers.push_back(1); // Cancel
    GLOBAL_VARS::gFCB[7] = 0x66;
    EXPECT_FALSE(w->handleVornSaveAs());
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text, QStringLiteral("\"Gig.fcb\" already exists. Do you want to replace it?"));
    EXPECT_EQ(h.ui.boxes[0].buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Cancel")}));
    EXPECT_EQ(h.ui.boxes[0].defaultButton, 1) << "Return keeps the file";
    EXPECT_EQ(h.ui.boxes[0].escapeButton, 1);
    EXPECT_EQ(readFile(file).left(1600), saved);
}

TEST(SaveFile, FailedWriteKeepsTheDocumentAsItWas)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString good = h.home() + QStringLiteral("/Gig.fcb");
    w->fcbFile = good;
    w->showDocumentTitle(QStringLiteral("Gig.fcb"));
    GLOBAL_VARS::gSetWindowModified(w, true);
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/no such folder/New.fcb"));
    // A folder that does not exist makes the write fail; the box names only the file, and fcbFile,
    // title and the unsaved mark stay as before.
    EXPECT_FALSE(w->handleVornSaveAs());
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to save \"New.fcb\"")));
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->fcbFile, good);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gig.fcb[*]"));

    // Closing with "Save" whose write fails stays open.
    w->fcbFile = h.home() + QStringLiteral("/no such folder/Gig.fcb");
    // Save at the close question writes to a path in a missing folder; the failure refuses the
    // close.
    h.ui.boxAnswers.push_back(0);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
}

TEST(SaveFile, CancelledSaveAsLeavesNoCurrentFile)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->fcbFile = h.home() + QStringLiteral("/Gig.fcb");
    // With no answer queued the dialog is cancelled, and this clears fcbFile even though it was
    // set.
    EXPECT_FALSE(w->handleVornSaveAs());
    EXPECT_TRUE(w->fcbFile.isEmpty());
    GLOBAL_VARS::gSetWindowModified(w, true);
    EXPECT_FALSE(w->handleVornSave()); // asks, and is cancelled again
    // The queue was empty throughout, so both dialogs got the cancel and nothing was written.
    EXPECT_EQ(h.ui.fileAnswers.size(), 0u);
    EXPECT_FALSE(QFile::exists(h.home() + QStringLiteral("/Gig.fcb")));
}

TEST(SaveFile, SysexFileHoldsTheDumpWithTheSwitchBytes)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    // A data file brings no switch bytes: those of the last dump stay and go into the SysEx file.
    GLOBAL_VARS::gFCBRelays[5] = 0x04;
    GLOBAL_VARS::gFCBRelays[21] = 0x11;
    const QString data = h.home() + QStringLiteral("/data.fcb");
    writeFile(data, QByteArray(1610, '\x02'));
    h.ui.fileAnswers.push_back(data);
    w->_FileOpen_Action();
    // Written as 5 at byte 4 of the dump: midiChannel plus one.
    w->midiChannel = 4;
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/Rig")); // extension added
    w->_FileSaveAsSYSEX_Action();
    const QByteArray dump = readFile(h.home() + QStringLiteral("/Rig.syx"));
    ASSERT_EQ(dump.size(), 2352);
    DumpCodec::Dump expected{};
    DumpCodec::build(expected, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays, 5);
    EXPECT_EQ(dump, QByteArray(reinterpret_cast<const char*>(expected.data()), 2352));
    // The 22 switch bytes start at offset 2329, so gFCBRelays[5] sits at 2334, ahead of the last
    // byte at 2351.
    EXPECT_EQ(static_cast<std::uint8_t>(dump[2329 + 5]), 0x04);
    EXPECT_EQ(static_cast<std::uint8_t>(dump[4]), 5);
    // Save As SYSEX changes neither fcbFile nor the title.
    EXPECT_EQ(w->fcbFile, data) << "Save As SYSEX leaves the current data file";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("data.fcb[*]"));
}

// The bytes of a dump that Vorn does not read come back as the dump held them.
TEST(SaveFile, DumpComesBackByteForByte)
{
    for (const DumpSource& source : dumpSources()) {
        SCOPED_TRACE(source.name.toStdString());
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QByteArray& original = source.bytes;
        ASSERT_EQ(original.size(), 2352);
        const QString opened = h.home() + QStringLiteral("/opened.syx");
        writeFile(opened, original);
        h.ui.fileAnswers.push_back(opened);
        w->_FileOpen_Action();
        ASSERT_TRUE(h.ui.boxes.empty());
        // Byte 4 holds midiChannel plus one, so this makes the written byte 4 equal the opened
        // one.
        w->midiChannel = static_cast<std::uint8_t>(original[4]) - 1;
        const QString copy = h.home() + QStringLiteral("/copy.syx");
        h.ui.fileAnswers.push_back(copy);
        w->_FileSaveAsSYSEX_Action();
        // The whole file is compared, so bytes that are not read into memory must still be kept
        // and written back unchanged.
        EXPECT_EQ(readFile(copy), original);
    }
}
