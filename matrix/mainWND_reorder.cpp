// mainWND's row drag in the preset matrix: a row dragged by its label cell moves its preset
// to the drop position, or, with Ctrl or Alt held at the drop, copies it onto the preset there.
// (Ctrl is the copy key of Qt and Linux programs; many window managers take Alt-drag for
// moving windows, so Alt alone would not reach us there.)
// The matrix moves the row at once; a short timer later the whole memory and the comments
// are rewritten from the rows' tags and the matrix is rebuilt in preset order.
//
// The drag is done here on the view's mouse events rather than with Qt's item drag, which
// would move cells instead of rows and run a nested event loop.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"
#include "matrix/MatrixReorder.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QFrame>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

void mainWND::setupMatrixRowDrag()
{
    matrixDropMark = new QFrame(matrixLB->viewport());
    matrixDropMark->setObjectName(QStringLiteral("matrixDropMark"));
    matrixDropMark->setStyleSheet(QStringLiteral("background: black;"));
    matrixDropMark->hide();
    layout::hookEvents(matrixLB->viewport(), [this](QEvent* e) { return matrixRowDragEvent(e); });
    // A pointer held still near an edge sends no moves, so the scrolling runs on a timer.
    matrixDragScrollTimer = new QTimer(this);
    matrixDragScrollTimer->setObjectName(QStringLiteral("matrixDragScrollTimer"));
    matrixDragScrollTimer->setInterval(50);
    connect(matrixDragScrollTimer, &QTimer::timeout, this, &mainWND::matrixDragScrollTimer_Action);
}

bool mainWND::matrixRowDragEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        const QModelIndex cell = matrixLB->indexAt(me->position().toPoint());
        // Only a plain click on a label cell allows dragging; the cell handler still gets the click.
        matrixRowDragAllowed = me->button() == Qt::LeftButton && me->modifiers() == Qt::NoModifier &&
                               cell.isValid() && cell.column() == 0;
        matrixDragRow = matrixRowDragAllowed ? cell.row() : -1;
        matrixDragStart = me->position().toPoint();
        matrixDragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!matrixRowDragAllowed || matrixDragRow < 0 || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPoint at = me->position().toPoint();
        if (!matrixDragging && (at - matrixDragStart).manhattanLength() < QApplication::startDragDistance())
            return true;
        matrixDragging = true;
        matrixDragAt = at;
        showMatrixDropMark(matrixDropRow(at.y()));
        if (matrixDragScrollRows(at.y()) == 0)
            matrixDragScrollTimer->stop();
        else if (!matrixDragScrollTimer->isActive())
            matrixDragScrollTimer->start();
        return true; // the selection does not follow the drag
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (!matrixDragging || me->button() != Qt::LeftButton)
            return false;
        matrixDragging = false;
        matrixDragScrollTimer->stop();
        matrixDropMark->hide();
        const int row = matrixDropRow(me->position().toPoint().y());
        if (row >= 0 && !matrixLB_DragReorderRows(row, -1))
            moveMatrixRow(matrixDragRow, row);
        matrixDragRow = -1;
        return true;
    }
    default:
        return false;
    }
}

int mainWND::matrixDropRow(int y) const
{
    // Above or below the rows the drop goes to the first or last row in sight.
    const int inside = std::clamp(y, 0, std::max(0, matrixLB->viewport()->height() - 1));
    const int row = matrixLB->rowAt(inside);
    return row >= 0 ? row : matrixLB->rowCount() - 1;
}

int mainWND::matrixDragScrollRows(int y) const
{
    // The band is one row high inside each edge; past the edge the list runs faster.
    const int band = std::max(8, matrixLB->verticalHeader()->defaultSectionSize());
    const int height = matrixLB->viewport()->height();
    if (y < 0)
        return -3;
    if (y < band)
        return -1;
    if (y >= height)
        return 3;
    if (y >= height - band)
        return 1;
    return 0;
}

