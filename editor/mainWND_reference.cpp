// mainWND's reference lists: the popup of list files, the list box of the chosen file, and
// dragging a row out of it. A drag carries the row's type and a mark of this window and of
// the list as it was loaded, so only rows of our own list, still in place, are dropped.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/WindowHelpers.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace {

// The private type that marks a drag as ours; its data names this run, the list load and the row.
const QString kRowMarkType = QStringLiteral("application/x-vorn-reference-row");

// Changes with every load, so a drag started before the list was reloaded drops nothing.
int loadCount = 0;

QByteArray rowMark(int row)
{
    static const QByteArray run = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    return run + ':' + QByteArray::number(loadCount) + ':' + QByteArray::number(row);
}

// Striped rows; the number column is right-aligned 4 pixels in from its edge, the minimum and
// maximum columns left-aligned 5 pixels in.
class ReferenceCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        GLOBAL_VARS::gPaintMyRows(*painter, opt.rect, index.row());
        const QString text = opt.text;
        opt.text.clear();
        opt.backgroundBrush = Qt::NoBrush;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QRect area = opt.rect;
        Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft;
        if (index.column() == 0) {
            area.adjust(0, 0, -4, 0);
            align = Qt::AlignVCenter | Qt::AlignRight;
        } else if (index.column() >= 2) {
            area.adjust(5, 0, 0, 0);
        } else {
            area.adjust(2, 0, 0, 0);
        }
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, int(align), painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        painter->restore();
    }
};

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

void mainWND::refFilePU_Open() { refFilePU->setFont(layout::textFont(11)); }

void mainWND::referenceLB_Open()
{
    referenceLB->setItemDelegate(new ReferenceCellDelegate(referenceLB));
    // Rows leave the list only through our own drag, which carries the row's type.
    referenceLB->setDragEnabled(false);
    referenceLB->setDragDropMode(QAbstractItemView::NoDragDrop);
    struct Press {
        QPoint at;
        int row = -1;
    };
    auto press = std::make_shared<Press>();
    layout::hookEvents(referenceLB->viewport(), [this, press](QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            press->at = me->position().toPoint();
            press->row = me->button() == Qt::LeftButton ? referenceLB->rowAt(press->at.y()) : -1;
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            press->row = -1;
            return false;
        }
        if (e->type() != QEvent::MouseMove || press->row < 0)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (!(me->buttons() & Qt::LeftButton) ||
            (me->position().toPoint() - press->at).manhattanLength() < QApplication::startDragDistance())
            return false;
        const int row = press->row;
        press->row = -1;
        auto* drag = new QDrag(referenceLB);
        if (referenceLB_DragRow(drag, row))
            drag->exec(Qt::CopyAction);
        else
            delete drag;
        return true;
    });
}

void mainWND::buildRefFilePU()
{
    // A rebuild after a list was made keeps the list the user is looking at; at start the
    // choice saved at the last quit is taken.
    const int current = refFilePU->currentIndex();
    const bool haveCurrent =
        current >= 0 && current < static_cast<int>(referenceFiles.size()) && !referenceFiles[std::size_t(current)].separator;
    const QString choice = haveCurrent ? refFilePU->currentText() : GLOBAL_VARS::gDefaultRefFile;

    bypassRefFileChange = true;
    refFilePU->clear();
    referenceFiles = ReferenceList::listFolders(DataFolders::folder(DataFolders::kPresetReference),
                                                DataFolders::folder(DataFolders::kControlReference),
                                                DataFolders::folder(DataFolders::kControlSurfaceReference));
    for (const ReferenceList::Entry& entry : referenceFiles) {
        if (entry.separator)
            refFilePU->insertSeparator(refFilePU->count());
        else
            refFilePU->addItem(entry.name);
    }
    refFilePU->setCurrentIndex(ReferenceList::chooseRow(referenceFiles, choice));
    bypassRefFileChange = false;
}

void mainWND::handleRefFileChange()
{
    ++loadCount;
    referenceLB->setRowCount(0);
    const int chosen = refFilePU->currentIndex();
    const ReferenceList::Entry* entry = chosen >= 0 && chosen < static_cast<int>(referenceFiles.size())
                                            ? &referenceFiles[static_cast<std::size_t>(chosen)]
                                            : nullptr;
    // No list, a separator, a folder or a file that cannot be read: an empty list headed as
    // its folder's kind, or as a control list when there is no file at all.
    referenceKind = entry && !entry->separator ? entry->kind : ReferenceList::Kind::Control;
    referenceLB->setHorizontalHeaderLabels(ReferenceList::headings(referenceKind));
    if (!entry || entry->separator || !QFileInfo(entry->path).isFile())
        return;
    QFile file(entry->path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::vector<ReferenceList::Row> rows = ReferenceList::parse(file.readAll());
    referenceLB->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ReferenceList::Row& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < ReferenceList::kColumns; ++c)
            referenceLB->setItem(r, c, cell(row.cells[static_cast<std::size_t>(c)]));
    }
    if (!rows.empty())
        referenceLB->scrollToTop();
}

void mainWND::refFilePU_Change()
{
    if (bypassRefFileChange)
        return;
    handleRefFileChange();
}

bool mainWND::referenceLB_DragRow(QDrag* drag, int row)
{
    if (row < 0 || row >= referenceLB->rowCount())
        return false;
    refRow = row;
    auto* data = new QMimeData;
    // The receivers take the row from the list, not from the drag.
    data->setData(ReferenceList::dragType(referenceKind), QByteArrayLiteral("Who Cares"));
    data->setData(kRowMarkType, rowMark(row));
    drag->setMimeData(data);
    return true;
}

bool mainWND::referenceDragAccepted(const QMimeData* data, const QString& type) const
{
    return data && data->hasFormat(type) && ReferenceList::dragType(referenceKind) == type && refRow >= 0 &&
           refRow < referenceLB->rowCount() && data->data(kRowMarkType) == rowMark(refRow);
}

void mainWND::dropCCTimer_Action() { dropCCTimer->stop(); }
