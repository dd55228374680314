// The comments panel, right of the 932-pixel width: it shows only while the window is
// 1264 wide. One row per preset; row 99 names the linked comments file.

#include "documents/CommentsDelegate.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

void mainWND::buildCommentsPanel()
{
    footBoardGB[6] = layout::makeGroupBox(windowContent, 6, QStringLiteral("Comments"), {936, 20, 328, 474});
    bindGroupBox(6);

    notesLB = layout::makeList(footBoardGB[6], QStringLiteral("notesLB"), {939, 39, 321, 450},
                               {QStringLiteral("BK - #"), QStringLiteral("Details")});
    notesLB->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    notesLB->setColumnWidth(0, 44);
    notesLB->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    notesLB->setSelectionMode(QAbstractItemView::SingleSelection);
    notesLB->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    notesLB->setGridStyle(Qt::SolidLine);
    notesLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notesLB->setItemDelegate(new CommentsDelegate(this, notesLB));
    watchCommentChanges();
    layout::hookEvents(notesLB->viewport(), [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonPress)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QModelIndex cell = notesLB->indexAt(me->position().toPoint());
        return cell.isValid() && notesLB_CellClick(cell.row(), cell.column(), me);
    });

    // Over the list's heading row, so a click on a heading reaches neither sorting nor selection.
    notesHeaderCanvas[0] = new Canvas(notesLB);
    notesHeaderCanvas[0]->setObjectName(layout::memberName("notesHeaderCanvas", 0));
    layout::place(notesHeaderCanvas[0], 939, 39, 320, 14);
    layout::hookEvents(notesHeaderCanvas[0], [this](QEvent* e) {
        return e->type() == QEvent::MouseButtonPress && notesHeaderCanvas_MouseDown(0, static_cast<QMouseEvent*>(e));
    });
}
