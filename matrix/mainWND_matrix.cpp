// mainWND's preset matrix: rows built from the preset memory, the current mark, the note
// column's three displays and the painting of the cells.

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "mainwindow/mainWND.h"
#include "matrix/MatrixCells.h"
#include "matrix/MatrixDelegate.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

QTableWidgetItem* newCell(int column)
{
    auto* item = new QTableWidgetItem;
    // Columns 1-17 open for typing, but only when the window opens the cell editor.
    const bool typed = column >= 1 && column <= 17;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | (typed ? Qt::ItemIsEditable : Qt::NoItemFlags));
    return item;
}

QTableWidgetItem* cellItem(QTableWidget* list, int row, int column)
{
    QTableWidgetItem* item = list->item(row, column);
    if (!item) {
        item = newCell(column);
        list->setItem(row, column, item);
    }
    return item;
}

void setText(QTableWidgetItem* item, const QString& text)
{
    if (item->text() != text)
        item->setText(text);
}

void setTag(QTableWidgetItem* item, const QVariant& tag)
{
    if (item->data(MatrixDelegate::kTagRole) != tag)
        item->setData(MatrixDelegate::kTagRole, tag);
}

void selectRow(QTableWidget* list, int row, QItemSelectionModel::SelectionFlags how)
{
    const QModelIndex left = list->model()->index(row, 0);
    list->selectionModel()->select(QItemSelection(left, left), how | QItemSelectionModel::Rows);
}

} // namespace

int mainWND::matrixRowPreset(int row) const
{
    const QTableWidgetItem* label = matrixLB->item(row, 0);
    return label ? label->data(MatrixDelegate::kTagRole).toInt() : row;
}

void mainWND::buildDefaultMatrixList(int first, int last, bool rebuild)
{
    // While the window opens, its list is not made yet: a rebuild is kept for when it is (its rows
    // then come from the memory as it stands), and until one is kept there is no row to change.
    if (opening && !matrixLB.built()) {
        if (rebuild) {
            matrixRowsToBuild = std::make_pair(first, last);
            return;
        }
        if (!matrixRowsToBuild)
            return;
    }
    if (rebuild) {
        matrixLB->setRowCount(0);
    } else if (first == last) {
        // The mark goes to row first, found again by its leading bullet elsewhere.
        for (int r = 0; r < matrixLB->rowCount(); ++r) {
            QTableWidgetItem* label = cellItem(matrixLB, r, 0);
            if (r == first) {
                setText(label, MatrixCells::presetLabel(matrixRowPreset(r), true));
                selectRow(matrixLB, r, QItemSelectionModel::Select);
            } else if (MatrixCells::hasMark(label->text())) {
                setText(label, MatrixCells::presetLabel(matrixRowPreset(r)));
                selectRow(matrixLB, r, QItemSelectionModel::Deselect);
            }
        }
    }

    masterBypass = true;
    if (rebuild)
        matrixLB->setRowCount(std::max(0, std::min(last, GLOBAL_VARS::kPresetCount - 1) - std::max(first, 0) + 1));
    const MatrixCells::Bases bases{GLOBAL_VARS::gPortNumberPC, GLOBAL_VARS::gPortNumberCC,
                                   GLOBAL_VARS::gPortNumberEXP};
    auto noteName = [this](int note) { return notePU->itemText(note); };
    // Rows and records agree after every rebuild; an index without a row or record (no preset
    // current) fills nothing.
    for (int r = std::max(first, 0); r <= last && r < matrixLB->rowCount() && r < GLOBAL_VARS::kPresetCount; ++r) {
        if (rebuild) {
            QTableWidgetItem* label = newCell(0);
            label->setData(MatrixDelegate::kTagRole, r);
            label->setText(MatrixCells::presetLabel(r));
            matrixLB->setItem(r, 0, label);
        }
        const std::uint8_t* record = PresetRecord::record(r).data();
        auto cells = MatrixCells::cells(record, bases);
        if (const auto note = MatrixCells::noteText(record[15] & 0x7F, useNoteType, noteName))
            cells[MatrixCells::kNoteColumn].text = *note;
        else if (const QTableWidgetItem* old = matrixLB->item(r, MatrixCells::kNoteColumn))
            cells[MatrixCells::kNoteColumn].text = old->text();
        for (int c = 1; c < MatrixCells::kColumns; ++c) {
            const MatrixCells::Cell& cell = cells[static_cast<std::size_t>(c)];
            QTableWidgetItem* item = matrixLB->item(r, c);
            if (!item) {
                // A new cell gets text and tag before it joins the list: one change, not three.
                item = newCell(c);
                item->setText(cell.text);
                if (cell.tag)
                    item->setData(MatrixDelegate::kTagRole, *cell.tag);
                matrixLB->setItem(r, c, item);
                continue;
            }
            setText(item, cell.text);
            if (cell.tag)
                setTag(item, *cell.tag);
        }
    }
    if (rebuild)
        matrixLB->scrollToTop();
    if (!rebuild && first == last && first >= 0 && first < matrixLB->rowCount())
        activateControls();
    masterBypass = false;
}

void mainWND::matrixLB_Open()
{
    if (!matrixDelegate) {
        matrixDelegate = new MatrixDelegate(matrixLB);
        matrixLB->setItemDelegate(matrixDelegate);
        matrixDelegate->keyHook = [this](int row, int column, QKeyEvent* e) {
            return matrixLB_CellKeyDown(row, column, e);
        };
        matrixDelegate->commitHook = [this](int row, int column, const QString& text) {
            matrixLB_CellLostFocus(row, column, text);
        };
        matrixDelegate->closedHook = [this](int row, int column) { matrixLB_CellAction(row, column); };
    }
    // The delegate draws solid rows and dotted columns itself.
    matrixLB->setShowGrid(false);
    for (int c = 0; c < matrixLB->columnCount(); ++c)
        matrixDelegate->setColumnAlignment(c, c == 0 ? Qt::AlignLeft : Qt::AlignHCenter);
}

void mainWND::baseBTN_Action(int index)
{
    for (int i = 0; i < 3; ++i)
        baseBTN[static_cast<std::size_t>(i)]->setChecked(i == index);
    useNoteType = index;
    masterBypass = true;
    buildDefaultMatrixList(0, 99, false);
    masterBypass = false;
}

void mainWND::reselectTimer_Action()
{
    reselectTimer->stop();
    if (presetNumber >= 0 && presetNumber < matrixLB->rowCount())
        selectRow(matrixLB, presetNumber, QItemSelectionModel::Select);
}
