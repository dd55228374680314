// mainWND's matrix interaction: clicks that choose a preset, the in-place cell editor with
// its Tab and Return moves, the digit keys that switch an element of the selected rows, the
// context menu with enable, disable and "Enter a Value", and the sequential note dialog.
// The matrix finds a row's preset through the row's tag; while writing another preset it
// points presetNumber at it and restores it before the editor shows the current one again.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"
#include "matrix/MatrixCells.h"
#include "matrix/MatrixDelegate.h"
#include "matrix/MatrixEntry.h"
#include "matrix/noteWND.h"
#include "matrix/valueWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

// ---- Selection

QList<int> mainWND::selectedMatrixRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : matrixLB->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void mainWND::matrixLB_Change()
{
    noteBTN->setEnabled(selectedMatrixRows().size() >= 2);
}

// ---- Clicks

bool mainWND::matrixLB_CellClick(int row, int column, QMouseEvent* event)
{
    theCellRow = row;
    theCellColumn = column;
    if (event->button() == Qt::RightButton) {
        if (matrixLB->rowCount() == 0 || column == 0)
            return false;
        contextualROW = row;
        contextualCOL = column;
        buildMatrixCMM(row, column);
        // With a selection of several rows the menu acted on all of them: keep it.
        return selectedMatrixRows().size() >= 2;
    }
    if (event->button() != Qt::LeftButton || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    const int preset = matrixRowPreset(row);
    setCurrentPreset(preset);
    handleTapTimeMouse(preset % 10);
    showPresetData();
    if (simMode)
        handleSymSend();
    // Rows are dragged by their label only.
    matrixLB->setDragEnabled(column == 0);
    return false;
}

void mainWND::matrixLB_DoubleClick()
{
    if (theCellColumn >= 1 && theCellColumn <= 17)
        openMatrixCell(theCellRow, theCellColumn);
}

bool mainWND::matrixHeaderBlock_MouseDown(QMouseEvent*) { return true; }
void mainWND::matrixHeaderBlock_MouseUp(QMouseEvent*) {}

// ---- The cell editor

void mainWND::openMatrixCell(int row, int column)
{
    QTableWidgetItem* item = matrixLB->item(row, column);
    if (!item)
        return;
    matrixLB->scrollToItem(item);
    editingCell = true;
    matrixLB->editItem(item);
}

bool mainWND::matrixLB_CellKeyDown(int row, int column, QKeyEvent* event)
{
    MatrixEntry::Move move;
    switch (event->key()) {
    case Qt::Key_Backtab: move = MatrixEntry::Move::BackTab; break;
    case Qt::Key_Tab:
        move = (event->modifiers() & Qt::ShiftModifier) ? MatrixEntry::Move::BackTab : MatrixEntry::Move::Tab;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: move = MatrixEntry::Move::Return; break;
    default: return false;
    }
    const MatrixEntry::Cell to = MatrixEntry::move({row, column}, move);
    // A move into another row makes that preset current, floor board included, as long as
    // one is current at all.
    if (to.row != row && hasCurrentPreset())
        setCurrentPreset(matrixRowPreset(to.row));
    // The cell left behind is committed first; the next one opens once the editor is gone.
    matrixDelegate->finishEditing();
    QTimer::singleShot(0, this, [this, to] { openMatrixCell(to.row, to.column); });
    return true;
}

void mainWND::matrixLB_CellLostFocus(int row, int column, const QString& text)
{
    const auto range = MatrixEntry::entryRange(column, GLOBAL_VARS::gPortNumberPC, GLOBAL_VARS::gPortNumberCC,
                                               GLOBAL_VARS::gPortNumberEXP);
    if (!range)
        return;
    const int value = MatrixEntry::leadingNumber(text);
    if (value < range->min || value > range->max) {
        // The rebuild deletes the cell editor, so it waits until the editor has closed.
        QTimer::singleShot(0, this, [this] {
            buildDefaultMatrixList(0, 99, true);
            showPresetData();
            reselectTimer->start();
            UI::instance().beep();
        });
        return;
    }
    handleMatrixDirectEntry(row, column, value);
}

void mainWND::matrixLB_CellAction(int, int) { editingCell = false; }

void mainWND::handleMatrixDirectEntry(int row, int column, int value)
{
    const int remember = presetNumber;
    presetNumber = matrixRowPreset(row);
    // The number is typed in the column's own numbering (the switch cells store nothing).
    writeMatrixValue(column, value - MatrixEntry::columnBase(column, GLOBAL_VARS::gPortNumberPC,
                                                             GLOBAL_VARS::gPortNumberCC, GLOBAL_VARS::gPortNumberEXP));
    buildDefaultMatrixList(row, row, false);
    presetNumber = remember;
    buildDefaultMatrixList(presetNumber, presetNumber, false);
    showPresetData();
}

// ---- Keys on the list

bool mainWND::matrixLB_KeyDown(QKeyEvent* event)
{
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erase && presetNumber == 99 && selectedMatrixRows().size() == 1)
        handlePresetRowDisable(99);
    // The list's own keys (moving the selection, type-to-select) never run.
    return true;
}

