// Reference-list rows dropped onto the editor's popups of the real main window: programs,
// control changes in their two timed steps, pedals with their range, notes with their remark
// copied into the selected comment, and every drop that must write nothing.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Record = RecordBytes;

// Preset 23, every element on (a popup of an element switched off is disabled and takes no
// drop): programs 5, 0, 127, 1, 64; CC1 7 value 64 switch on; CC2 10 value 1; pedal A 11 range
// 0..50; pedal B 12 range 3..100; note 60.
constexpr Record kRecord = {0x05, 0x00, 0x7F, 0x01, 0x40, 0x07, 0xC0, 0x0A,
                            0x01, 0x0B, 0x00, 0x32, 0x0C, 0x03, 0x64, 0x3C};
constexpr int kPreset = 23;

// Row numbers of the lists below.
enum ProgramRow { kProgram5, kProgram0, kProgram129, kProgramLetters, kProgram128, kProgram1, kProgramBlank };
enum ControlRow {
    kVolume,       // 7,Volume,0,127
    kGain,         // 11,Gain,100,20
    kFoot,         // 4,Foot
    kHigh,         // 7,x,60,127
    kLow,          // 9,y,0,50
    kController200, // 200,Big,0,127
    kControlLetters, // abc,x,0,127
    kBlanks,       // 12,Wide, 10, 90
    kController128, // 128,Over,0,127
};
enum NoteRow { kMiddleC, kNote200, kNoteLetters, kNote0 };

void writeList(const char* folder, const QString& name, const QByteArray& text)
{
    const QString dir = DataFolders::folder(folder);
    QDir().mkpath(dir);
    writeFile(dir + QLatin1Char('/') + name, text);
}

void writeLists()
{
    writeList(DataFolders::kPresetReference, QStringLiteral("Programs.txt"),
              "//programs\n5,Clean\n0,Zero\n129,Too far\nabc,Letters\n128,Last\n1,First\n 7 ,Blank\n");
    writeList(DataFolders::kControlReference, QStringLiteral("Controls.txt"),
              "7,Volume,0,127\n11,Gain,100,20\n4,Foot\n7,x,60,127\n9,y,0,50\n200,Big,0,127\nabc,x,0,127\n"
              "12,Wide, 10, 90\n128,Over,0,127\n");
    writeList(DataFolders::kControlSurfaceReference, QStringLiteral("Notes.txt"),
              "60, Middle C\n200,Big\nabc,Letters\n0,Lowest\n");
}

std::uint8_t byteOf(int preset, int k) { return GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * 16 + k)]; }

// Hands the data to the popup as the window system does: the drag enters it, then drops.
bool deliver(const QMimeData* data, QWidget* target)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

struct Drops : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = (writeLists(), h.open());

    void SetUp() override { show(kPreset); }

    void show(int preset)
    {
        setPresetRecord(preset, kRecord);
        h.showPreset(preset);
    }

    void chooseList(const char* name)
    {
        const int row = w->refFilePU->findText(QLatin1String(name));
        ASSERT_GE(row, 0) << name;
        w->refFilePU->setCurrentIndex(row);
    }

    // Drags a row of the named list out of the reference list and drops it on target; true
    // when the drop was taken.
    bool dropRow(const char* list, int row, QWidget* target)
    {
        chooseList(list);
        QDrag drag(w->referenceLB);
        EXPECT_TRUE(w->referenceLB_DragRow(&drag, row));
        return deliver(drag.mimeData(), target);
    }

    // Lets dropCCTimer fire once.
    void tick()
    {
        ASSERT_TRUE(w->dropCCTimer->isActive()) << "the next step is due";
        w->dropCCTimer_Action();
    }
};

} // namespace

