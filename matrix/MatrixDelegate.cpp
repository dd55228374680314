/*
 * Draws each cell as MatrixCells::paint decides and mediates the in-place editor between Qt and
 * the owning window through three hooks. createEditor records the open editor and its index,
 * eventFilter offers that editor's key presses to keyHook first, setModelData hands the typed text
 * to commitHook instead of the model, and closeEditor triggers closedHook. finishEditing lets the
 * window commit and close the editor on demand.
 */
#include "matrix/MatrixDelegate.h"

#include "matrix/MatrixCells.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

MatrixDelegate::MatrixDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // Reports the cell that createEditor stored; being a persistent index, it follows the model's
    // row changes while the editor is open.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (closedHook)
            closedHook(m_editing.row(), m_editing.column());
    });
}

void MatrixDelegate::setColumnAlignment(int column, Qt::Alignment alignment)
{
    // An out-of-range column is ignored.
    if (column >= 0 && column < int(m_alignment.size()))
        m_alignment[static_cast<std::size_t>(column)] = alignment;
}

void MatrixDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const int column = index.column();
    const MatrixCells::Paint look = MatrixCells::paint(selected, index.data(kTagRole).toBool(), column);
    const QRect r = option.rect;

    painter->save();
    painter->setClipRect(r);
    // Filling the base colour first replaces the style's selection highlight, because this method
    // never calls the base paint.
    painter->fillRect(r, option.palette.color(QPalette::Active, QPalette::Base));
    if (look.box != MatrixCells::Box::None) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(look.box == MatrixCells::Box::Green ? QColor(0x00, 0xFF, 0x00) : QColor(0xC0, 0xC0, 0xC0));
        // The box is inset 4 px on each side, 1 px at the top and 2 px more at the bottom; a 40x20
        // cell gives a 32x16 box.
        painter->drawRoundedRect(QRectF(r.left() + 4, r.top() + 1, r.width() - 8, r.height() - 3), 3, 3);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    if (look.barRight > 0)
        painter->fillRect(QRect(r.right() + 1 - look.barRight, r.top(), look.barRight, r.height()), Qt::black);
    if (look.barLeft > 0)
        painter->fillRect(QRect(r.left(), r.top(), look.barLeft, r.height()), Qt::black);

    // Grid: a solid line under the row, a dotted one on the cell's right.
    const QColor grid(0xC8, 0xC8, 0xC8);
    painter->setPen(QPen(grid, 1, Qt::SolidLine));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // The dotted separator is skipped where a black bar already marks the edge.
    if (look.barRight == 0) {
        painter->setPen(QPen(grid, 1, Qt::DotLine));
        painter->drawLine(r.topRight(), r.bottomRight());
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // Black on selected rows too: they keep the list's plain background.
        painter->setPen(selected ? QColor(Qt::black) : option.palette.color(QPalette::Active, QPalette::Text));
        painter->setFont(option.font);
        // The clamp keeps the index within the 19 entries; an alignment never set is zero and
        // falls back to centred.
        const Qt::Alignment align = m_alignment[static_cast<std::size_t>(std::clamp(column, 0, 18))];
        // The label column gets a 3 px left inset.
        const QRect textRect = r.adjusted(column == 0 ? 3 : 0, 0, -1, -1);
        painter->drawText(textRect, int(align ? align : Qt::AlignCenter) | Qt::AlignVCenter, text);
    }
    painter->restore();
}

QWidget* MatrixDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The editor and index are recorded here because this const override is the only point where
    // the view announces a new editor; QPointer turns null if the editor is deleted.
    m_editor = editor;
    m_editing = index;
    return editor;
}

void MatrixDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    // The cell opens with its whole text selected, so typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setAlignment(Qt::AlignCenter);
        line->selectAll();
    }
}

// The model is left untouched; an editor that is not a QLineEdit passes an empty string to
// commitHook.
void MatrixDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    if (commitHook)
        commitHook(index.row(), index.column(), line ? line->text() : QString());
}

void MatrixDelegate::finishEditing()
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    // Clearing m_editor before emitting makes a nested call to finishEditing, for example from a
    // hook, return early instead of committing twice.
    m_editor = nullptr;
    // commitData leads the view to call setModelData and so commitHook; closeEditor then ends the
    // edit and fires closedHook.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool MatrixDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Returning true swallows the key, so the base filter's Tab, Backtab and Return handling never
    // sees a key that keyHook took.
    if (event->type() == QEvent::KeyPress && object == m_editor && keyHook && m_editing.isValid()
        && keyHook(m_editing.row(), m_editing.column(), static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}
