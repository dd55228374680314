// The comments list, comments files and the link in preset 99 on the real main window.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "documents/CommentsLink.h"
#include "tests/support/GeneratedDump.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// Three bytes that the autosave, File > Save and Overwrite put before the first comment line; Save
// As, Link and Comments > Save As write without them, so each expected file content adds kMark
// only where one of the former wrote it.
const QByteArray kMark("\xEF\xBB\xBF", 3);
// Box text shown each time Save As or Link refuses a name; tests compare box texts to it character
// for character, so a change to the wording in the window needs the same change here.
const QString kBadName = QStringLiteral(
    "A comments file name has 1 to 16 characters, all of them printable ASCII (no \"/\" or \"\\\"); it does not "
    "start with a dot or end with a blank. Please choose another name.");

// Looks up the Comments folder through DataFolders and makes it if needed, so a test can write
// files there before the window has; it lies in the harness's home, so call it only once a
// VornHarness exists.
QString commentsFolder()
{
    const QString folder = DataFolders::folder(DataFolders::kComments);
    QDir().mkpath(folder);
    return folder;
}

// A data file whose preset 99 carries the given record.
QString dataFileWith(const QString& folder, const std::array<std::uint8_t, 16>& record)
{
    // 100 records of 16 bytes fill the first 1600 bytes; the 10 bytes after them stay zero.
    QByteArray bytes(1610, '\0');
    // Every preset 0 to 99 starts as the all-off record, so preset 99 is the only one that can
    // differ.
    for (int i = 0; i < 1600; i += 16)
        bytes.replace(i, 16, QByteArray(reinterpret_cast<const char*>(PresetRecord::kAllOff.data()), 16));
    // Preset 99 starts at 99 * 16 = 1584, the last of the 100 records.
    bytes.replace(99 * 16, 16, QByteArray(reinterpret_cast<const char*>(record.data()), 16));
    // The name is always linked.fcb, so a second call in the same folder writes over the first.
    const QString path = folder + QStringLiteral("/linked.fcb");
    writeFile(path, bytes);
    return path;
}

// An all-off record with the name embedded, as preset 99 looks when it links that comments file.
std::array<std::uint8_t, 16> named(const QString& name)
{
    auto record = PresetRecord::kAllOff;
    CommentsLink::embed(record, name);
    return record;
}

// The list puts an editor widget on column 1 of a row while its comment is typed; no index widget
// there means no editor is open.
bool editing(mainWND* w, int row) { return w->notesLB->indexWidget(w->notesLB->model()->index(row, 1)) != nullptr; }

// Builds the key press by value so a test can hand it straight to notesLB_CellKeyDown without the
// event loop.
QKeyEvent key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return QKeyEvent(QEvent::KeyPress, k, m); }

// Comments as Vorn writes them after typing: the mark, then one line per comment from row 0.
QByteArray savedComments(const QByteArrayList& lines)
{
    // One line end per row 0 to 98, 99 in all: for {"Clean", "Lead"} the join gives one and 99 - 2
    // + 1 = 98 more follow.
    return kMark + lines.join('\n') + QByteArray(99 - int(lines.size()) + 1, '\n');
}

// Links the comments to a new file "Live" of the Comments folder, as Comments > Link does.
void linkToLive(VornHarness& h, mainWND* w)
{
    // The scripted answer to the name dialog that Link opens.
    h.ui.fileAnswers = {commentsFolder() + QStringLiteral("/Live")};
    w->notesLINK();
    // A fatal assertion inside a helper only leaves the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_EQ(w->noteComment(99), QStringLiteral("Live"));
}

// A preset 99 that holds a real preset after the link was made (an import or an edit):
// program change 1 on at 79, both pedals over their whole range.
std::array<std::uint8_t, 16> presetInUse()
{
    // Set on top of the all-off record, so preset 99 no longer matches a free one; tests then
    // compare gFCB before and after to see that nothing in it changed.
    auto inUse = PresetRecord::kAllOff;
    inUse[0] = 78;
    inUse[10] = 0;
    inUse[11] = 127;
    inUse[13] = 0;
    inUse[14] = 127;
    return inUse;
}

// The warnings Qt prints while one of these lives, recorded as well as printed.
class RecordedWarnings {
public:
    // Only one recorder may live at a time: the handler finds it through the static current_,
    // which a second one would take over and the first one's destructor would then clear.
    RecordedWarnings()
    {
        current_ = this;
        // The handler it replaces is kept so every message still reaches it and is printed as
        // before.
        previous_ = qInstallMessageHandler(&RecordedWarnings::handle);
    }
    ~RecordedWarnings()
    {
        // Puts the saved handler back before dropping current_, so no message arrives while
        // current_ is null but this handler is still installed.
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    // Copies would share current_ and restore the handler twice, so they are not allowed.
    RecordedWarnings(const RecordedWarnings&) = delete;
    RecordedWarnings& operator=(const RecordedWarnings&) = delete;

    // The recorded warnings that hold `text`.
    QStringList holding(const QString& text) const { return texts_.filter(text); }

private:
    // Only warnings are recorded, and only while a recorder lives; every message goes on to the
    // saved handler when there is one.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && current_)
            current_->texts_ << text;
        if (current_ && current_->previous_)
            current_->previous_(type, context, text);
    }
    // The handler Qt calls is a plain function with no object, so the live recorder is reached
    // through this pointer.
    static inline RecordedWarnings* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    QStringList texts_;
};

// Snapshot of every file, hidden ones included, in the folder and all folders below it, each as
// "path:size"; sorted so two snapshots compare equal whatever order the iterator walks in.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next() + QLatin1Char(':') + QString::number(QFileInfo(it.filePath()).size());
    files.sort();
    return files;
}
} // namespace

TEST(CommentsList, ResetClicksAndReturn)
{
    // A window without a device attached and with nothing prepared, so the list starts at its
    // defaults.
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    // One row per preset, 0 to 99.
    ASSERT_EQ(w->notesLB->rowCount(), 100);
    // Row r shows bank r / 10 with two digits and button r % 10 + 1, so row 99 reads "09 - 10".
    EXPECT_EQ(cellAt(w->notesLB, 0, 0)->text(), QStringLiteral("00 - 1"));
    EXPECT_EQ(cellAt(w->notesLB, 99, 0)->text(), QStringLiteral("09 - 10"));
    // Row 99 holds the name of the linked file and reads "Untitled" while nothing is linked; the
    // other rows start empty.
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
    EXPECT_TRUE(w->noteComment(0).isEmpty());

    // The label of row 99 makes preset 99 current; its comment cell takes the click and does nothing.
    w->notesLB_CellClick(99, 0, nullptr);
    // Row 99 is bank 99 / 10 = 9, button 99 % 10 = 9.
    EXPECT_EQ(w->presetNumber, 99);
    EXPECT_EQ(w->bankNumber, 9);
    EXPECT_EQ(w->litFootButton, 9);
    w->notesLB_CellClick(5, 0, nullptr);
    // True means the click was taken; preset 5 from the label click before it stays current.
    EXPECT_TRUE(w->notesLB_CellClick(99, 1, nullptr));
    EXPECT_EQ(w->presetNumber, 5);
    EXPECT_FALSE(editing(w, 99));

    // A comment opens for typing; Return goes on to the next comment, not beyond row 98.
    w->notesLB_CellClick(97, 1, nullptr);
    EXPECT_TRUE(editing(w, 97));
    EXPECT_EQ(w->presetNumber, 97);
    // Return from 97 moves on to 98; Return from 98 stops because 99 holds the link, and
    // Shift+Return never moves.
    struct Case {
        int row;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } cases[] = {{97, Qt::NoModifier, true}, {98, Qt::NoModifier, false}, {40, Qt::ShiftModifier, false}};
    for (const Case& c : cases) {
        // Makes the case's row current before each key.
        w->showGUISSfromNotes(c.row);
        QKeyEvent enter = key(Qt::Key_Return, c.modifiers);
        EXPECT_EQ(w->notesLB_CellKeyDown(c.row, 1, &enter), c.moves) << c.row;
        // Moving makes the next row's preset current, so 97 ends at 98.
        EXPECT_EQ(w->presetNumber, c.moves ? c.row + 1 : c.row) << c.row;
    }
    // The editor opened by the Return from 97 is still at 98: neither the Return at 98 nor
    // Shift+Return at 40 moved it.
    EXPECT_EQ(w->notesLB->currentRow(), 98);
    EXPECT_TRUE(editing(w, 98));
    // Keys in row 99's comment are taken and do nothing.
    QKeyEvent a = key(Qt::Key_A);
    EXPECT_TRUE(w->notesLB_CellKeyDown(99, 1, &a));

    // Typed and ended by Return in the comment's own editor: the comment is in the list, and the
    // list closes that editor before the next one opens, so Qt never touches an editor it let go.
    const RecordedWarnings warnings;
    struct Typed {
        int row;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool moves;
    } typed[] = {{10, QStringLiteral("Clean"), Qt::NoModifier, true},
                 {11, QStringLiteral("Lead"), Qt::NoModifier, true},
                 {12, QStringLiteral("Solo"), Qt::ShiftModifier, false},
                 {98, QStringLiteral("Last"), Qt::NoModifier, false}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.row);
        // The Return in row 10 already opened row 11's editor, so a click is only needed where
        // none is open.
        if (!editing(w, t.row))
            w->notesLB_CellClick(t.row, 1, nullptr);
        // The open editor is the line edit that the list sets on column 1 of the row.
        auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(t.row, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, t.text);
        QTest::keyClick(editor, Qt::Key_Return, t.modifiers);
        QCoreApplication::sendPostedEvents(); // whatever Qt put off until the key was handled
        EXPECT_EQ(w->noteComment(t.row), t.text);
        EXPECT_FALSE(editing(w, t.row));
        // The next row's editor is open exactly when Return moved on.
        EXPECT_EQ(editing(w, t.row + 1), t.moves);
        EXPECT_EQ(w->presetNumber, t.moves ? t.row + 1 : t.row);
    }
    // Any such warning means an editor was handed back to Qt after the list had let it go.
    const QStringList strayEditors = warnings.holding(QStringLiteral("does not belong to this view"));
    EXPECT_TRUE(strayEditors.isEmpty()) << qPrintable(strayEditors.join(QLatin1Char('\n')));
}

