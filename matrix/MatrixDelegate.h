#pragma once
// Paints the preset matrix's cells: the green and grey boxes, the black bars between the
// element groups, black text on selected rows and no system highlight; horizontal grid
// lines solid and vertical ones dotted (the list's own grid is switched off, since Qt
// draws both directions alike). The decision is MatrixCells::paint; this only draws it.

#include <QStyledItemDelegate>
#include <array>

class MatrixDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Cell tags live in this role; the label's tag is the preset index.
    static constexpr int kTagRole = Qt::UserRole;

    void setColumnAlignment(int column, Qt::Alignment alignment);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::array<Qt::Alignment, 19> m_alignment{};
};