TEST_F(Drops, ProgramRowSelectsItsProgram)
{
    struct Case {
        int row;
        int popup;
        int base;
        std::uint8_t stored; // the byte afterwards
    } cases[] = {
        {kProgram5, 2, 0, 4},       {kProgram5, 2, 1, 4}, // whatever the numbering shown
        {kProgram128, 1, 0, 127},   {kProgram1, 0, 1, 0},
        {kProgramBlank, 4, 0, 6},   // blanks around the number are no part of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " on popup " << c.popup << " base " << c.base);
        GLOBAL_VARS::gPortNumberPC = c.base;
        w->buildRangePC(c.popup);
        show(kPreset);
        EXPECT_TRUE(dropRow("Programs", c.row, w->pcPU[static_cast<std::size_t>(c.popup)]));
        Record expected = kRecord;
        expected[static_cast<std::size_t>(c.popup)] = c.stored;
        EXPECT_EQ(presetRecord(kPreset), expected);
        EXPECT_EQ(w->pcPU[static_cast<std::size_t>(c.popup)]->currentIndex(), c.stored & 0x7F);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
        EXPECT_EQ(w->dragCanvas->y(), -100) << "the highlight leaves with the drop";
    }
    GLOBAL_VARS::gPortNumberPC = 0;
}

TEST_F(Drops, ControlChangeRowSetsTheValueThenTheController)
{
    struct Case {
        int row;
        int popup;
        std::uint8_t value;      // byte 6 or 8 after the first step
        std::uint8_t controller; // byte 5 or 7 after the second
    } cases[] = {
        {kVolume, 0, 0xC0 | 127, 7},       // the maximum is the value; the switch stays on
        {kGain, 1, 20, 11},
        {kFoot, 0, 0x80, 4},               // no maximum: the emptied field reads 0
        {kBlanks, 1, 90, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " on popup " << c.popup);
        show(kPreset);
        const auto i = static_cast<std::size_t>(c.popup);
        ASSERT_TRUE(dropRow("Controls", c.row, w->ccPU[i]));
        EXPECT_EQ(presetRecord(kPreset), kRecord) << "the drop itself writes nothing";
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);

        tick();
        Record expected = kRecord;
        expected[6 + 2 * i] = c.value;
        EXPECT_EQ(presetRecord(kPreset), expected);
        EXPECT_EQ(w->ccValueEF[i]->text(), QString::number(c.value & 0x7F));
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);

        tick();
        expected[5 + 2 * i] = c.controller;
        EXPECT_EQ(presetRecord(kPreset), expected);
        EXPECT_EQ(w->ccPU[i]->currentIndex(), c.controller & 0x7F);

        tick();
        EXPECT_EQ(presetRecord(kPreset), expected) << "a third tick does nothing";
        EXPECT_FALSE(w->dropCCTimer->isActive());
    }
}

TEST_F(Drops, ControlChangeDropStartsOverAndStaysWithItsPreset)
{
    // A second drop before the steps are done starts again with its own row and popup.
    ASSERT_TRUE(dropRow("Controls", kLow, w->ccPU[0]));
    tick();
    ASSERT_TRUE(dropRow("Controls", kGain, w->ccPU[1]));
    tick();
    tick();
    tick();
    EXPECT_EQ(byteOf(kPreset, 6), 0x80 | 50);
    EXPECT_EQ(byteOf(kPreset, 5), 7) << "the first drop's controller step was replaced";
    EXPECT_EQ(byteOf(kPreset, 8), 20);
    EXPECT_EQ(byteOf(kPreset, 7), 11);

    // Another preset chosen between the steps keeps its values, and so does the first.
    show(kPreset);
    setPresetRecord(kPreset + 1, kRecord);
    ASSERT_TRUE(dropRow("Controls", kLow, w->ccPU[0]));
    tick();
    w->setFootButton((kPreset + 1) % 10);
    w->showPresetData();
    tick();
    EXPECT_FALSE(w->dropCCTimer->isActive());
    EXPECT_EQ(byteOf(kPreset, 6), 0x80 | 50);
    EXPECT_EQ(byteOf(kPreset, 5), 7) << "the controller step was meant for the preset of the drop";
    EXPECT_EQ(presetRecord(kPreset + 1), kRecord);
}

