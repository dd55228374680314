// The matrix page as a spreadsheet through the real main window: clicks, the cell editor
// with its keys, the digit keys, the context menu, the value dialog and the sequential note
// dialog. Mouse and key events are synthesized where their order matters; menus and dialogs
// are answered by the scripted user.

#include "app/GLOBAL_VARS.h"
#include "matrix/MatrixDelegate.h"
#include "matrix/noteWND.h"
#include "matrix/valueWND.h"
#include "tests/matrix/MixedBases.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::uint8_t& byteOf(int preset, int k) { return GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * 16 + k)]; }

// Runs three rounds of pending events and deferred deletions. This way, events posted while an
// earlier round was handled, and widgets scheduled for deletion, are dealt with before the test
// checks the table again.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct MatrixEditing : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();

    // Each preset owns 16 consecutive bytes of the memory image, so byte k of preset p sits at
    // p*16+k. For example, byte 6 of preset 33 is index 534. The reference lets tests both seed
    // bytes and read them back.
    void SetUp() override
    {
        // Every preset at rest: all elements off, values 0, pedal ranges 0-127.
        for (int p = 0; p < 100; ++p)
            for (int k = 0; k < 16; ++k)
                byteOf(p, k) = (k == 6 || k == 8 || k == 10 || k == 13) ? 0 : (k == 11 || k == 14) ? 0x7F : 0x80;
        // The full rebuild reloads every row from the memory just reset. It leaves no mark and no
        // selection until a preset is chosen below.
        w->buildDefaultMatrixList(0, 99, true);
        // The view action runs only while page 0 shows, so a repeated SetUp does not call it again
        // once the matrix page is up.
        if (w->PagePanel1->currentIndex() == 0)
            w->BtnView_Action();
        // Preset 10 becomes current and is shown as 01-1 with the mark. Many tests check that the
        // mark is still on row 10 after editing other rows.
        choose(10);
        // Cleared after the choice, so each check of gMadeChanges sees only the test's own edits.
        GLOBAL_VARS::gMadeChanges = false;
    }

    // Makes a preset current as the floor board does: the bank is the tens digit and the foot
    // button the units. So 57 gives bank 5 and button 7, labelled 05-8 because the labels count
    // buttons from 1.
    void choose(int preset)
    {
        w->bankNumber = preset / 10;
        w->setFootButton(preset % 10);
        w->showPresetData();
    }

    QPoint cellCentre(int row, int column)
    {
        // Scrolls first so the cell's rectangle lies inside the viewport. For a far row such as
        // 99, the unscrolled rectangle lies outside it and a click there would not land on the
        // cell.
        w->matrixLB->scrollToItem(w->matrixLB->item(row, column));
        return w->matrixLB->visualRect(w->matrixLB->model()->index(row, column)).center();
    }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // Events go to the viewport, which receives the table's mouse input. The modifiers let
        // callers make Shift- and Ctrl-clicks.
        QTest::mouseClick(w->matrixLB->viewport(), button, mods, cellCentre(row, column));
    }
    void select(const std::vector<int>& rows)
    {
        // Replaces the selection with whole rows; an empty list leaves nothing selected.
        w->matrixLB->clearSelection();
        for (int r : rows)
            w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Null when the delegate has no editor open or the editor is not a line edit, which lets tests
    // assert that an editor exists.
    QLineEdit* editor() { return qobject_cast<QLineEdit*>(w->matrixDelegate->openEditor()); }
    // Opens the cell editor with a real double click, as a user does.
    QLineEdit* open(int row, int column)
    {
        // A single click comes first, then the double click at the same point. The first click
        // makes the row's preset current, and the settle lets the editor appear before it is
        // fetched.
        const QPoint at = cellCentre(row, column);
        QTest::mouseClick(w->matrixLB->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->matrixLB->viewport(), Qt::LeftButton, {}, at);
        settle();
        return editor();
    }
    // Types into the open editor and leaves it with Return.
    void type(int row, int column, const QString& text)
    {
        QLineEdit* e = open(row, column);
        // The ASSERT returns from this helper only; the calling test carries on after a failure
        // here.
        ASSERT_NE(e, nullptr);
        // With the whole text selected, typed characters replace the old value instead of being
        // appended to it.
        EXPECT_EQ(e->selectedText(), e->text()) << "the cell opens with its text selected";
        QTest::keyClicks(e, text);
        // Return commits the text and moves the editor down one row, which also makes that row's
        // preset current.
        QTest::keyClick(e, Qt::Key_Return);
        settle();
    }
    QString text(int row, int column) { return cellAt(w->matrixLB, row, column)->text(); }
    // The focus leaves the open editor, as a click elsewhere does.
    void leaveEditor()
    {
        // When the editor really has focus, giving focus to the table takes it away, as a user's
        // click would. When the window is not active, focus never arrived, so a FocusOut event is
        // sent to the editor directly. Either way, the settle afterwards lets the commit finish.
        if (QApplication::focusWidget() == editor()) {
            w->matrixLB->setFocus(Qt::MouseFocusReason);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(editor(), &out);
        }
        settle();
    }
    // UserRole carries the cell's on or off state as a bool; a cell without the role reads as
    // false.
    bool tag(int row, int column) { return cellAt(w->matrixLB, row, column)->data(Qt::UserRole).toBool(); }
    // The column's own kind gets `base`, the other kinds the other base.
    static void useBases(int column, int base)
    {
        // For example, column 6 at base 1 sets controllers to 1 and programs and pedals to 0, so a
        // value shown with another kind's base is off by one.
        const MixedBases b = mixedBases(column, base);
        GLOBAL_VARS::gPortNumberPC = b.pc;
        GLOBAL_VARS::gPortNumberCC = b.cc;
        GLOBAL_VARS::gPortNumberEXP = b.exp;
    }
};

} // namespace