void mainWND::matrixDragScrollTimer_Action()
{
    const int rows = matrixDragging ? matrixDragScrollRows(matrixDragAt.y()) : 0;
    if (rows == 0) {
        matrixDragScrollTimer->stop();
        return;
    }
    QScrollBar* bar = matrixLB->verticalScrollBar();
    bar->setValue(bar->value() + rows * bar->singleStep());
    // The pointer now stands over another row: the mark follows it.
    showMatrixDropMark(matrixDropRow(matrixDragAt.y()));
}

void mainWND::showMatrixDropMark(int row)
{
    if (row < 0 || row == matrixDragRow) {
        matrixDropMark->hide();
        return;
    }
    // The line shows where the dragged row will stand: under the target row when it goes
    // down, over it when it goes up.
    const int top = matrixLB->rowViewportPosition(row);
    const int y = row > matrixDragRow ? top + matrixLB->rowHeight(row) - 1 : top;
    matrixDropMark->setGeometry(0, std::max(0, y - 1), matrixLB->viewport()->width(), 2);
    matrixDropMark->show();
    matrixDropMark->raise();
}

bool mainWND::matrixLB_DragReorderRows(int newPosition, int)
{
    matrixRowDragAllowed = false;
    // A drop on the row's own place starts nothing. (The dragged row is the current preset's,
    // made current by the click that started the drag.)
    if (newPosition != matrixDragRow) {
        // The preset that lands there is current once the rows are rewritten; the board shows it.
        setCurrentPreset(newPosition);
        matrixReorderTimer->start();
        dragCopy = UI::instance().keyboardModifiers().testAnyFlags(Qt::AltModifier | Qt::ControlModifier);
    }
    return false;
}

void mainWND::moveMatrixRow(int from, int to)
{
    const int rows = matrixLB->rowCount();
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to)
        return;
    // The row goes with its texts and tags; the selection follows it without making a preset current.
    // Taking out the row that holds the view's current cell would scroll to its neighbour: the
    // list stays where the pointer let go.
    QScrollBar* bar = matrixLB->verticalScrollBar();
    const int scrolled = bar->value();
    masterBypass = true;
    std::vector<QTableWidgetItem*> cells;
    for (int c = 0; c < matrixLB->columnCount(); ++c)
        cells.push_back(matrixLB->takeItem(from, c));
    matrixLB->removeRow(from);
    matrixLB->insertRow(to);
    for (int c = 0; c < matrixLB->columnCount(); ++c)
        if (cells[static_cast<std::size_t>(c)])
            matrixLB->setItem(to, c, cells[static_cast<std::size_t>(c)]);
    matrixLB->clearSelection();
    const QModelIndex left = matrixLB->model()->index(to, 0);
    matrixLB->selectionModel()->select(QItemSelection(left, left), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    bar->setValue(scrolled);
    masterBypass = false;
}

void mainWND::matrixReorderTimer_Action()
{
    matrixReorderTimer->stop();
    matrixReorder();
}

void mainWND::matrixReorder()
{
    MatrixReorder::Rows rows;
    for (int i = 0; i < MatrixReorder::kRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        rows.tags[row] = i < matrixLB->rowCount() ? matrixRowPreset(i) : i;
        rows.selected[row] = i < matrixLB->rowCount() && matrixLB->selectionModel()->isRowSelected(i, {});
    }
    const bool copy = dragCopy;
    dragCopy = false;

    // Row 99 of the comments shows the linked file's name, not a comment: it stays.
    QStringList comments;
    for (int p = 0; p < MatrixReorder::kComments; ++p)
        comments << noteComment(p);
    const MatrixReorder::Result result = MatrixReorder::rewrite(rows, copy, GLOBAL_VARS::gFCB, comments);

    setNoteComments(result.comments);
    GLOBAL_VARS::gFCB = result.memory;

    // The rebuild starts at the top; the dropped row stays in sight where it was let go.
    const int scrolled = matrixLB->verticalScrollBar()->value();
    buildDefaultMatrixList(0, GLOBAL_VARS::kPresetCount - 1, true);
    matrixLB->verticalScrollBar()->setValue(scrolled);
    showPresetData();
    GLOBAL_VARS::gSetWindowModified(this, true);
    notesSaveLB();
}