void mainWND::matrixLB_KeyUp(QKeyEvent* event)
{
    if (editingCell)
        return;
    contextualCOL = -99;
    const auto key = MatrixEntry::digitKey(event->text());
    if (!key)
        return;
    const QList<int> rows = selectedMatrixRows();
    if (rows.isEmpty())
        return;
    contextualCOL = key->column;
    contextualROW = rows.front();
    if (key->enable)
        handleMatrixEnable();
    else
        handleMatrixDisable();
}

// ---- Context menu, enable and disable

void mainWND::buildMatrixCMM(int, int column)
{
    const QString chosen = UI::instance().popupMenu(this, MatrixEntry::contextMenuItems(column), QCursor::pos());
    if (!chosen.isEmpty())
        CMmatrixAction(chosen);
}

void mainWND::CMmatrixAction(const QString& text)
{
    if (text.contains(QLatin1String("Disable")))
        handleMatrixDisable();
    else if (text.contains(QLatin1String("Enable")))
        handleMatrixEnable();
    else
        handleMatrixValue();
}

void mainWND::switchMatrixElement(int column, bool on)
{
    switch (column) {
    case 1: case 2: case 3: case 4: case 5: toggleProgramChange(column - 1, !on); break;
    case 6: toggleControlChange(0, !on); break;
    case 8: toggleRelayState(0, on); break;
    case 9: toggleControlChange(1, !on); break;
    case 11: toggleRelayState(1, on); break;
    case 12: toggleExpressionPedal(0, !on); break;
    case 15: toggleExpressionPedal(1, !on); break;
    case 18: togNoteOnOFF(!on); break;
    default: break; // values and ranges have nothing to switch
    }
}

void mainWND::forContextRows(const QList<int>& rows, const std::function<void()>& write)
{
    const int remember = presetNumber;
    if (rows.size() < 2) {
        if (contextualROW < 0 || contextualROW >= matrixLB->rowCount())
            return;
        presetNumber = matrixRowPreset(contextualROW);
        write();
        buildDefaultMatrixList(contextualROW, contextualROW, false);
        presetNumber = remember;
        buildDefaultMatrixList(presetNumber, presetNumber, false);
    } else {
        for (int row : rows) {
            presetNumber = matrixRowPreset(row);
            write();
        }
        buildDefaultMatrixList(rows.front(), rows.back(), false);
        presetNumber = remember;
    }
    showPresetData();
}

void mainWND::switchMatrixColumn(bool on)
{
    forContextRows(selectedMatrixRows(), [&] { switchMatrixElement(contextualCOL, on); });
}

void mainWND::handleMatrixEnable() { switchMatrixColumn(true); }
void mainWND::handleMatrixDisable() { switchMatrixColumn(false); }

void mainWND::handlePresetRowDisable(int row)
{
    if (row < 0 || row >= matrixLB->rowCount())
        return;
    const int remember = presetNumber;
    presetNumber = matrixRowPreset(row);
    for (int column : {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 15, 18})
        switchMatrixElement(column, false);
    buildDefaultMatrixList(row, row, false);
    presetNumber = remember;
    showPresetData();
}

// ---- The value dialog