TEST(CommentsList, TypingReachesTheListAndSavesOnceAfterTheLastKey)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString file = commentsFolder() + QStringLiteral("/Live");
    // The scripted answer names the comments Live in the Comments folder.
    h.ui.fileAnswers.push_back(file);
    ASSERT_TRUE(w->notesSaveAsMenu());
    // 99 empty lines for rows 0 to 98 and no mark in front.
    ASSERT_EQ(readFile(file), QByteArray(99, '\n')) << "Save As writes no byte-order mark";

    // Opens row 3's editor; keys typed into it reach the list at once.
    w->notesLB_CellClick(3, 1, nullptr);
    auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(3, 1)));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Solo"));
    EXPECT_EQ(w->noteComment(3), QStringLiteral("Solo")) << "the list holds what is typed";
    // Each key restarts the two-second timer, so the save waits for a pause in typing.
    EXPECT_TRUE(w->timerNOTEkeys->isActive());
    EXPECT_EQ(w->timerNOTEkeys->interval(), 2000);
    EXPECT_EQ(readFile(file), QByteArray(99, '\n')) << "nothing saved while typing goes on";

    // Calls the timer's action directly instead of waiting the two seconds.
    w->timerNOTEkeys_Action(); // two seconds after the last key
    EXPECT_FALSE(w->timerNOTEkeys->isActive());
    EXPECT_FALSE(w->noteKeyTimerON);
    // Rows 0 to 2 are empty, Solo ends with the first of 96 more line ends: 3 + 96 = 99, now
    // behind the mark.
    EXPECT_EQ(readFile(file), kMark + QByteArray(3, '\n') + "Solo" + QByteArray(96, '\n'));
    // The save clears the flag of unsaved comment changes.
    EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
}

TEST(CommentsList, KeysTypedJustBeforeQuittingAreNotLost)
{
    // Runs once with comments saved to a file and once with comments that have none.
    for (bool namedComments : {true, false}) {
        SCOPED_TRACE(namedComments ? "named" : "unnamed");
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString file = commentsFolder() + QStringLiteral("/Live");
        if (namedComments) {
            h.ui.fileAnswers.push_back(file);
            ASSERT_TRUE(w->notesSaveAsMenu());
        }
        w->notesLB_CellClick(3, 1, nullptr);
        auto* editor = qobject_cast<QLineEdit*>(w->notesLB->indexWidget(w->notesLB->model()->index(3, 1)));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("Solo"));
        ASSERT_TRUE(w->timerNOTEkeys->isActive());
        // Clears the data's own modified flag, so any question at closing concerns only the
        // comments.
        GLOBAL_VARS::gSetWindowModified(w, false);
        // Drops the boxes recorded so far, so only the closing is counted.
        h.ui.boxes.clear();
        // Box answers are button indexes; 2 is Cancel, which keeps the window open in the unnamed
        // case.
        h.ui.boxAnswers.push_back(2); // Cancel, when asked
        w->close();
        // With a file the pending keys are saved on closing without a question; without one the
        // window asks and the Cancel keeps it open.
        if (namedComments) {
            EXPECT_TRUE(h.ui.boxes.empty());
            EXPECT_EQ(readFile(file), kMark + QByteArray(3, '\n') + "Solo" + QByteArray(96, '\n'));
        } else {
            ASSERT_EQ(h.ui.boxes.size(), 1u) << "unsaved comments are asked about";
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST(CommentsList, FollowsThePresetAndTheMatrix)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    struct Case {
        int preset;
        int top;
    } cases[] = {{13, 0}, {14, 1}, {50, 37}};
    for (const Case& c : cases) {
        // Preset 50 is bank 5, button 0.
        w->bankNumber = c.preset / 10;
        w->setFootButton(c.preset % 10);
        w->showPresetData();
        EXPECT_EQ(w->notesLB->rowAt(0), c.top) << c.preset;
        EXPECT_EQ(w->notesLB->currentRow(), c.preset);
    }
    // On the matrix page the two lists keep the same top row, both ways.
    w->PagePanel1->setCurrentIndex(1);
    w->matrixLB->scrollToItem(w->matrixLB->item(40, 0), QAbstractItemView::PositionAtTop);
    const int matrixTop = w->matrixLB->rowAt(0);
    // Showing a preset on the matrix page leaves the comments list at the matrix list's top row.
    w->showPresetData();
    EXPECT_EQ(w->notesLB->rowAt(0), matrixTop);
    w->notesLB->scrollToItem(w->notesLB->item(20, 0), QAbstractItemView::PositionAtTop);
    // A label click while the matrix page is shown brings the matrix list to the comments list's
    // top row.
    w->notesLB_CellClick(25, 0, nullptr);
    EXPECT_EQ(w->matrixLB->rowAt(0), w->notesLB->rowAt(0));
    EXPECT_EQ(w->presetNumber, 25);

    // The button shows and hides the panel.
    EXPECT_EQ(w->windowContent->width(), 932);
    w->notesShowHide_Action();
    EXPECT_EQ(w->windowContent->width(), 1264);
    // Showing the panel automatically leaves an already shown panel as it is.
    w->autoShowNotes();
    EXPECT_EQ(w->windowContent->width(), 1264);
    w->notesShowHide_Action();
    EXPECT_EQ(w->windowContent->width(), 932);
}

TEST(CommentsFiles, LinkedCommentsArriveWithTheData)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, 16> record;
        const char* file; // the comments file that exists, if any
        QString row99;
        bool commentsRead;
    } cases[] = {
        {"linked file", named(QStringLiteral("Live")), "Live", QStringLiteral("Live"), true},
        {"missing file", named(QStringLiteral("Gone")), nullptr, QStringLiteral("Gone"), false},
        {"switch on", [] { auto r = named(QStringLiteral("Live")); r[6] |= 0x80; return r; }(), "Live",
         QStringLiteral("Untitled"), false},
        // What Unlink leaves links nothing, even with a file of that name in the folder.
        {"unlinked", named(QStringLiteral("Untitled")), "Untitled", QStringLiteral("Untitled"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        // Only the cases with a file get one: the mark, then two comment lines.
        if (c.file)
            writeFile(commentsFolder() + QLatin1Char('/') + QLatin1String(c.file), kMark + "Clean\nCrunch\n");
        // A comment set before the open is gone afterwards in every case, whether or not a file
        // was read.
        w->setNoteComment(1, QStringLiteral("old"));
        // Cleared so the open below is not held up by the question about unsaved comments.
        GLOBAL_VARS::gMadeNoteChanges = false;
        // The data file path is the scripted answer to File > Open's dialog.
        h.ui.fileAnswers.push_back(dataFileWith(h.home(), c.record));
        w->_FileOpen_Action();
        EXPECT_EQ(w->noteComment(99), c.row99);
        EXPECT_EQ(w->noteComment(0), c.commentsRead ? QStringLiteral("Clean") : QString());
        EXPECT_EQ(w->noteComment(1), c.commentsRead ? QStringLiteral("Crunch") : QString());
        EXPECT_EQ(GLOBAL_VARS::gNotesFileName, c.row99);
        // The panel opens only when comments were read with the data.
        EXPECT_EQ(w->windowContent->width(), c.commentsRead ? 1264 : 932);
        // Comments that came with no link wait for a file of their own; the linked ones are saved.
        w->setNoteComment(5, QStringLiteral("typed"));
        w->timerNOTEkeys_Action();
        // Only the two cases that end at Untitled keep unsaved changes; the missing file Gone
        // counts as a name, and the flag clears there as well.
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, !c.commentsRead && c.row99 == QStringLiteral("Untitled"));
        // Typed text lands in the existing file only when the comments came from it; in the
        // top-bit case Live is left as written.
        if (c.file) {
            EXPECT_EQ(readFile(commentsFolder() + QLatin1Char('/') + QLatin1String(c.file)).contains("typed"),
                      c.commentsRead);
        }
    }
}