TEST_F(MatrixEditing, PlainClickMakesThePresetCurrent)
{
    // Byte 0 of preset 57 holds program 5 with bit 7 clear. Once the click makes 57 current, the
    // program box shows it as checked with popup index 5.
    byteOf(57, 0) = 0x05;
    click(57, 3);
    EXPECT_EQ(w->presetNumber, 57);
    EXPECT_EQ(w->bankNumber, 5);
    EXPECT_EQ(w->litFootButton, 7); // the eighth foot button: "05-8"
    EXPECT_TRUE(w->pcCB[0]->isChecked());
    EXPECT_EQ(w->pcPU[0]->currentIndex(), 5);
    EXPECT_EQ(text(57, 0), QStringLiteral("\u202205-8"));
    EXPECT_EQ(w->selectedMatrixRows(), QList<int>{57});
    // A click on a data column turns dragging off; the later click on column 0 turns it back on.
    EXPECT_FALSE(w->matrixLB->dragEnabled());
    click(20, 0);
    EXPECT_TRUE(w->matrixLB->dragEnabled()) << "rows are dragged by their label";
    // Shift- and Ctrl-clicks change the selection only.
    click(25, 4, Qt::LeftButton, Qt::ShiftModifier);
    // Shift from row 20 to row 25 selects six rows and Ctrl adds row 40, seven in all, while the
    // current preset stays 20.
    click(40, 4, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w->presetNumber, 20);
    EXPECT_EQ(w->selectedMatrixRows().size(), 7);
    EXPECT_TRUE(w->noteBTN->isEnabled()) << "two or more rows enable the Note button";
    // A plain click leaves one row selected, and with fewer than two rows the Note button is
    // disabled.
    click(30, 2);
    EXPECT_FALSE(w->noteBTN->isEnabled());
    // A right click in column 0 opens no menu and chooses no preset.
    click(44, 0, Qt::RightButton);
    // No menu was recorded by the scripted user, and the current preset is still the one the last
    // plain click chose.
    EXPECT_TRUE(h.ui.menus.empty());
    EXPECT_EQ(w->presetNumber, 30);
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(MatrixEditing, CellEntryByColumnAndBase)
{
    // Each case gives the column, the base for its kind, the typed text, whether it is taken, the
    // preset byte behind the column and the byte expected. For example, column 1 at base 1 takes
    // 128 as program 127, stored as 0x80|127 with the off bit kept, while 0 is below base 1 and
    // refused. Column 10's range stays 0-127 whatever the base, so 128 is refused there, and 12.7
    // in column 4 is stored as 12.
    struct {
        int column;
        int base;
        const char* typed;
        bool accepted;
        int byte;
        int stored; // the byte afterwards (unchanged when refused)
    } cases[] = {
        {1, 1, "128", true, 0, 0x80 | 127}, {1, 0, "128", false, 0, 0x80}, {1, 1, "0", false, 0, 0x80},
        {1, 0, "0", true, 0, 0x80},         {2, 1, "1", true, 1, 0x80},    {6, 1, "10", true, 5, 0x80 | 9},
        {9, 0, "127", true, 7, 0x80 | 127}, {7, 1, "64", true, 6, 64},     {10, 1, "128", false, 8, 0},
        {12, 1, "128", true, 9, 0x80 | 127}, {15, 1, "0", false, 12, 0x80}, {13, 0, "40", true, 10, 40},
        {14, 0, "5", true, 11, 5},          {13, 1, "128", false, 10, 0},  {17, 1, "128", false, 14, 0x7F},
        {16, 0, "-1", false, 13, 0},        {3, 0, "130", false, 2, 0x80}, {4, 0, "12.7", true, 3, 0x80 | 12},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " base " << c.base << " typed " << c.typed);
        useBases(c.column, c.base);
        // SetUp resets the memory, rows, current preset and flag, so each case edits row 33 from
        // the same state while keeping the bases just set.
        SetUp();
        // A refused entry beeps once and an accepted one not at all, so the count is compared
        // against this starting value.
        const int beeps = h.ui.beeps;
        type(33, c.column, QString::fromLatin1(c.typed));
        EXPECT_EQ(int(byteOf(33, c.byte)), c.stored);
        EXPECT_EQ(h.ui.beeps - beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(GLOBAL_VARS::gMadeChanges, c.accepted);
        // Taken or refused, Return leaves the editor on row 34 and makes preset 34 current.
        EXPECT_EQ(w->presetNumber, 34) << "Return moves on to the next row";
        if (!c.accepted) {
            // Refused: rebuilt from the memory; the current row is selected again shortly.
            EXPECT_EQ(w->matrixLB->rowCount(), 100);
            // The timer's action is called by hand rather than waited for, and only when the
            // refusal started the timer.
            if (w->reselectTimer->isActive())
                w->reselectTimer_Action();
            EXPECT_TRUE(w->matrixLB->selectionModel()->isRowSelected(34, {}));
        }
        // The cell shows what the memory holds, in the column's numbering.
        const int low = int(byteOf(33, c.byte) & 0x7F);
        // Columns 13, 14, 16 and 17 show the whole byte counted from 0. Columns 7 and 10 show the
        // low seven bits from 0, and the others show the low bits plus the column's base. For
        // example, column 1 at base 1 holding 0xFF shows 127 + 1 = 128.
        const bool whole = c.column == 13 || c.column == 14 || c.column == 16 || c.column == 17;
        const int base = (c.column == 7 || c.column == 10 || whole) ? 0 : c.base;
        EXPECT_EQ(text(33, c.column), QString::number((whole ? byteOf(33, c.byte) : low) + base));
        // Return left the editor open on row 34; closing it here keeps it from carrying into the
        // next case.
        w->matrixDelegate->finishEditing();
        settle();
    }
}

TEST_F(MatrixEditing, EditingAnotherRowKeepsTheMarkOnTheCurrentOne)
{
    // The editor opened on a row of another preset (as after a Tab or Return move).
    w->theCellRow = 50;
    // Setting the cell and calling the double-click handler opens the editor without a click. The
    // current preset therefore stays 10 while row 50 is edited.
    w->theCellColumn = 7;
    w->matrixLB_DoubleClick();
    ASSERT_NE(editor(), nullptr);
    // The editor opens with its text selected, so 99 replaces the old 0 rather than following it.
    QTest::keyClicks(editor(), QStringLiteral("99"));
    leaveEditor();
    EXPECT_EQ(byteOf(50, 6), 99);
    EXPECT_EQ(text(50, 7), QStringLiteral("99"));
    // The mark stays on row 10, and row 50 shows its plain label.
    EXPECT_EQ(text(10, 0), QStringLiteral("\u202201-1"));
    EXPECT_EQ(text(50, 0), QStringLiteral("05-1"));
    EXPECT_EQ(w->presetNumber, 10);
    // Leaving a cell without typing writes its value back and marks the document.
    GLOBAL_VARS::gMadeChanges = false;
    // Preset 12's pedal minimum is already 0. The rewrite leaves the byte at 0 yet still sets the
    // changed flag, and editingCell is false once the editor has closed.
    w->theCellRow = 12;
    w->theCellColumn = 13;
    w->matrixLB_DoubleClick();
    ASSERT_NE(editor(), nullptr);
    leaveEditor();
    EXPECT_EQ(byteOf(12, 10), 0);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_FALSE(w->editingCell);
}

TEST_F(MatrixEditing, SwitchCellsStoreNothingAndKeepNoText)
{
    // Column 8 is an on/off switch with no number. The whole memory is compared before and after,
    // and the cell keeps no typed text.
    const auto before = GLOBAL_VARS::gFCB;
    type(15, 8, QStringLiteral("5"));
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
    EXPECT_TRUE(text(15, 8).isEmpty());
    // Return moved the editor on, so it is closed before the test ends.
    w->matrixDelegate->finishEditing();
    settle();
}

TEST_F(MatrixEditing, TabShiftTabAndReturnMoveTheEditor)
{
    // Each case opens the editor at a cell, presses a key and names the cell the editor should
    // move to. Tab skips columns 8 and 11 (7 goes to 9, 10 goes to 12) and goes from column 17 to
    // column 1 of the next row. From row 99 it wraps to row 0, and Shift-Tab from 0,1 wraps back
    // to 99,17. Return moves one row down in the same column, with row 99 wrapping to row 0.
    struct {
        int row, column;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int toRow, toColumn;
    } cases[] = {
        {3, 7, Qt::Key_Tab, {}, 3, 9},       {3, 12, Qt::Key_Backtab, Qt::ShiftModifier, 3, 10},
        {99, 17, Qt::Key_Tab, {}, 0, 1},     {0, 1, Qt::Key_Backtab, Qt::ShiftModifier, 99, 17},
        {99, 5, Qt::Key_Return, {}, 0, 5},   {3, 10, Qt::Key_Tab, {}, 3, 12},
        {3, 4, Qt::Key_Tab, {}, 3, 5},       {98, 17, Qt::Key_Tab, {}, 99, 1},
        {98, 9, Qt::Key_Return, {}, 99, 9},  {98, 1, Qt::Key_Backtab, Qt::ShiftModifier, 97, 17},
        {4, 7, Qt::Key_Return, {}, 5, 7},    {9, 17, Qt::Key_Tab, {}, 10, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << " key " << c.key);
        QLineEdit* e = open(c.row, c.column);
        ASSERT_NE(e, nullptr);
        QTest::keyClick(e, c.key, c.mods);
        settle();
        // The editor is still open after the move, now at the new cell.
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(w->matrixDelegate->editingIndex().row(), c.toRow);
        EXPECT_EQ(w->matrixDelegate->editingIndex().column(), c.toColumn);
        EXPECT_TRUE(w->editingCell);
        // Only a move to another row is checked against the floor board.
        if (c.toRow != c.row) {
            // The floor board shows the preset an edit now changes: its bank and foot button.
            EXPECT_EQ(w->presetNumber, c.toRow);
            EXPECT_EQ(w->bankNumber, c.toRow / 10);
            EXPECT_EQ(w->litFootButton, c.toRow % 10);
        }
        w->matrixDelegate->finishEditing();
        settle();
        EXPECT_FALSE(w->editingCell);
    }
}

TEST_F(MatrixEditing, DigitKeysSwitchTheColumnOfTheSelectedRows)
{
    w->matrixLB->setFocus();
    select({4, 6});
    // With rows 4 and 6 selected, key 3 works on column 3, which is preset byte 2. Bit 7 is
    // cleared in those two rows only, and their tags read as on.
    QTest::keyClick(w->matrixLB, Qt::Key_3, Qt::NoModifier);
    for (int p = 0; p < 100; ++p)
        ASSERT_EQ(byteOf(p, 2), (p == 4 || p == 6) ? 0x00 : 0x80) << p;
    EXPECT_TRUE(tag(4, 3));
    EXPECT_TRUE(tag(6, 3));
    EXPECT_FALSE(tag(5, 3));
    // The number sign with Shift sets bit 7 again in both rows.
    QTest::keyClick(w->matrixLB, Qt::Key_NumberSign, Qt::ShiftModifier);
    EXPECT_EQ(byteOf(4, 2), 0x80);
    EXPECT_EQ(byteOf(6, 2), 0x80);
    // Each entry pairs a digit with the byte of row 70 it works on and the value expected
    // afterwards. Keys 6 to 9 reach bytes 5, 7, 9 and 12, key 0 reaches the note byte 15 and key 1
    // reaches byte 0. All of these start at 0x80 and end with bit 7 clear.
    struct {
        Qt::Key key;
        int byte;
        std::uint8_t on;
    } keys[] = {{Qt::Key_6, 5, 0x00}, {Qt::Key_7, 7, 0x00}, {Qt::Key_8, 9, 0x00}, {Qt::Key_9, 12, 0x00},
                {Qt::Key_0, 15, 0x00}, {Qt::Key_1, 0, 0x00}};
    for (auto k : keys) {
        select({70});
        QTest::keyClick(w->matrixLB, k.key);
        EXPECT_EQ(byteOf(70, k.byte), k.on) << k.key;
    }
    // With no row selected a digit does nothing.
    w->matrixLB->clearSelection();
    // With nothing selected, the whole memory must be the same after a digit.
    const auto before = GLOBAL_VARS::gFCB;
    QTest::keyClick(w->matrixLB, Qt::Key_5);
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
}

TEST_F(MatrixEditing, BackspaceClearsPreset99Only)
{
    // Exactly one row selected and preset 99 current: Backspace or Delete switches preset 99 off.
    struct {
        // Each case names the situation, the preset made current, the rows selected afterwards and
        // the key pressed. The clears flag says whether preset 99 should end up switched off.
        const char* what;
        int current;
        std::vector<int> selected; // empty: the row the choice selected
        Qt::Key key;
        bool clears;
    } cases[] = {
        {"preset 98 current", 98, {}, Qt::Key_Backspace, false},
        {"preset 99 current and selected", 99, {}, Qt::Key_Backspace, true},
        {"preset 99 current, one other row selected", 99, {40}, Qt::Key_Delete, true},
        {"rows 98 and 99 selected", 99, {98, 99}, Qt::Key_Backspace, false},
        {"rows 40 and 99 selected", 99, {40, 99}, Qt::Key_Delete, false},
        {"three rows selected", 99, {40, 41, 99}, Qt::Key_Backspace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reseeded on each pass: preset 99's number bytes 0, 5, 9, 12 and 15 hold 0x11 with bit 7
        // clear, and its switch byte 6 holds 0x85. Row 98 gets a marker byte that must never
        // change.
        for (int k : {0, 5, 9, 12, 15})
            byteOf(99, k) = 0x11;
        byteOf(99, 6) = 0x85;
        byteOf(98, 0) = 0x11;
        // Rebuilt so the rows show the reseeded bytes before the choice and the key.
        w->buildDefaultMatrixList(0, 99, true);
        choose(c.current);
        // An empty list keeps the single row that choose selected; otherwise the listed rows
        // replace it. So in the row-40 case one row is selected, and it is not 99.
        if (!c.selected.empty())
            select(c.selected);
        w->matrixLB->setFocus();
        QTest::keyClick(w->matrixLB, c.key);
        // Switching preset 99 off sets bit 7 on each number byte (0x11 becomes 0x91) and clears it
        // on the switch byte (0x85 becomes 0x05).
        for (int k : {0, 5, 9, 12, 15})
            EXPECT_EQ(byteOf(99, k), c.clears ? 0x91 : 0x11) << k << ": off, the number kept";
        EXPECT_EQ(byteOf(99, 6), c.clears ? 0x05 : 0x85) << "switch off, the value kept";
        EXPECT_EQ(byteOf(98, 0), 0x11);
    }
}

TEST_F(MatrixEditing, ContextMenuEnableAndDisable)
{
    // One row: the clicked row is written; the mark stays on the current preset.
    select({12});
    // The scripted user answers the next menu with this item, so it is queued before the right
    // click that opens the menu.
    h.ui.menuAnswers.push_back(QStringLiteral("Enable - CC#1"));
    click(12, 6, Qt::RightButton);
    ASSERT_EQ(h.ui.menus.size(), 1u);
    // Number columns offer enable and disable for the clicked column's element, then a separator,
    // then the value dialog.
    EXPECT_EQ(h.ui.menus[0].join(QLatin1Char('|')), QStringLiteral("Enable - CC#1|Disable - CC#1|-|Enter a Value"));
    // Enable clears bit 7 of byte 5 (column 6), the reverse of what the switch columns below do.
    EXPECT_EQ(byteOf(12, 5), 0x00);
    EXPECT_TRUE(tag(12, 6));
    EXPECT_EQ(text(10, 0), QStringLiteral("\u202201-1"));
    EXPECT_EQ(w->presetNumber, 10);

    // A selection: only its rows are written, and it stays selected.
    select({30, 31, 32});
    // Program 5 in byte 2 starts switched off in the three selected rows, and disable must set bit
    // 7 in those rows only.
    for (int p : {30, 31, 32})
        byteOf(p, 2) = 0x05;
    h.ui.menuAnswers.push_back(QStringLiteral("Disable - PC# 3"));
    // Right-clicking row 12, which is outside the selection, still writes only the selected rows;
    // row 12 keeps its 0x80.
    click(12, 3, Qt::RightButton);
    for (int p : {30, 31, 32})
        EXPECT_EQ(byteOf(p, 2), 0x85) << p;
    EXPECT_EQ(byteOf(12, 2), 0x80);
    for (int r : {30, 31, 32})
        EXPECT_TRUE(w->matrixLB->selectionModel()->isRowSelected(r, {})) << r;

    // Switches: enable sets bit 7, disable clears it, the value stays; the menu has two items.
    byteOf(12, 6) = 0x45;
    select({12});
    // Byte 6 was set to 0x45 above. Enabling column 8 sets its bit 7, giving 0xC5, while keeping
    // the low value shown in column 7.
    h.ui.menuAnswers.push_back(QStringLiteral("Enable - CC#1 Relay"));
    click(12, 8, Qt::RightButton);
    EXPECT_EQ(h.ui.menus.back().size(), 2);
    EXPECT_EQ(byteOf(12, 6), 0xC5);
    // A value column offers only "Enter a Value"; a dismissed menu changes nothing.
    const auto before = GLOBAL_VARS::gFCB;
    // No answer is queued, so the scripted user dismisses the menu, and the memory must match the
    // copy taken just before.
    click(12, 13, Qt::RightButton);
    EXPECT_EQ(h.ui.menus.back(), QStringList{QStringLiteral("Enter a Value")});
    EXPECT_EQ(GLOBAL_VARS::gFCB, before);
}

TEST_F(MatrixEditing, ValueDialogPreparedPerColumn)
{
    // Each case gives the column, its base, whether two rows are selected and whether Alt is held,
    // then the expected prompt, range and sequence box text. Number columns give 1-128 at base 1
    // and 0-127 at base 0, while value columns stay at 0-127. The box needs two rows; columns 7
    // and 15 never show it, and columns 10, 12 and 14 show it with Alt held. Column 18 shows the
    // note field instead.
    struct {
        int column;
        int base;
        bool several;
        bool alt;
        const char* prompt;
        int min, max;
        const char* box; // nullptr: not offered
    } cases[] = {
        {1, 1, false, false, "Value (1-128):", 1, 128, nullptr},
        {2, 0, true, false, "Value (0-127):", 0, 127, "Sequential PC#'s"},
        {6, 1, true, false, "Value (1-128):", 1, 128, "Seqential CC#'s"},
        {7, 1, true, false, "Value (0-127):", 0, 127, nullptr},
        {10, 1, true, true, "Value (0-127):", 0, 127, "Sequential Values"},
        {12, 1, true, true, "Value (1-128):", 1, 128, "Sequential Values"},
        {15, 0, true, false, "Value (0-127):", 0, 127, nullptr},
        {14, 1, true, true, "Value (0-127):", 0, 127, "Sequential Values"},
        {18, 1, true, true, "Value (0-127):", 0, 127, nullptr},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.column);
        useBases(c.column, c.base);
        if (c.several)
            select({40, 41});
        else
            select({40});
        // The scripted user's modifier state stands for the keys held while the dialog is
        // prepared, so the Alt cases depend on it.
        h.ui.modifiers = c.alt ? Qt::AltModifier : Qt::NoModifier;
        // The row and column a right click would set, given directly so that no menu is involved.
        w->contextualROW = 40;
        w->contextualCOL = c.column;
        bool seen = false;
        // The answer checks the dialog as prepared and then cancels it. The flag seen is captured
        // by reference and checked after handleMatrixValue, which proves the dialog was shown for
        // this case.
        h.ui.dialogAnswers.push_back([&](QDialog* d) {
            auto* v = qobject_cast<valueWND*>(d);
            EXPECT_NE(v, nullptr);
            if (!v)
                return 0;
            seen = true;
            EXPECT_EQ(v->windowTitle(), QStringLiteral("Value"));
            EXPECT_EQ(v->size(), QSize(300, 150));
            EXPECT_FALSE(v->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_EQ(v->StaticText1->text(), QString::fromLatin1(c.prompt));
            EXPECT_EQ(v->min, c.min);
            EXPECT_EQ(v->max, c.max);
            EXPECT_EQ(!v->seqNUMBCB->isHidden(), c.box != nullptr);
            if (c.box) {
                EXPECT_EQ(v->seqNUMBCB->text(), QString::fromLatin1(c.box));
            }
            EXPECT_EQ(!v->noteField->isHidden(), c.column == 18);
            v->cancelBTN->click();
            return v->result();
        });
        const auto before = GLOBAL_VARS::gFCB;
        w->handleMatrixValue();
        EXPECT_TRUE(seen);
        EXPECT_EQ(GLOBAL_VARS::gFCB, before) << "Cancel changes nothing";
    }
    // Alt is released so nothing after this loop sees it held.
    h.ui.modifiers = Qt::NoModifier;
}

TEST_F(MatrixEditing, ValueDialogValidationAndSequences)
{
    // Fills the dialog and presses OK until it closes; the texts are tried in turn.
    auto answer = [this](std::vector<std::pair<QString, QString>> tries, bool sequential) {
        // The tries are copied into the answer because it runs later, when the dialog opens. Each
        // OK that is refused leaves the dialog open for the next try.
        h.ui.dialogAnswers.push_back([tries, sequential](QDialog* d) {
            auto* v = qobject_cast<valueWND*>(d);
            if (!v)
                return 0;
            v->seqNUMBCB->setChecked(sequential);
            for (const auto& [value, note] : tries) {
                v->valueEF->setText(value);
                v->noteField->setText(note);
                v->okBTN->click();
                if (v->result() == QDialog::Accepted)
                    break;
            }
            return v->result();
        });
    };
    // Each case gives the column, base, texts tried, beeps expected, and the byte with its final
    // value. For example, column 1 at base 1 refuses 0 and an empty field (two beeps) and takes
    // 128 as 0x80|127, while at base 0 an empty field gets no beep and leaves 0. In column 18, h3
    // is refused and c#3 gives note 61; a number given together with a name stores the number, 60.
    struct {
        int column;
        int base;
        std::vector<std::pair<QString, QString>> tries;
        int beeps;
        int byte;
        int stored;
    } cases[] = {
        {1, 1, {{"1", ""}}, 0, 0, 0x80},
        {1, 1, {{"0", ""}, {"", ""}, {"128", ""}}, 2, 0, 0x80 | 127},
        {1, 0, {{"", ""}}, 0, 0, 0x80},
        {6, 1, {{"128", ""}}, 0, 5, 0x80 | 127},
        {13, 0, {{"128", ""}, {"99", ""}}, 1, 10, 99},
        {18, 0, {{"", ""}, {"", "h3"}, {"", "c#3"}}, 2, 15, 0x80 | 61},
        {18, 0, {{"60", "D3"}}, 0, 15, 0x80 | 60},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.column);
        useBases(c.column, c.base);
        select({40});
        w->contextualROW = 40;
        w->contextualCOL = c.column;
        // Byte 10, a whole-byte value, starts at 0; the number bytes start off at 0x80.
        byteOf(40, c.byte) = c.byte == 10 ? 0 : 0x80;
        const int beeps = h.ui.beeps;
        answer(c.tries, false);
        w->handleMatrixValue();
        EXPECT_EQ(h.ui.beeps - beeps, c.beeps);
        EXPECT_EQ(int(byteOf(40, c.byte)), c.stored);
        EXPECT_EQ(text(10, 0), QStringLiteral("\u202201-1")) << "the mark is back on the current preset";
    }

    // Sequential values over three rows, with the wrap after 127; controllers and pedals
    // shown from 0, programs from 1.
    GLOBAL_VARS::gPortNumberPC = 1;
    // With controllers counted from 0, start 126 in value column 7 runs 126, 127 and then wraps to
    // 0 over rows 50 to 52. Alt makes the sequence box available.
    GLOBAL_VARS::gPortNumberCC = GLOBAL_VARS::gPortNumberEXP = 0;
    select({50, 51, 52});
    // contextualROW 12 lies outside the selection, so byte 6 of preset 12 must stay 0.
    w->contextualROW = 12;
    w->contextualCOL = 7;
    h.ui.modifiers = Qt::AltModifier;
    answer({{"126", ""}}, true);
    w->handleMatrixValue();
    EXPECT_EQ(byteOf(50, 6), 126);
    EXPECT_EQ(byteOf(51, 6), 127);
    EXPECT_EQ(byteOf(52, 6), 0);
    EXPECT_EQ(byteOf(12, 6), 0) << "the clicked row is not one of the selection";
    // Programs shown from 1: 127, 128, 1. (The editor's refresh selected the current row too.)
    select({50, 51, 52});
    // Shown from 1, the programs read 127, 128, 1; these are stored as 126, 127, 0, so the same
    // wrap after 127 holds.
    w->contextualCOL = 1;
    answer({{"127", ""}}, true);
    w->handleMatrixValue();
    EXPECT_EQ(text(50, 1), QStringLiteral("127"));
    EXPECT_EQ(text(51, 1), QStringLiteral("128"));
    EXPECT_EQ(text(52, 1), QStringLiteral("1"));
    // Without the Alt key the value column offers no sequence: all rows get the same value.
    h.ui.modifiers = Qt::NoModifier;
    select({50, 51, 52});
    // Without Alt, value column 10 gets no sequence even though the box is checked, so all three
    // rows take 126.
    w->contextualCOL = 10;
    answer({{"126", ""}}, true);
    w->handleMatrixValue();
    for (int p : {50, 51, 52})
        EXPECT_EQ(byteOf(p, 8), 126) << p;
    // Pedal minimum for two presets marks the document.
    GLOBAL_VARS::gMadeChanges = false;
    select({60, 61});
    // Column 16 is the pedal minimum, byte 13; one value reaches both selected presets and sets
    // the changed flag.
    w->contextualCOL = 16;
    answer({{"33", ""}}, false);
    w->handleMatrixValue();
    EXPECT_EQ(byteOf(60, 13), 33);
    EXPECT_EQ(byteOf(61, 13), 33);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
}

TEST_F(MatrixEditing, TypedNoteNamesFollowTheNaming)
{
    // As the Preferences' naming choice does: names and the table of typed names follow.
    GLOBAL_VARS::gMIDINoteRange = 1;
    // Both tables are rebuilt for naming 1, so a typed C4 is read as note 60 and shown back as C4.
    w->buildRangeNotes();
    w->buildMIDINoteTable();
    select({40});
    w->contextualROW = 40;
    w->contextualCOL = 18;
    h.ui.dialogAnswers.push_back([](QDialog* d) {
        auto* v = qobject_cast<valueWND*>(d);
        if (!v)
            return 0;
        v->noteField->setText(QStringLiteral("C4"));
        v->okBTN->click();
        return v->result();
    });
    w->handleMatrixValue();
    // Only the low seven bits hold the note; bit 7 is its on or off state and is not checked here.
    EXPECT_EQ(byteOf(40, 15) & 0x7F, 60);
    EXPECT_EQ(text(40, 18), QStringLiteral("C4")) << "the matrix shows the note by the name typed";
}

TEST_F(MatrixEditing, SequentialNoteRuns)
{
    auto answer = [this](int start, const char* button, bool enable) {
        // Each answer picks the start note in the number popup, checks that the name popup
        // followed, sets the enable box and leaves by the given button. Any other text closes the
        // window by its close box.
        h.ui.dialogAnswers.push_back([start, button, enable](QDialog* d) {
            auto* n = qobject_cast<noteWND*>(d);
            if (!n)
                return 0;
            EXPECT_EQ(n->windowTitle(), QStringLiteral("Sequential Note Add"));
            n->midiNumberPU->setCurrentIndex(start);
            EXPECT_EQ(n->notePU->currentIndex(), start) << "the two popups follow each other";
            n->noteENCB->setChecked(enable);
            if (QLatin1String(button) == QLatin1String("OK"))
                n->okBTN->click();
            else if (QLatin1String(button) == QLatin1String("Reset"))
                n->resetBTN->click();
            else if (QLatin1String(button) == QLatin1String("Cancel"))
                n->cancelBTN->click();
            else
                n->close(); // the close box
            return n->result();
        });
    };
    // Only preset 21's note starts on, with bit 7 clear. The other rows start off at 0x80, so the
    // OK run can show that each state is kept.
    byteOf(21, 15) = 0x05; // note on
    select({20, 21, 22, 23, 24});
    ASSERT_TRUE(w->noteBTN->isEnabled());
    // OK with enable unchecked numbers the five rows from 125, wrapping after 127: 125, 126, 127,
    // 0, 1.
    answer(125, "OK", false);
    w->noteBTN->click();
    const int expected[] = {125, 126, 127, 0, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(byteOf(20 + i, 15) & 0x7F, expected[i]) << i;
        EXPECT_EQ(bool(byteOf(20 + i, 15) & 0x80), i != 1) << "each note keeps its on or off state";
    }
    // Reset with enable checked gives every selected row note 60 with bit 7 clear, so each byte is
    // exactly 60.
    answer(60, "Reset", true);
    w->noteBTN->click();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(byteOf(20 + i, 15), 60) << "all on, all 60";
    // The current preset and its mark stay on 10 even though rows 20 to 24 were written.
    EXPECT_EQ(w->presetNumber, 10);
    EXPECT_EQ(text(10, 0), QStringLiteral("\u202201-1"));
    // Cancel and the close box must each leave the whole memory unchanged.
    for (const char* cancel : {"Cancel", "close"}) {
        const auto before = GLOBAL_VARS::gFCB;
        answer(3, cancel, true);
        w->noteBTN->click();
        EXPECT_EQ(GLOBAL_VARS::gFCB, before) << cancel;
    }
}

TEST_F(MatrixEditing, NoCurrentPresetKeysDoNothingToIt)
{
    // Moving the foot buttons up from preset 10 leaves no preset current, as the assert confirms.
    w->footButtonUP_Action();
    ASSERT_FALSE(w->hasCurrentPreset());
    // open clicks before the double click, and that click makes preset 33 current.
    QLineEdit* e = open(33, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(w->hasCurrentPreset()) << "a click chooses a preset";
    w->footButtonUP_Action();
    // This time the handler is called directly, so no click chooses a preset before Return moves
    // the editor to row 34.
    w->theCellRow = 33;
    w->theCellColumn = 7;
    w->matrixLB_DoubleClick();
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(w->hasCurrentPreset()) << "moving the editor makes no preset current";
    // The editor moved by Return is closed before the test ends.
    w->matrixDelegate->finishEditing();
    settle();
}

TEST_F(MatrixEditing, HeadingClicksDoNothing)
{
    const QList<int> rows = w->selectedMatrixRows();
    // A click inside the heading block, 100 pixels in and 8 down, must leave the selected rows as
    // they were.
    QTest::mouseClick(w->matrixHeaderBlock, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_EQ(w->selectedMatrixRows(), rows);
}