void mainWND::prepareValueWND(valueWND* d, int column, bool several)
{
    const int base = MatrixEntry::columnBase(column, GLOBAL_VARS::gPortNumberPC, GLOBAL_VARS::gPortNumberCC,
                                             GLOBAL_VARS::gPortNumberEXP);
    auto byBase = [d, base] {
        d->StaticText1->setText(base == 0 ? QStringLiteral("Value (0-127):") : QStringLiteral("Value (1-128):"));
        d->min = base;
        d->max = 127 + base;
    };
    auto offerSequence = [d](const QString& caption) {
        if (!caption.isEmpty())
            d->seqNUMBCB->setText(caption);
        d->seqNUMBCB->setEnabled(true);
        d->seqNUMBCB->show();
    };
    const bool option = several && (UI::instance().keyboardModifiers() & Qt::AltModifier);
    if ((column >= 1 && column <= 6) || column == 9) {
        if (several)
            offerSequence(column <= 5 ? QStringLiteral("Sequential PC#'s") : QString());
        byBase();
        d->valueEF->setFocus();
    } else if (column == 7 || column == 10 || column == 13 || column == 14 || column == 16 || column == 17) {
        d->StaticText1->setText(QStringLiteral("Value (0-127):"));
        d->min = 0;
        d->max = 127;
        d->valueEF->setFocus();
        if (option)
            offerSequence(QStringLiteral("Sequential Values"));
    } else if (column == 12 || column == 15) {
        if (option)
            offerSequence(QStringLiteral("Sequential Values"));
        byBase();
        d->valueEF->setFocus();
    } else if (column == 18) {
        d->StaticText2->show();
        d->noteField->show();
        d->noteField->clear();
        d->valueEF->clear();
        d->min = 0;
        d->max = 127;
    }
}

void mainWND::writeMatrixValue(int column, int value)
{
    switch (column) {
    case 1: case 2: case 3: case 4: case 5: togPCValue(column - 1, value); break;
    case 6: togCCValue(0, value); break;
    case 9: togCCValue(1, value); break;
    case 7: togControlChangeValue(0, value); break;
    case 10: togControlChangeValue(1, value); break;
    case 12: togEPValue(0, value); break;
    case 15: togEPValue(1, value); break;
    case 13: case 14: case 16: case 17: {
        static constexpr int kLimit[18] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 3};
        togExpressPedalChange(kLimit[column], value);
        GLOBAL_VARS::gSetWindowModified(this, true);
        break;
    }
    case 18: togNoteValue(value); break;
    default: break;
    }
}

void mainWND::handleMatrixValue()
{
    const int column = contextualCOL;
    const QList<int> rows = selectedMatrixRows();
    auto dialog = std::make_unique<valueWND>(this);
    prepareValueWND(dialog.get(), column, rows.size() >= 2);
    UI::instance().execDialog(dialog.get());
    if (dialog->buttonPressed != QLatin1String("OK"))
        return;
    const int base = MatrixEntry::columnBase(column, GLOBAL_VARS::gPortNumberPC, GLOBAL_VARS::gPortNumberCC,
                                             GLOBAL_VARS::gPortNumberEXP);
    int value = MatrixEntry::leadingNumber(dialog->valueEF->text()) - base;
    // Only a box the dialog offered can ask for counting up.
    const bool sequential =
        !dialog->seqNUMBCB->isHidden() && dialog->seqNUMBCB->isEnabled() && dialog->seqNUMBCB->isChecked();
    dialog.reset();
    // The dialog accepted only numbers of the column's range; this keeps every byte's flag.
    value = std::clamp(value, 0, 127);
    forContextRows(rows, [&] {
        writeMatrixValue(column, value);
        if (sequential && column != 18 && ++value > 127)
            value = 0;
    });
}

// ---- The sequential note dialog

void mainWND::noteBTN_Action() { handleNoteSeq(); }

void mainWND::handleNoteSeq()
{
    const int remember = presetNumber;
    auto dialog = std::make_unique<noteWND>(this);
    UI::instance().execDialog(dialog.get());
    const QString pressed = dialog->buttonpressed;
    if (pressed.isEmpty() || pressed == QLatin1String("Cancel"))
        return;
    int note = std::clamp(dialog->notePU->currentIndex(), 0, 127);
    const int step = pressed.startsWith(QLatin1String("Reset")) ? 0 : 1;
    const bool enable = dialog->noteENCB->isChecked();
    dialog.reset();
    const QList<int> rows = selectedMatrixRows();
    if (rows.size() < 2)
        return;
    for (int row : rows) {
        presetNumber = matrixRowPreset(row);
        if (enable)
            togNoteOnOFF(false);
        togNoteValue(note);
        // Past 127 the run goes on from 0, as sequential values do: bit 7 is the note's off flag.
        note = (note + step) % 128;
    }
    buildDefaultMatrixList(rows.front(), rows.back(), false);
    presetNumber = remember;
    showPresetData();
}