TEST(CommentsFiles, HostileNamesInPreset99TouchNothingOutsideTheCommentsFolder)
{
    // A name two folders up, sixteen NUL characters and a name with a slash in it.
    for (const QString& hostile : {QStringLiteral("../../x"), QString(16, QChar(0)), QStringLiteral("a/b")}) {
        SCOPED_TRACE(hostile.toStdString());
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        // Makes the Comments folder before the snapshot below is taken.
        commentsFolder();
        const QString data = dataFileWith(h.home(), named(hostile));
        // Where "../../x" would lead from the Comments folder.
        const QString outside = QDir::cleanPath(commentsFolder() + QStringLiteral("/../../x"));
        writeFile(outside, "keep");
        // Snapshot of everything two levels up, which takes in the Comments folder and the file
        // written above.
        const QStringList before = filesUnder(QDir::cleanPath(commentsFolder() + QStringLiteral("/../..")));
        h.ui.fileAnswers.push_back(data);
        w->_FileOpen_Action();
        w->setNoteComment(2, QStringLiteral("typed"));
        // Both ways a save can happen are tried: the explicit save and the autosave.
        w->notesSaveLB();
        w->timerNOTEkeys_Action();
        // No file appears, disappears or changes size anywhere under that folder.
        EXPECT_EQ(filesUnder(QDir::cleanPath(commentsFolder() + QStringLiteral("/../.."))), before);
        // None of these names is taken as a link, so the comments have no file and stay unsaved.
        EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
        EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "unnamed comments wait for a file";
        EXPECT_EQ(readFile(outside), "keep");
    }
}

TEST(CommentsFiles, SavesGoBackToTheFileThatWasOpened)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString unrelated = commentsFolder() + QStringLiteral("/Set");
    // A file of the same name in the Comments folder, which a save by name alone would hit.
    writeFile(unrelated, "unrelated\n");
    QDir().mkpath(h.home() + QStringLiteral("/elsewhere"));
    const QString mine = h.home() + QStringLiteral("/elsewhere/Set");
    // Lines end in CR LF; the list shows them without the CR.
    writeFile(mine, "one\r\ntwo\r\n");
    h.ui.fileAnswers.push_back(mine);
    ASSERT_TRUE(w->notesOpenFileMenu());
    EXPECT_EQ(w->noteComment(1), QStringLiteral("two"));
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled")) << "opening links nothing";
    EXPECT_EQ(w->windowContent->width(), 1264);
    w->setNoteComment(1, QStringLiteral("three"));
    // File > Save writes the comments back to the file they were opened from, wherever it lies.
    w->_FileSave_Action();
    EXPECT_EQ(readFile(unrelated), "unrelated\n");
    // Row 1 ends the typed text, then 98 more CR LF line ends: 1 + 98 = 99, all in the file's own
    // line end.
    EXPECT_EQ(readFile(mine), kMark + "one\r\nthree" + QByteArray(98, '\n').replace("\n", "\r\n"));
    // Saving again does not grow the mark.
    w->notesSaveLB();
    h.ui.fileAnswers.push_back(mine);
    ASSERT_TRUE(w->notesOpenFileMenu());
    EXPECT_EQ(w->noteComment(0), QStringLiteral("one"));
}

TEST(CommentsFiles, SaveAsAndLinkRefuseNamesThatCannotBeLinked)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString folder = commentsFolder();
    // Answered in order: a 30-character name, a name with a non-ASCII letter, then Live; each
    // refusal shows a box and asks again.
    h.ui.fileAnswers = {folder + QStringLiteral("/A name far longer than sixteen"), folder + QStringLiteral("/Caf\u00e9"),
                        folder + QStringLiteral("/Live")};
    GLOBAL_VARS::gSetWindowModified(w, false);
    w->notesLINK();
    EXPECT_EQ(h.ui.boxTexts(), (QStringList{kBadName, kBadName}));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/A name far longer than sixteen")));
    // Link writes the comments without the mark.
    EXPECT_EQ(readFile(folder + QStringLiteral("/Live")), QByteArray(99, '\n'));
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Live"));
    // The record of preset 99 itself now names Live.
    EXPECT_EQ(CommentsLink::linkedName(PresetRecord::record(99)), QStringLiteral("Live"));
    // Changing preset 99 marks the data as modified.
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);

    // Unlink: preset 99 holds "Untitled" again, the comments keep their file.
    w->notesUnlink();
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
    // What the record holds after Unlink reads back as Untitled.
    EXPECT_EQ(CommentsLink::extract(PresetRecord::record(99)), QStringLiteral("Untitled"));
    // The comments keep their file name, so their saves still go to Live.
    EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Live"));
    // Link again needs no dialog: the named file of the Comments folder is linked.
    w->setNoteComment(4, QStringLiteral("four"));
    // No file answer is left; Link takes the comments' own file name from the Comments folder.
    w->notesLINK();
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Live"));
    // Rows 0 to 3 are empty, four ends with the first of 95 more: 4 + 95 = 99.
    EXPECT_EQ(readFile(folder + QStringLiteral("/Live")), QByteArray(4, '\n') + "four" + QByteArray(95, '\n'));
}

