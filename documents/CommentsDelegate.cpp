#include "documents/CommentsDelegate.h"

#include "app/WindowHelpers.h"
#include "documents/CommentsFile.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QTableWidget>

CommentsDelegate::CommentsDelegate(mainWND* window, QObject* parent)
    : QStyledItemDelegate(parent)
    , window_(window)
{
}

QWidget* CommentsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const QPersistentModelIndex cell(index);
    mainWND* w = window_;
    layout::hookEvents(editor, [w, cell](QEvent* e) {
        if (!cell.isValid())
            return false;
        if (e->type() == QEvent::KeyPress)
            return w->notesLB_CellKeyDown(cell.row(), cell.column(), static_cast<QKeyEvent*>(e));
        // Focus passing to another comment of the list is no loss of focus for the list.
        if (e->type() == QEvent::FocusOut && !w->notesLB->isAncestorOf(QApplication::focusWidget()))
            w->notesLB_CellLostFocus(cell.row(), cell.column());
        return false;
    });
    // The list holds what is typed at once; a pasted line break becomes a blank.
    QObject::connect(editor, &QLineEdit::textEdited, editor, [cell](const QString& text) {
        if (cell.isValid())
            const_cast<QAbstractItemModel*>(cell.model())->setData(cell, CommentsFile::oneLine(text), Qt::EditRole);
    });
    return editor;
}

void CommentsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // The list follows the editor while typing; putting the same text back would move the cursor.
    if (line->text() != text)
        line->setText(text);
}

void CommentsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, CommentsFile::oneLine(static_cast<QLineEdit*>(editor)->text()), Qt::EditRole);
}

bool CommentsDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Qt's own handling of Return commits and closes the editor later, from the event loop: by
    // then the window has moved on to the next comment and the list has let this editor go.
    // Done here and now, the list closes its own editor, and the key still reaches the window.
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CommentsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    GLOBAL_VARS::gPaintMyRows(*painter, option.rect, index.row());
    QStyledItemDelegate::paint(painter, option, index);
}