TEST_F(Drops, PedalRowSetsControllerAndRange)
{
    struct Case {
        const char* what;
        int pedal;
        int row;
        std::uint8_t min, max;      // before
        std::uint8_t newMin, newMax; // after
        int controller;
    } cases[] = {
        {"full range onto pedal B", 1, kVolume, 3, 100, 0, 127, 7},
        {"a range above the present one", 0, kHigh, 0, 50, 60, 127, 7},
        {"a range below the present one", 0, kLow, 60, 127, 0, 50, 9},
        {"minimum not below maximum: only the minimum", 0, kGain, 0, 120, 100, 120, 11},
        {"minimum refused by the present maximum", 0, kGain, 0, 50, 0, 50, 11},
        {"two fields: the minimum emptied", 1, kFoot, 5, 100, 0, 100, 4},
        {"blanks around the numbers", 1, kBlanks, 3, 100, 10, 90, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record before = kRecord;
        const auto base = static_cast<std::size_t>(9 + 3 * c.pedal);
        before[base + 1] = c.min;
        before[base + 2] = c.max;
        show(kPreset);
        setPresetRecord(kPreset, before);
        w->showPresetData();
        EXPECT_TRUE(dropRow("Controls", c.row, w->epPU[static_cast<std::size_t>(c.pedal)]));
        Record expected = before;
        expected[base] = static_cast<std::uint8_t>((before[base] & 0x80) | c.controller);
        expected[base + 1] = c.newMin;
        expected[base + 2] = c.newMax;
        EXPECT_EQ(presetRecord(kPreset), expected);
        EXPECT_EQ(w->epValueEF[static_cast<std::size_t>(2 * c.pedal)]->text(), QString::number(c.newMin));
        EXPECT_EQ(w->epValueEF[static_cast<std::size_t>(2 * c.pedal + 1)]->text(), QString::number(c.newMax));
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    }
}

TEST_F(Drops, NoteRowSetsTheNoteAndTheSelectedComment)
{
    w->showNoteCellSelected();
    ASSERT_EQ(w->notesLB->currentRow(), kPreset);
    w->setNoteComment(kPreset, QStringLiteral("old"));

    // With Ctrl held only the note changes.
    h.ui.modifiers = Qt::ControlModifier;
    EXPECT_TRUE(dropRow("Notes", kNote0, w->midiNumberPU));
    EXPECT_EQ(byteOf(kPreset, 15), 0);
    EXPECT_EQ(w->notePU->currentIndex(), 0);
    EXPECT_EQ(w->noteComment(kPreset), QStringLiteral("old"));

    // Without it the remark becomes the comment, its leading blank kept.
    h.ui.modifiers = Qt::NoModifier;
    GLOBAL_VARS::gMadeNoteChanges = false;
    EXPECT_TRUE(dropRow("Notes", kMiddleC, w->midiNumberPU));
    EXPECT_EQ(byteOf(kPreset, 15), 60);
    EXPECT_EQ(w->midiNumberPU->currentIndex(), 60);
    EXPECT_EQ(w->noteComment(kPreset), QStringLiteral(" Middle C"));
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "unnamed comments are asked about at quit";

    // No comment row selected: the note only (a note that changes selects the preset's row again).
    w->setNoteComment(kPreset, QStringLiteral("typed"));
    w->notesLB->clearSelection();
    EXPECT_TRUE(dropRow("Notes", kMiddleC, w->midiNumberPU));
    EXPECT_EQ(w->noteComment(kPreset), QStringLiteral("typed"));

    // Row 99 holds the linked file's name, not a comment.
    show(99);
    ASSERT_EQ(w->notesLB->currentRow(), 99);
    EXPECT_TRUE(dropRow("Notes", kNote0, w->midiNumberPU));
    EXPECT_EQ(byteOf(99, 15), 0);
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled"));
}

TEST_F(Drops, ADroppedCommentIsSavedAsTypingSaves)
{
    // Named comments: the file holds the remark at once.
    const QString file = DataFolders::folder(DataFolders::kComments) + QStringLiteral("/Live");
    h.ui.fileAnswers.push_back(file);
    w->notesLINK();
    ASSERT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Live"));
    w->showNoteCellSelected();
    EXPECT_TRUE(dropRow("Notes", kMiddleC, w->midiNumberPU));
    EXPECT_EQ(readFile(file), "\xEF\xBB\xBF" + QByteArray(kPreset, '\n') + " Middle C" + QByteArray(99 - kPreset, '\n'));
    EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
}

TEST_F(Drops, UnusableRowsWriteNothing)
{
    struct Case {
        const char* list;
        int row;
        std::function<QWidget*(mainWND*)> target;
    } cases[] = {
        {"Programs", kProgram0, [](mainWND* m) { return m->pcPU[0]; }},
        {"Programs", kProgram129, [](mainWND* m) { return m->pcPU[1]; }},
        {"Programs", kProgramLetters, [](mainWND* m) { return m->pcPU[2]; }},
        {"Controls", kController200, [](mainWND* m) { return m->ccPU[0]; }},
        {"Controls", kController128, [](mainWND* m) { return m->ccPU[1]; }},
        {"Controls", kControlLetters, [](mainWND* m) { return m->ccPU[0]; }},
        {"Controls", kController200, [](mainWND* m) { return m->epPU[0]; }},
        {"Controls", kControlLetters, [](mainWND* m) { return m->epPU[1]; }},
        {"Notes", kNote200, [](mainWND* m) { return m->midiNumberPU; }},
        {"Notes", kNoteLetters, [](mainWND* m) { return m->midiNumberPU; }},
    };
    w->showNoteCellSelected();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " row " << c.row);
        show(kPreset);
        const auto memory = GLOBAL_VARS::gFCB;
        dropRow(c.list, c.row, c.target(w));
        EXPECT_FALSE(w->dropCCTimer->isActive());
        EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
        EXPECT_EQ(w->noteComment(kPreset), QString());
    }
}