TEST(CommentsFiles, ANameEndingInABlankIsNeverLinkedSoTheLinkFindsItsCommentsAgain)
{
    // Preset 99 fills a name up with blanks: "Gig " would come back as "Gig" and find no comments.
    // The Comments folder lies in the harness's home, so it is looked up once the harness runs.
    const auto blankAtEnd = [] { return commentsFolder() + QStringLiteral("/Gig "); };
    const auto chosen = [] { return commentsFolder() + QStringLiteral("/Gig"); };
    struct Case {
        const char* what;
        std::function<void(VornHarness&, mainWND*)> link; // each name dialog answered "Gig " first, then "Gig"
    } cases[] = {
        {"Link", [&](VornHarness& h, mainWND* w) {
             h.ui.fileAnswers = {blankAtEnd(), chosen()};
             w->notesLINK();
         }},
        {"Save As, then Link", [&](VornHarness& h, mainWND* w) {
             h.ui.fileAnswers = {blankAtEnd(), chosen()};
             ASSERT_TRUE(w->notesSaveAsMenu());
             w->notesLINK();
         }},
        {"Save As while linked", [&](VornHarness& h, mainWND* w) {
             // Links to Live first, then forgets its boxes so only the refusal below is counted.
             ASSERT_NO_FATAL_FAILURE(linkToLive(h, w));
             h.ui.boxes.clear();
             h.ui.fileAnswers = {blankAtEnd(), chosen()};
             ASSERT_TRUE(w->notesSaveAsMenu());
         }},
        // A file of that name from elsewhere may be opened and kept, but Link asks for a name first.
        {"Open a file so named, then Link", [&](VornHarness& h, mainWND* w) {
             // A file whose name ends in a blank may still be opened and kept as the comments'
             // file.
             writeFile(blankAtEnd(), "Clean\n");
             h.ui.fileAnswers = {blankAtEnd()};
             ASSERT_TRUE(w->notesOpenFileMenu());
             h.ui.fileAnswers = {blankAtEnd(), chosen()};
             w->notesLINK();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        w->setNoteComment(0, QStringLiteral("Clean"));
        ASSERT_NO_FATAL_FAILURE(c.link(h, w));
        // In every case exactly one refusal, for "Gig ", before "Gig" is taken.
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kBadName}) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
        EXPECT_EQ(w->noteComment(99), QStringLiteral("Gig"));
        EXPECT_EQ(CommentsLink::linkedName(PresetRecord::record(99)), QStringLiteral("Gig"));

        // Saved with the data, opened again later: the comments come back from the linked file.
        w->setNoteComment(1, QStringLiteral("Lead"));
        // Saving the data under a new name saves the comments to the linked file too, mark
        // included.
        h.ui.fileAnswers = {h.home() + QStringLiteral("/Set.fcb")};
        w->_FileSaveAs_Action();
        EXPECT_EQ(readFile(chosen()), savedComments({"Clean", "Lead"}));
        // New data empty the comments, so the values checked after the open can only come from the
        // file.
        w->_FileNew_Action();
        ASSERT_EQ(w->noteComment(0), QString());
        h.ui.fileAnswers = {h.home() + QStringLiteral("/Set.fcb")};
        // Opening the saved data reads the file that preset 99 names.
        w->_FileOpen_Action();
        EXPECT_EQ(w->noteComment(99), QStringLiteral("Gig"));
        EXPECT_EQ(w->noteComment(0), QStringLiteral("Clean"));
        EXPECT_EQ(w->noteComment(1), QStringLiteral("Lead"));
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kBadName}) << "no question on the way";
    }
}

TEST(CommentsFiles, SaveAsCarriesTheLinkOnlyIntoAFreePreset99)
{
    struct Case {
        const char* what;
        bool presetInUse;
        bool elsewhere;   // "Other" in a folder of its own, not the Comments folder
        QString row99;    // after Save As "Other"
        bool modified;    // the data, after Save As
    } cases[] = {
        {"preset 99 free", false, false, QStringLiteral("Other"), true},
        {"preset 99 holds a preset", true, false, QStringLiteral("Live"), false},
        // No link can lead to the file: it may be kept anywhere.
        {"preset 99 holds a preset, another folder", true, true, QStringLiteral("Live"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        // The Comments folder, or a folder under the harness home when the case says elsewhere.
        const QString folder = c.elsewhere ? h.home() + QStringLiteral("/elsewhere") : commentsFolder();
        QDir().mkpath(folder);
        ASSERT_NO_FATAL_FAILURE(linkToLive(h, w));
        // Preset 99 now holds a preset in use, as after an import or an edit.
        if (c.presetInUse)
            setPresetRecord(99, presetInUse());
        // Copy of all data bytes to compare with after Save As.
        const auto before = GLOBAL_VARS::gFCB;
        // Cleared so gMadeChanges shows only what Save As did.
        GLOBAL_VARS::gSetWindowModified(w, false);
        h.ui.boxes.clear();
        h.ui.fileAnswers = {folder + QStringLiteral("/Other")};
        ASSERT_TRUE(w->notesSaveAsMenu());
        // No box in any case, not even for the folder outside the Comments folder, because the
        // link is not carried into a preset in use.
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Other")));
        EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Other"));
        EXPECT_EQ(w->noteComment(99), c.row99);
        // The data change only when the link in preset 99 is rewritten.
        EXPECT_EQ(GLOBAL_VARS::gMadeChanges, c.modified);
        if (c.presetInUse) {
            EXPECT_EQ(GLOBAL_VARS::gFCB, before) << "no byte of the preset changes";
        } else {
            EXPECT_EQ(CommentsLink::linkedName(PresetRecord::record(99)), QStringLiteral("Other"));
        }
    }
}

TEST(CommentsFiles, UntitledNamesAFileButNeverALink)
{
    const QString refused = QStringLiteral("\"Untitled\" means that no comments file is linked. Please choose another name.");
    struct Case {
        const char* what;
        bool linkedFirst; // to "Live"
        bool saveAs;      // Save As…; otherwise Link
        bool refused;     // "Untitled" asked for again
    } cases[] = {
        {"Save As, nothing linked", false, true, false},
        {"Save As while linked", true, true, true},
        {"Link", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString untitled = commentsFolder() + QStringLiteral("/Untitled");
        if (c.linkedFirst) {
            ASSERT_NO_FATAL_FAILURE(linkToLive(h, w));
        }
        h.ui.boxes.clear();
        h.ui.fileAnswers = {untitled};
        // A refused name is asked again; the second answer is Other.
        if (c.refused)
            h.ui.fileAnswers.push_back(commentsFolder() + QStringLiteral("/Other"));
        if (c.saveAs)
            w->notesSaveAsMenu();
        else
            w->notesLINK();
        // Untitled is taken as a file name only while nothing is linked and by Save As; while
        // linked, and for Link, it is refused once.
        EXPECT_EQ(h.ui.boxTexts(), c.refused ? QStringList{refused} : QStringList());
        // A refused name makes no file.
        EXPECT_EQ(QFile::exists(untitled), !c.refused);
        EXPECT_EQ(GLOBAL_VARS::gNotesFileName, c.refused ? QStringLiteral("Other") : QStringLiteral("Untitled"));
        EXPECT_EQ(w->noteComment(99), c.refused ? QStringLiteral("Other") : QStringLiteral("Untitled"));
        if (c.refused)
            continue;
        // Saved under "Untitled", the comments are kept in that file from then on.
        w->setNoteComment(3, QStringLiteral("kept"));
        w->timerNOTEkeys_Action();
        // Rows 0 to 2 are empty, kept ends with the first of 96 more: 3 + 96 = 99.
        EXPECT_EQ(readFile(untitled), kMark + "\n\n\nkept" + QByteArray(96, '\n'));
        EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
    }
}

TEST(CommentsFiles, FilesInOtherEncodingsKeepEveryCharacter)
{
    const QString cafe = QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac \u201cquoted\u201d");
    const auto savedAsUtf8 = [](const QString& encoding) {
        return QStringLiteral("\"Set\" is written in %1. Its comments are shown as they are and will be saved as UTF-8.")
            .arg(encoding);
    };
    // A byte-order mark, then each character as one 16-bit unit in the chosen order, low byte
    // first for little-endian; every character of the text fits one unit, and the lines end in CR
    // LF.
    const auto utf16 = [&](bool littleEndian) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar ch : cafe + QStringLiteral("\r\nsecond\r\n")) {
            const char lo = char(ch.unicode() & 0xFF), hi = char(ch.unicode() >> 8);
            bytes += littleEndian ? QByteArray(1, lo) + hi : QByteArray(1, hi) + lo;
        }
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        QString told; // the one message; none for UTF-8
        // The UTF-16 cases end their lines in CR LF, and their saves keep it.
        QByteArray lineEnd = "\n"; // the file's, which its saves keep
    } cases[] = {
        {"UTF-8", cafe.toUtf8() + "\nsecond\n", {}},
        {"UTF-8 with its mark", kMark + cafe.toUtf8() + "\nsecond\n", {}},
        {"Windows-1252", "Caf\xE9 cr\xE8me \x80 \x93quoted\x94\nsecond\n",
         QStringLiteral("\"Set\" has lines that are not UTF-8: they are read as Windows-1252 (Western European), shown "
                        "as they are and will be saved as UTF-8.")},
        {"UTF-16 little-endian", utf16(true), savedAsUtf8(QStringLiteral("UTF-16 (little-endian)")), "\r\n"},
        {"UTF-16 big-endian", utf16(false), savedAsUtf8(QStringLiteral("UTF-16 (big-endian)")), "\r\n"},
    };
    // Each encoding is read both through a link in the data and through Comments > Open.
    for (bool linked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? ", linked reading" : ", Comments > Open"));
            VornHarness h({.withFcb = false, .prepare = {}});
            auto* w = h.open();
            const QString file = commentsFolder() + QStringLiteral("/Set");
            writeFile(file, c.bytes);
            h.ui.boxes.clear();
            if (linked) {
                h.ui.fileAnswers.push_back(dataFileWith(h.home(), named(QStringLiteral("Set"))));
                w->_FileOpen_Action();
            } else {
                h.ui.fileAnswers.push_back(file);
                ASSERT_TRUE(w->notesOpenFileMenu());
            }
            // Every encoding gives the same text in row 0.
            EXPECT_EQ(w->noteComment(0), cafe);
            EXPECT_EQ(w->noteComment(1), QStringLiteral("second"));
            // Reading, and the box it may show, leave the file's bytes as they were.
            EXPECT_EQ(readFile(file), c.bytes) << "reading changes nothing";
            EXPECT_EQ(h.ui.boxTexts(), c.told.isEmpty() ? QStringList() : QStringList{c.told});
            // The next save writes UTF-8, every character as it was.
            w->setNoteComment(2, QStringLiteral("\u00fcber"));
            w->timerNOTEkeys_Action();
            // Rows 0 to 2, then 97 more line ends: 1 + 1 + 97 = 99; the whole file is now UTF-8
            // behind the mark, in the file's own line end.
            EXPECT_EQ(readFile(file),
                      kMark + QByteArray(cafe.toUtf8() + "\nsecond\n\xC3\xBC" "ber" + QByteArray(97, '\n'))
                                  .replace("\n", c.lineEnd));
        }
    }
}

