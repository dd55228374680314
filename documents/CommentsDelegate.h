#pragma once
// How the comments list draws and edits its cells: striped rows, and a one-line editor whose
// every key reaches mainWND.notesLB_CellKeyDown and whose text goes into the list as it is
// typed, so the auto-save writes what the user sees. Return ends the comment: its editor is
// committed and closed before the key reaches the window, which may open the next one. Owned by
// the list (Qt parent).

#include <QStyledItemDelegate>

class mainWND;

class CommentsDelegate : public QStyledItemDelegate {
public:
    CommentsDelegate(mainWND* window, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    mainWND* window_;
};