TEST_F(Drops, NothingIsWrittenWhileNoPresetIsCurrent)
{
    w->stepBank(+1);
    ASSERT_FALSE(w->hasCurrentPreset());
    w->notesLB->setCurrentCell(kPreset, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    GLOBAL_VARS::gSetWindowModified(w, false);
    const auto memory = GLOBAL_VARS::gFCB;
    dropRow("Programs", kProgram5, w->pcPU[0]);
    dropRow("Controls", kVolume, w->ccPU[0]);
    EXPECT_FALSE(w->dropCCTimer->isActive());
    dropRow("Controls", kVolume, w->epPU[1]);
    dropRow("Notes", kMiddleC, w->midiNumberPU);
    EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->noteComment(kPreset), QString());
}

TEST_F(Drops, OnlyOurOwnRowsOfTheRightTypeAreTaken)
{
    chooseList("Controls");
    QDrag drag(w->referenceLB);
    ASSERT_TRUE(w->referenceLB_DragRow(&drag, kVolume));
    // The same type from another program, and our own row on a popup of another type.
    QMimeData foreign;
    foreign.setData(QStringLiteral("BWCC"), "Who Cares");
    struct Case {
        const char* what;
        const QMimeData* data;
        QWidget* target;
    } cases[] = {
        {"another program's control row", &foreign, w->ccPU[0]},
        {"another program's control row on a pedal", &foreign, w->epPU[0]},
        {"a control row on a program popup", drag.mimeData(), w->pcPU[0]},
        {"a control row on the note popup", drag.mimeData(), w->midiNumberPU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto memory = GLOBAL_VARS::gFCB;
        const QPoint parked = w->dragCanvas->pos();
        EXPECT_FALSE(deliver(c.data, c.target));
        EXPECT_EQ(w->dragCanvas->pos(), parked) << "no highlight for a refused drag";
        EXPECT_FALSE(w->dropCCTimer->isActive());
        EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    }

    // Handed straight to the drop handlers, without the drag entering first.
    const auto memory = GLOBAL_VARS::gFCB;
    QDropEvent direct(QPointF(5, 5), Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    w->ccPU_DropObject(0, &direct);
    EXPECT_FALSE(direct.isAccepted());
    w->epPU_DropObject(1, &direct);
    EXPECT_FALSE(direct.isAccepted());
    EXPECT_FALSE(w->dropCCTimer->isActive());
    EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
}