TEST(CommentsFiles, CancelledLinkChangesNothing)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    // Preset 7 is current before Link; the cancelled dialog leaves it current.
    w->bankNumber = 0;
    w->setFootButton(7);
    GLOBAL_VARS::gSetWindowModified(w, false);
    const auto before = GLOBAL_VARS::gFCB;
    // No file answer is scripted, so the name dialog is cancelled.
    w->notesLINK();
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
    EXPECT_EQ(w->presetNumber, 7);
}

TEST(CommentsFiles, MergeAddsTheFileLineByLine)
{
    for (bool namedComments : {false, true}) {
        SCOPED_TRACE(namedComments ? "named" : "unnamed");
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString file = commentsFolder() + QStringLiteral("/Mine");
        if (namedComments) {
            h.ui.fileAnswers.push_back(file);
            ASSERT_TRUE(w->notesSaveAsMenu());
        }
        // Typed after the Save As so only merged text and this comment are compared.
        w->setNoteComment(0, QStringLiteral("Clean"));
        const QString three = h.home() + QStringLiteral("/three");
        writeFile(three, "one\ntwo\nthree\n");
        h.ui.fileAnswers.push_back(three);
        w->_SMnotemerge_Action();
        // Each file line goes onto the end of the comment of the same row after a blank: "Clean"
        // gets " one", the empty row 2 gets " three".
        EXPECT_EQ(w->noteComment(0), QStringLiteral("Clean one"));
        EXPECT_EQ(w->noteComment(2), QStringLiteral(" three"));
        // Even row 3, beyond the file's three lines, gets the blank.
        EXPECT_EQ(w->noteComment(3), QStringLiteral(" "));
        // Merging links nothing.
        EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
        // With a file the merged comments are saved at once; without one they stay to be saved.
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, !namedComments) << "merged comments without a file stay to be saved";
        if (namedComments) {
            EXPECT_TRUE(readFile(file).startsWith(kMark + "Clean one\n two\n three\n \n"));
        }
    }
}

TEST(CommentsFiles, TheCommentsQuestionAtClosing)
{
    // Save, Don't Save and Cancel are 0, 1 and 2, the box's button indexes; NoQuestion is never
    // pushed.
    enum Answer { Save, DontSave, Cancel, NoQuestion };
    struct Case {
        const char* what;
        bool typed;
        Answer answer;
        bool saveAsChosen;
        bool closes;
    } cases[] = {
        {"never typed", false, NoQuestion, false, true},
        {"Cancel", true, Cancel, false, false},
        {"Don't Save", true, DontSave, false, true},
        {"Save, dialog cancelled", true, Save, false, false},
        {"Save", true, Save, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        if (c.typed)
            w->setNoteComment(6, QStringLiteral("Delay"));
        // No file answer, so the data's Save As dialog is cancelled and comments without a file
        // keep their flag.
        w->_FileSave_Action(); // the data dialog is cancelled; the comments have no file
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, c.typed);
        GLOBAL_VARS::gSetWindowModified(w, false);
        h.ui.boxes.clear();
        if (c.answer != NoQuestion)
            h.ui.boxAnswers.push_back(c.answer);
        const QString file = commentsFolder() + QStringLiteral("/Saved");
        // Only the Save case names a file, so Save with no answer cancels the comments' Save As
        // and the window stays open.
        if (c.saveAsChosen)
            h.ui.fileAnswers.push_back(file);
        w->close();
        EXPECT_EQ(h.ui.boxes.size(), c.answer == NoQuestion ? 0u : 1u);
        if (!h.ui.boxes.empty()) {
            EXPECT_EQ(h.ui.boxes[0].text, QStringLiteral("Do you want to save changes to your Comments before closing?\n\n"
                                                          "If you don't save, your note changes will be lost. "));
        }
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(QFile::exists(file), c.saveAsChosen);
        if (c.saveAsChosen) {
            EXPECT_TRUE(readFile(file).contains("Delay"));
        }
    }
}

TEST(CommentsFiles, UnsavedCommentsAreAskedAboutBeforeAnOpenReplacesThem)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->setNoteComment(6, QStringLiteral("Delay"));
    // Without a file the save has nowhere to write, so the changes stay flagged.
    w->notesSaveLB();
    ASSERT_TRUE(GLOBAL_VARS::gMadeNoteChanges);
    const QString data = dataFileWith(h.home(), PresetRecord::kAllOff);
    h.ui.fileAnswers.push_back(data);
    // Cancel to the question about unsaved comments: the open does not happen and no data file is
    // set.
    h.ui.boxAnswers.push_back(2); // Cancel
    w->_FileOpen_Action();
    EXPECT_EQ(w->noteComment(6), QStringLiteral("Delay"));
    EXPECT_TRUE(w->fcbFile.isEmpty());
    h.ui.fileAnswers.push_back(data);
    // Don't Save: the open goes on, and the data, which link nothing, leave the comments empty and
    // the flag cleared.
    h.ui.boxAnswers.push_back(1); // Don't Save
    w->_FileOpen_Action();
    EXPECT_TRUE(w->noteComment(6).isEmpty());
    EXPECT_EQ(w->fcbFile, data);
    EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
}

