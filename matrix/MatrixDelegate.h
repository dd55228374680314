#pragma once
// Paints the preset matrix's cells and runs its in-place cell editor.
//
// Painting: the green and grey boxes, the black bars between the element groups, black text
// on selected rows and no system highlight; horizontal grid lines solid and vertical ones
// dotted (the list's own grid is switched off, since Qt draws both directions alike). The
// decision is MatrixCells::paint; this only draws it.
//
// Editing: the window sees the editor's keys before Qt's own Tab and Return handling, takes
// the typed text when the editor leaves its cell (the model is never written directly: the
// row is refilled from the preset memory, or rebuilt when the entry is refused), and hears
// when an edit has ended.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <array>
#include <functional>

class QKeyEvent;

class MatrixDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MatrixDelegate(QObject* parent);

    // Cell tags live in this role; the label's tag is the preset index.
    static constexpr int kTagRole = Qt::UserRole;

    void setColumnAlignment(int column, Qt::Alignment alignment);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    std::function<bool(int row, int column, QKeyEvent* event)> keyHook;      // true: the key was taken
    std::function<void(int row, int column, const QString& text)> commitHook;
    std::function<void(int row, int column)> closedHook;
    // Commits and closes the open cell editor, if any.
    void finishEditing();
    QWidget* openEditor() const { return m_editor; }
    QModelIndex editingIndex() const { return m_editing; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::array<Qt::Alignment, 19> m_alignment{};
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editing;
};
