// mainWND's reference lists: the popup of list files, the list box of the chosen file,
// dragging a row out of it and dropping it onto the editor's popups. A drag carries the row's
// type and a mark of this window and of the list as it was loaded, so only rows of our own
// list, still in place, are dropped. A drop sets the popups and value fields as the user would
// and leaves the writing to the editor's own handlers.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/WholeFile.h"
#include "app/WindowHelpers.h"
#include "documents/CommentsLink.h"
#include "editor/ValueFields.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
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
    if (!entry || entry->separator || !QFileInfo::exists(entry->path))
        return;
    // A folder, a named pipe or a device among the lists is named rather than read: a pipe would
    // hold the window until something wrote into it, a link to /dev/zero fill the memory.
    QString why;
    const std::optional<QByteArray> text = WholeFile::read(entry->path, ReferenceList::kLargestFile, &why);
    if (!text) {
        UI::message(this, QStringLiteral("Unable to read the reference list \"%1\".\n%2").arg(entry->name, why));
        return;
    }
    const std::vector<ReferenceList::Row> rows = ReferenceList::parse(*text);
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


// ---- Drops onto the editor's popups

namespace {

// The dragged row as a drop takes it: its number, checked against its list's range, and the
// texts of its other three cells.
struct DroppedRow {
    int number = 0;
    std::array<QString, ReferenceList::kColumns> cells;
};

// Nothing is taken while no preset is current, from a list of another kind, or from a row
// whose number is no whole number in its list's range (programs 1-128, controllers and notes
// 0-127): the popups would otherwise land on no item or on another value.
std::optional<DroppedRow> droppedRow(const mainWND& w, ReferenceList::Kind kind)
{
    if (!w.hasCurrentPreset() || w.referenceKind != kind || w.refRow < 0 || w.refRow >= w.referenceLB->rowCount())
        return std::nullopt;
    DroppedRow row;
    for (int c = 0; c < ReferenceList::kColumns; ++c) {
        const QTableWidgetItem* item = w.referenceLB->item(w.refRow, c);
        row.cells[static_cast<std::size_t>(c)] = item ? item->text() : QString();
    }
    const auto number =
        ReferenceList::numberIn(row.cells[0], ReferenceList::lowestNumber(kind), ReferenceList::highestNumber(kind));
    if (!number)
        return std::nullopt;
    row.number = *number;
    return row;
}

// A minimum or maximum as the value fields read it; blanks around it, as a list may have after
// its commas, do not turn it into 0.
QString fieldText(const QString& cell) { return cell.trimmed(); }

} // namespace

bool mainWND::takeReferenceDrop(QDropEvent* event, const QString& type)
{
    if (!event)
        return false;
    if (!referenceDragAccepted(event->mimeData(), type)) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}

void mainWND::pcPU_DropObject(int index, QDropEvent* event)
{
    if (takeReferenceDrop(event, QStringLiteral("BWPC")))
        handleDropPC(index);
    parkDragHighlight();
}

void mainWND::ccPU_DropObject(int index, QDropEvent* event)
{
    if (takeReferenceDrop(event, QStringLiteral("BWCC")))
        handleDropCC(index);
    parkDragHighlight();
}

void mainWND::epPU_DropObject(int index, QDropEvent* event)
{
    if (takeReferenceDrop(event, QStringLiteral("BWCC")))
        handleDropEP(index);
    parkDragHighlight();
}

void mainWND::midiNumberPU_DropObject(QDropEvent* event)
{
    if (takeReferenceDrop(event, QStringLiteral("BWNT")))
        handleDropNote();
    parkDragHighlight();
}

void mainWND::handleDropPC(int index)
{
    const auto row = droppedRow(*this, ReferenceList::Kind::Program);
    if (!row || index < 0 || index >= static_cast<int>(pcPU.size()))
        return;
    // Programs are counted from 1 in the list and from 0 in the popup, whatever its numbering.
    pcPU[static_cast<std::size_t>(index)]->setCurrentIndex(row->number - 1);
}

void mainWND::handleDropCC(int index)
{
    const auto row = droppedRow(*this, ReferenceList::Kind::Control);
    if (!row || index < 0 || index >= static_cast<int>(ccPU.size()))
        return;
    // The value goes in at the next tick and the controller at the one after; a drop meanwhile
    // starts over with its own row.
    dropCCItem = index;
    dropCCStep = 0;
    dropCCController = row->number;
    dropCCValue = fieldText(row->cells[3]);
    dropCCPreset = presetNumber;
    dropCCTimer->start();
}

void mainWND::dropCCTimer_Action()
{
    dropCCTimer->stop();
    if (dropCCStep >= 2)
        return;
    // The drop was meant for the preset current then; another preset chosen meanwhile keeps its values.
    if (presetNumber != dropCCPreset || !hasCurrentPreset()) {
        dropCCStep = 2;
        return;
    }
    const auto item = static_cast<std::size_t>(dropCCItem);
    if (dropCCStep == 0) {
        ccValueEF[item]->setText(dropCCValue);
        handleCCValueEF(dropCCItem);
    } else {
        ccPU[item]->setCurrentIndex(dropCCController);
    }
    ++dropCCStep;
    dropCCTimer->start();
}

void mainWND::handleDropEP(int index)
{
    const auto row = droppedRow(*this, ReferenceList::Kind::Control);
    if (!row || index < 0 || index >= static_cast<int>(epPU.size()))
        return;
    epPU[static_cast<std::size_t>(index)]->setCurrentIndex(row->number);

    const int minField = 2 * index;
    const int maxField = minField + 1;
    const QString minimum = fieldText(row->cells[2]);
    const QString maximum = fieldText(row->cells[3]);
    const auto commit = [this](int field, const QString& text) {
        epValueEF[static_cast<std::size_t>(field)]->setText(text);
        handleEPValueEF(field);
    };
    // A row whose minimum is not below its maximum gives only the minimum.
    const bool withMaximum = ValueFields::number(minimum) < ValueFields::number(maximum);
    // Each value must stay on its side of the other field: a new minimum at or above the
    // present maximum would be refused, so the new maximum goes in first then.
    if (withMaximum &&
        ValueFields::number(minimum) >= ValueFields::number(epValueEF[static_cast<std::size_t>(maxField)]->text())) {
        commit(maxField, maximum);
        commit(minField, minimum);
        return;
    }
    commit(minField, minimum);
    if (withMaximum)
        commit(maxField, maximum);
}

void mainWND::handleDropNote()
{
    const auto row = droppedRow(*this, ReferenceList::Kind::Note);
    if (!row)
        return;
    // The number popup chooses the note by name, whose handler writes it.
    midiNumberPU->setCurrentIndex(row->number);
    if (UI::instance().keyboardModifiers().testFlag(Qt::ControlModifier))
        return;
    const QList<QTableWidgetItem*> selected = notesLB->selectedItems();
    if (selected.isEmpty())
        return;
    const int comment = selected.first()->row();
    // Row 99 shows the linked comments file's name; it holds no comment to write.
    if (comment < 0 || comment >= CommentsLink::kLinkPreset)
        return;
    // A comment being typed in that row gives way to the remark (its text is already in the list).
    if (QTableWidgetItem* cell = notesLB->item(comment, 1))
        notesLB->closePersistentEditor(cell);
    setNoteComment(comment, row->cells[1]);
    // Saved as typing saves, so the remark is kept or asked about at quit.
    notesSaveLB();
}