TEST(CommentsFiles, AFileThatIsNotTextIsRefusedAndNeverWritten)
{
    const QString refused =
        QStringLiteral("\"Dump.syx\" is not a text file: Vorn does not read it as comments and leaves it as it is.");
    enum Path { Open, Merge, Linked };
    for (Path path : {Open, Merge, Linked}) {
        SCOPED_TRACE(path == Open ? "Comments > Open" : path == Merge ? "Comments > Merge" : "linked reading");
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        // A copy of a dump among the comments files.
        const QString dump = commentsFolder() + QStringLiteral("/Dump.syx");
        // The size check keeps the fixture the test relies on from changing unseen.
        const QByteArray dumpBytes = GeneratedDump::make().bytes;
        ASSERT_EQ(dumpBytes.size(), 2352);
        writeFile(dump, dumpBytes);
        const QString mine = commentsFolder() + QStringLiteral("/Mine");
        // Open and Merge start from comments already saved to Mine, so the file the comments keep
        // can be checked afterwards.
        if (path != Linked) {
            h.ui.fileAnswers.push_back(mine);
            ASSERT_TRUE(w->notesSaveAsMenu());
            w->setNoteComment(0, QStringLiteral("Clean"));
            w->timerNOTEkeys_Action();
        }
        h.ui.boxes.clear();
        if (path == Linked) {
            h.ui.fileAnswers.push_back(dataFileWith(h.home(), named(QStringLiteral("Dump.syx"))));
            w->_FileOpen_Action();
        } else {
            h.ui.fileAnswers.push_back(dump);
            // Open replaces the comments, Merge adds to them; both are refused the same way here.
            if (path == Open)
                w->_SMnoteopen_Action();
            else
                w->_SMnotemerge_Action();
        }
        // Every path shows the one refusal.
        EXPECT_EQ(h.ui.boxTexts(), QStringList{refused});
        // Typing goes on as before; the dump is never written.
        w->setNoteComment(1, QStringLiteral("typed"));
        w->timerNOTEkeys_Action();
        // The autosave and the explicit save both run, and neither writes the dump.
        w->notesSaveLB();
        EXPECT_EQ(readFile(dump), dumpBytes);
        // The data still name Dump.syx in row 99, but the comments get no file.
        if (path == Linked) {
            // The data name the file, and the comments wait for a file of their own.
            EXPECT_EQ(w->noteComment(99), QStringLiteral("Dump.syx"));
            EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Untitled"));
            EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges);
        } else {
            EXPECT_EQ(w->noteComment(0), QStringLiteral("Clean"));
            EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Mine"));
            // Mine keeps the comment from before and the typed one, behind the mark.
            EXPECT_EQ(readFile(mine), savedComments({"Clean", "typed"}));
        }
    }
}

TEST(CommentsFiles, LinesAfterThe99thAreKept)
{
    QByteArrayList lines;
    // 500 lines, far more than the 99 rows shown.
    for (int i = 0; i < 500; ++i)
        lines << "line " + QByteArray::number(i);
    // Every save keeps the one kind of line end the file had.
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
        // The file ends with a line end after its last line.
        const QByteArray file = lines.join(lineEnd) + lineEnd;
        for (bool linked : {false, true}) {
            SCOPED_TRACE(std::string(linked ? "linked reading" : "Comments > Open") +
                         (lineEnd == "\n" ? ", LF" : ", CRLF"));
            VornHarness h({.withFcb = false, .prepare = {}});
            auto* w = h.open();
            const QString path = commentsFolder() + QStringLiteral("/Long");
            writeFile(path, file);
            h.ui.fileAnswers.push_back(linked ? dataFileWith(h.home(), named(QStringLiteral("Long"))) : path);
            if (linked)
                w->_FileOpen_Action();
            else
                w->_SMnoteopen_Action();
            EXPECT_TRUE(h.ui.boxes.empty()) << "nothing to say: no line is lost";
            // Row r shows line r of the file.
            EXPECT_EQ(w->noteComment(98), QStringLiteral("line 98"));
            w->setNoteComment(3, QStringLiteral("three"));
            w->timerNOTEkeys_Action();
            QByteArrayList typed = lines;
            typed[3] = "three";
            // All 500 lines are written back, with row 3 replaced and the mark in front.
            EXPECT_EQ(readFile(path), kMark + typed.join(lineEnd) + lineEnd);
            // A copy saved elsewhere keeps them too.
            const QString copy = commentsFolder() + QStringLiteral("/Copy");
            h.ui.fileAnswers.push_back(copy);
            // Comments > Save As writes the copy without the mark, but with the lines after the
            // 99th.
            w->_SMnotesaveas_Action();
            EXPECT_EQ(readFile(copy), typed.join(lineEnd) + lineEnd);
            // New comments have none: the old file's lines stay with it, and a new file ends its lines in LF.
            w->_SMnotenew_Action();
            w->setNoteComment(0, QStringLiteral("fresh"));
            const QString fresh = commentsFolder() + QStringLiteral("/Fresh");
            h.ui.fileAnswers.push_back(fresh);
            w->_SMnotesaveas_Action();
            EXPECT_EQ(readFile(fresh), "fresh" + QByteArray(99, '\n'));
        }
    }
}

// A dump that links a file not made yet leaves the comments shown; the next save makes that file
// with the line end of the file the comments came from, and the lines that followed its 99th.
TEST(CommentsFiles, ALinkedFileNotMadeYetKeepsTheLineEndOfTheComments)
{
    // Bare CR is tried too, besides CR LF and LF.
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : lineEnd == "\r" ? "CR" : "CRLF");
        // Default options: this harness has a device whose dump reaches the window.
        VornHarness h;
        auto* w = h.open();
        h.tick();
        h.deliver();
        const QByteArray after99 = "line 100\nline 101\n";
        const QString set = commentsFolder() + QStringLiteral("/Set");
        // Rows 0 and 1, 98 more line ends up to row 98, then two lines after the 99th, all in this
        // case's line end.
        writeFile(set, QByteArray("Clean\nCrunch" + QByteArray(98, '\n') + after99).replace("\n", lineEnd));
        h.ui.fileAnswers.push_back(set);
        ASSERT_TRUE(w->notesOpenFileMenu());
        // A view of the device's own preset 99 bytes, so the dump it sends next carries the new
        // link.
        auto record = std::span<std::uint8_t, 16>(h.fcb->presets().data() + 16 * CommentsLink::kLinkPreset, 16);
        std::copy(PresetRecord::kAllOff.begin(), PresetRecord::kAllOff.end(), record.begin());
        // New names a file that does not exist yet.
        CommentsLink::embed(record, QStringLiteral("New"));
        h.fcb->pushDump();
        h.deliver();
        // The comments take the linked name even though no such file exists.
        ASSERT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("New"));
        // The comments shown are still those of Set.
        ASSERT_EQ(w->noteComment(1), QStringLiteral("Crunch"));
        const QString made = commentsFolder() + QStringLiteral("/New");
        ASSERT_FALSE(QFile::exists(made));
        w->setNoteComment(2, QStringLiteral("typed"));
        w->timerNOTEkeys_Action();
        // Rows 0 to 2, then 97 line ends up to row 98, then the two lines after the 99th, in the
        // line end of Set, behind the mark.
        EXPECT_EQ(readFile(made), kMark + QByteArray("Clean\nCrunch\ntyped" + QByteArray(97, '\n') + after99)
                                              .replace("\n", lineEnd));
    }
}

TEST(CommentsFiles, OneStrayByteLeavesEveryOtherLineAsItWas)
{
    QByteArrayList lines;
    // Every line is UTF-8 except row 50, which holds one byte that is not valid UTF-8.
    for (int i = 0; i < 99; ++i)
        lines << (i == 50 ? QByteArray("Caf\xE9") : "Caf\xC3\xA9 " + QByteArray::number(i));
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString path = commentsFolder() + QStringLiteral("/Set");
    writeFile(path, lines.join('\n') + '\n');
    h.ui.fileAnswers.push_back(path);
    w->_SMnoteopen_Action();
    // The UTF-8 rows and the stray row read as the same text.
    EXPECT_EQ(w->noteComment(0), QStringLiteral("Caf\u00e9 0"));
    EXPECT_EQ(w->noteComment(50), QStringLiteral("Caf\u00e9"));
    w->setNoteComment(7, QStringLiteral("seven"));
    w->timerNOTEkeys_Action();
    // Every UTF-8 line as it was; the stray one now in UTF-8 too, as the box said.
    QByteArrayList saved = lines;
    saved[7] = "seven";
    saved[50] = "Caf\xC3\xA9";
    // Only rows 7 and 50 differ from what was read: the typed one and the stray line, now in
    // UTF-8.
    EXPECT_EQ(readFile(path), kMark + saved.join('\n') + '\n');
}

namespace {
// Comments saved to "Live" in the Comments folder, then a version written by someone else.
struct TwoWriters {
    // The harness is declared first so it is built before w and file, which need it.
    VornHarness h{VornHarness::Options{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();
    QString file = commentsFolder() + QStringLiteral("/Live");
    // Four lines and 95 more line ends, 99 in all, with no mark.
    QByteArray theirs = QByteArray("Clean\nLead (theirs)\n\nDelay (theirs)\n") + QByteArray(95, '\n');

    TwoWriters()
    {
        w->setNoteComment(0, QStringLiteral("Clean"));
        w->setNoteComment(1, QStringLiteral("Lead"));
        w->setNoteComment(3, QStringLiteral("Delay"));
        h.ui.fileAnswers.push_back(file);
        // Saves the three comments to Live so the window knows what it wrote.
        EXPECT_TRUE(w->notesSaveAsMenu());
        // Written behind the window's back, after its save, so the window's next save finds
        // another version.
        writeFile(file, theirs);
        // Each test counts only its own boxes.
        h.ui.boxes.clear();
    }
};

const QString kChangedText = QStringLiteral(
    "\"Live\" was changed outside this window since Vorn last read or saved it.\n\n"
    "Reload shows the other version and keeps the comments you typed since. Overwrite replaces it with the "
    "comments shown here.");
} // namespace

TEST(CommentsFiles, ASaveAsksBeforeWritingOverAnotherVersion)
{
    // Reload, Overwrite and Cancel are 0, 1 and 2, the box's button indexes.
    enum Answer { Reload, Overwrite, Cancel };
    struct Case {
        const char* what;
        Answer answer;
        QStringList shown; // comments 1-3 after the answer
        QByteArray file;
        bool unsaved;
    } cases[] = {
        {"Reload", Reload, {"Lead (theirs)", "Solo (mine)", "Delay (mine)"},
         savedComments({"Clean", "Lead (theirs)", "Solo (mine)", "Delay (mine)"}), false},
        {"Overwrite", Overwrite, {"Lead", "Solo (mine)", "Delay (mine)"},
         savedComments({"Clean", "Lead", "Solo (mine)", "Delay (mine)"}), false},
        {"Cancel", Cancel, {"Lead", "Solo (mine)", "Delay (mine)"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWriters t;
        auto* w = t.w;
        w->setNoteComment(2, QStringLiteral("Solo (mine)"));
        w->setNoteComment(3, QStringLiteral("Delay (mine)"));
        t.h.ui.boxAnswers.push_back(c.answer);
        // The autosave finds the file changed and asks before writing.
        w->timerNOTEkeys_Action();
        ASSERT_EQ(t.h.ui.boxes.size(), 1u);
        EXPECT_EQ(t.h.ui.boxes[0].text, kChangedText);
        EXPECT_EQ(t.h.ui.boxes[0].buttons,
                  (QStringList{QStringLiteral("Reload"), QStringLiteral("Overwrite"), QStringLiteral("Cancel")}));
        // Return and Escape both pick Cancel.
        EXPECT_EQ(t.h.ui.boxes[0].defaultButton, Cancel) << "Return puts the question off";
        EXPECT_EQ(t.h.ui.boxes[0].escapeButton, Cancel);
        EXPECT_EQ((QStringList{w->noteComment(1), w->noteComment(2), w->noteComment(3)}), c.shown);
        // Cancel leaves their version in the file.
        EXPECT_EQ(readFile(t.file), c.file.isEmpty() ? t.theirs : c.file);
        EXPECT_EQ(GLOBAL_VARS::gMadeNoteChanges, c.unsaved);
        // Cancel leaves the comments unsaved, and closing asks about them.
        if (c.unsaved) {
            // Put off: closing asks about the comments.
            GLOBAL_VARS::gSetWindowModified(w, false);
            t.h.ui.boxes.clear();
            t.h.ui.boxAnswers = {2}; // Cancel
            w->close();
            ASSERT_EQ(t.h.ui.boxes.size(), 1u);
            EXPECT_TRUE(t.h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes to your Comments")));
            continue;
        }
        // The file is Vorn's again: the next key saves without a question.
        w->setNoteComment(4, QStringLiteral("four"));
        w->timerNOTEkeys_Action();
        EXPECT_EQ(t.h.ui.boxes.size(), 1u);
        EXPECT_TRUE(readFile(t.file).contains("\nfour\n"));
    }
}

TEST(CommentsFiles, NoQuestionWhereNoCommentCanBeLost)
{
    struct Case {
        const char* what;
        bool removed;   // the other writer removed the file instead
        bool typed;     // a comment typed since the save
        QByteArray file; // afterwards; empty: theirs, untouched
    } cases[] = {
        // Nothing of Vorn's to write over the other version: it stays.
        {"changed, nothing typed since", false, false, {}},
        // Nothing to lose in a file that is gone: the comments make it again.
        {"removed", true, true, savedComments({"Clean", "Lead", "typed", "Delay"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWriters t;
        if (c.removed)
            QFile::remove(t.file);
        if (c.typed)
            t.w->setNoteComment(2, QStringLiteral("typed"));
        // No data file answer, so the data dialog is cancelled; the comments still have their
        // file.
        t.w->_FileSave_Action(); // the data dialog is cancelled; the comments are saved
        EXPECT_TRUE(t.h.ui.boxes.empty());
        // Nothing typed since the save leaves their version untouched.
        EXPECT_EQ(readFile(t.file), c.file.isEmpty() ? t.theirs : c.file);
        EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
    }
}

TEST(CommentsFiles, TheQuestionOfAnAutoSaveIsNeverAskedTwiceOrOverTakenComments)
{
    // While the question is open, the auto-save and File > Save come again: they wait for it.
    {
        TwoWriters t;
        auto* w = t.w;
        w->setNoteComment(2, QStringLiteral("Solo (mine)"));
        bool once = false;
        bool unsavedMeanwhile = false;
        QByteArray fileMeanwhile;
        // Runs while the first box is open; std::exchange makes it act only on that first box.
        t.h.ui.onBox = [&](const ScriptedInteraction::Box&) {
            if (std::exchange(once, true))
                return;
            w->setNoteComment(4, QStringLiteral("typed meanwhile"));
            // The autosave and the explicit save come during the question and wait: no second box
            // and no write.
            w->timerNOTEkeys_Action();
            w->notesSaveLB();
            // Values read during the question, checked after it.
            unsavedMeanwhile = GLOBAL_VARS::gMadeNoteChanges;
            fileMeanwhile = readFile(t.file);
        };
        t.h.ui.boxAnswers = {1}; // Overwrite
        w->timerNOTEkeys_Action();
        EXPECT_EQ(t.h.ui.boxes.size(), 1u);
        EXPECT_TRUE(unsavedMeanwhile);
        EXPECT_EQ(fileMeanwhile, t.theirs);
        // The Overwrite answer writes what was shown then, including the text typed during the
        // question.
        EXPECT_EQ(readFile(t.file), savedComments({"Clean", "Lead", "Solo (mine)", "Delay", "typed meanwhile"}));
        EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
    }
    // While the question is open, a dump arrives: it asks about the comments before it replaces
    // them, and the answer to the first question then writes nothing over the other version.
    {
        TwoWriters t;
        auto* w = t.w;
        w->setNoteComment(2, QStringLiteral("Solo (mine)"));
        bool once = false;
        t.h.ui.onBox = [&](const ScriptedInteraction::Box&) {
            if (std::exchange(once, true))
                return;
            // Acts as an arriving dump would: asks about the unsaved comments first and replaces
            // them only if allowed.
            if (w->notesMayBeReplaced())
                w->buildDefaultNotes();
        };
        // The second box, about the comments, is answered first because it opens inside the first.
        t.h.ui.boxAnswers = {1, 1}; // Don't Save the comments the dump replaces; then Overwrite
        w->timerNOTEkeys_Action();
        ASSERT_EQ(t.h.ui.boxes.size(), 2u);
        EXPECT_TRUE(t.h.ui.boxes[1].text.startsWith(QStringLiteral("Do you want to save changes to your Comments")));
        // Row 2 is empty: the dump's defaults replaced the typed comment.
        EXPECT_TRUE(w->noteComment(2).isEmpty());
        // The replaced comments leave nothing to overwrite their version with.
        EXPECT_EQ(readFile(t.file), t.theirs);
        // Don't Save cleared the flag along with the comments.
        EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
    }
}

TEST(CommentsFiles, SaveAsWhileLinkedKeepsTheFileWhereTheLinkFindsIt)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString folder = commentsFolder();
    ASSERT_NO_FATAL_FAILURE(linkToLive(h, w));
    w->setNoteComment(0, QStringLiteral("Clean"));
    // Live now holds Clean.
    w->timerNOTEkeys_Action();
    // An unrelated file of the chosen name in the Comments folder.
    const QString unrelated = folder + QStringLiteral("/Other");
    writeFile(unrelated, "unrelated\n");
    const QString outside = h.home() + QStringLiteral("/elsewhere/Other");
    QDir().mkpath(QFileInfo(outside).path());
    // A folder beside it whose name starts with the same letters is another folder.
    const QString sibling = folder + QStringLiteral("2/Other");
    QDir().mkpath(QFileInfo(sibling).path());
    h.ui.boxes.clear();
    // Outside and the sibling folder are each refused with a box, then Second in the Comments
    // folder is taken.
    h.ui.fileAnswers = {outside, sibling, folder + QStringLiteral("/Second")};
    ASSERT_TRUE(w->notesSaveAsMenu());
    const QString keptThere =
        QStringLiteral("A linked comments file is kept in the Comments folder. Please choose a name there.");
    EXPECT_EQ(h.ui.boxTexts(), (QStringList{keptThere, keptThere}));
    EXPECT_FALSE(QFile::exists(outside)) << "no file outside the Comments folder is written while linked";
    EXPECT_FALSE(QFile::exists(sibling));
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Second"));
    // Preset 99 is free here, so the link moves to Second.
    EXPECT_EQ(CommentsLink::linkedName(PresetRecord::record(99)), QStringLiteral("Second"));
    EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Second"));
    w->setNoteComment(1, QStringLiteral("Lead"));
    w->timerNOTEkeys_Action();
    // Second holds everything typed, behind the mark.
    EXPECT_EQ(readFile(folder + QStringLiteral("/Second")), savedComments({"Clean", "Lead"}));

    // The data, opened again, bring back the comments from the file they were written to.
    const QString data = dataFileWith(h.home(), presetRecord(99));
    GLOBAL_VARS::gSetWindowModified(w, false);
    h.ui.fileAnswers = {data};
    w->_FileOpen_Action();
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Second"));
    EXPECT_EQ(w->noteComment(1), QStringLiteral("Lead"));
    // The file named Other in the Comments folder is never touched.
    EXPECT_EQ(readFile(unrelated), "unrelated\n");
}

TEST(CommentsFiles, UnlinkLeavesAPresetInUseAsItWas)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    ASSERT_NO_FATAL_FAILURE(linkToLive(h, w));
    // Preset 99 holds a preset in use, so Unlink must leave its bytes.
    setPresetRecord(99, presetInUse());
    GLOBAL_VARS::gSetWindowModified(w, false);
    const auto before = GLOBAL_VARS::gFCB;
    w->notesUnlink();
    // No byte changes and the data stay unmodified, yet row 99 reads Untitled.
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
}

TEST(CommentsFiles, ReloadKeepsTheOtherVersionsLinesAfterThe99th)
{
    // The other version's line end is the file's from then on.
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n")}) {
        SCOPED_TRACE(lineEnd == "\n" ? "LF" : "CRLF");
        TwoWriters t;
        const QByteArray after99 = "line 100 (theirs)\nline 101 (theirs)\n";
        // Their version gets two lines after the 99th, in this case's line end.
        writeFile(t.file, QByteArray(t.theirs + after99).replace("\n", lineEnd));
        t.w->setNoteComment(2, QStringLiteral("Solo (mine)"));
        // Reload is button 0.
        t.h.ui.boxAnswers = {0}; // Reload
        t.w->timerNOTEkeys_Action();
        ASSERT_EQ(t.h.ui.boxes.size(), 1u);
        // Their rows with the comment typed in row 2, then their lines after the 99th, behind the
        // mark, in their line end.
        EXPECT_EQ(readFile(t.file),
                  QByteArray(savedComments({"Clean", "Lead (theirs)", "Solo (mine)", "Delay (theirs)"}) + after99)
                      .replace("\n", lineEnd));
    }
}

TEST(CommentsFiles, AFileVornCannotReadIsNeverWrittenOverUnasked)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> makeUnreadable;
        std::function<void(const QString&)> undo;
    };
    std::vector<Case> cases = {
        {"a folder in its place", [](const QString& f) { ASSERT_TRUE(QFile::remove(f) && QDir().mkpath(f)); },
         [](const QString&) {}},
    };
    // Root reads every file whatever its permissions.
    if (::geteuid() != 0) {
        cases.push_back({"no permission to read it",
                         [](const QString& f) { ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::WriteOwner)); },
                         [](const QString& f) { QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString file = commentsFolder() + QStringLiteral("/Live");
        w->setNoteComment(0, QStringLiteral("Clean"));
        h.ui.fileAnswers = {file};
        ASSERT_TRUE(w->notesSaveAsMenu());
        const QByteArray saved = readFile(file);
        ASSERT_NO_FATAL_FAILURE(c.makeUnreadable(file));
        w->setNoteComment(2, QStringLiteral("Solo (mine)"));
        h.ui.boxes.clear();
        // Cancel is button 2.
        h.ui.boxAnswers = {2}; // Cancel
        w->timerNOTEkeys_Action();
        // A file that cannot be read is asked about like one changed by someone else.
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kChangedText});
        EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges);
        c.undo(file);
        // The file keeps the bytes of the first save; a folder in its place stays a folder.
        if (QFileInfo(file).isFile()) {
            EXPECT_EQ(readFile(file), saved);
        } else {
            EXPECT_TRUE(QFileInfo(file).isDir());
        }
    }
}

TEST(CommentsFiles, LinkOfAFileFromAnotherFolderAsksForANameInTheCommentsFolder)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString outside = h.home() + QStringLiteral("/elsewhere/Set");
    writeFile(outside, "Clean\n");
    // A file of the same name in the Comments folder, which a link named "Set" would find.
    const QString sameName = commentsFolder() + QStringLiteral("/Set");
    // A link named Set would find this file, not the one opened.
    writeFile(sameName, "unrelated\n");
    h.ui.fileAnswers = {outside};
    w->_SMnoteopen_Action();
    ASSERT_EQ(w->noteComment(0), QStringLiteral("Clean"));
    // Drops the dialogs recorded so far, so only Link's is counted.
    h.ui.fileDialogs.clear();
    h.ui.fileAnswers = {commentsFolder() + QStringLiteral("/Linked")};
    w->_SMnotelink_Action();
    // Link opens one name dialog, in the Comments folder, instead of linking the opened file's
    // name.
    ASSERT_EQ(h.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(h.ui.fileDialogs[0].caption, QStringLiteral("Linked Comments Name"));
    EXPECT_EQ(QDir::cleanPath(h.ui.fileDialogs[0].folder), QDir::cleanPath(commentsFolder()));
    EXPECT_EQ(CommentsLink::linkedName(PresetRecord::record(99)), QStringLiteral("Linked"));
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Linked"));
    // Link writes the new file without the mark: Clean and 99 line ends.
    EXPECT_EQ(readFile(commentsFolder() + QStringLiteral("/Linked")), "Clean" + QByteArray(99, '\n'));
    // Neither the file of the same name nor the opened one changes.
    EXPECT_EQ(readFile(sameName), "unrelated\n");
    EXPECT_EQ(readFile(outside), "Clean\n");
}

TEST(CommentsFiles, LinkWhoseSaveIsPutOffLinksNothing)
{
    TwoWriters t;
    auto* w = t.w;
    w->setNoteComment(2, QStringLiteral("Solo (mine)"));
    GLOBAL_VARS::gSetWindowModified(w, false);
    const auto before = GLOBAL_VARS::gFCB;
    // Link's save finds another version; Cancel is button 2.
    t.h.ui.boxAnswers = {2}; // Cancel
    w->_SMnotelink_Action();
    EXPECT_EQ(t.h.ui.boxTexts(), QStringList{kChangedText});
    // The put-off save leaves preset 99 and the data as they were.
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
    EXPECT_EQ(readFile(t.file), t.theirs);
    EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "the comments are still to be saved";
}
