// Matrix page: the 19-column preset list with the canvas over its headings, the
// column-group boxes and "Latch" labels above it, and the note buttons at its top right.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {

// The list's top edge, which hides the lower part of the heading boxes above it.
constexpr int kListTop = 39;

// Rows the style leaves free above a group frame it draws (room for a caption over it).
int styleTopMargin(const QStyleOptionFrame& frame, const QWidget* box)
{
    QImage probe(frame.rect.size(), QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        QStyleOptionFrame at = frame;
        at.rect.moveTo(0, 0);
        box->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &at, &painter, box);
    }
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if (qAlpha(probe.pixel(x, y)) != 0)
                return y;
    return 0;
}

// The list covers each box's lower part, so the box is drawn as the frame of a heading over
// its column group: the frame of the floor-board page's groups around the caption, its
// bottom edge under the list's top, where the list's own border closes it. The style's margin
// is measured at the first paint and kept (-1 until then): box, font and style never change.
bool paintHeadingFrame(QGroupBox* box, QEvent* event, int visibleHeight, int& margin)
{
    if (event->type() != QEvent::Paint)
        return false;
    QStyleOptionFrame frame;
    frame.initFrom(box);
    frame.rect = QRect(0, 0, box->width(), visibleHeight + 6);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.features = QStyleOptionFrame::None;
    // The style would put the frame under a caption; here the frame starts at the top.
    if (margin < 0)
        margin = styleTopMargin(frame, box);
    frame.rect.adjust(0, -margin, 0, 0);
    QPainter painter(box);
    box->style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, box);
    painter.setFont(box->font());
    painter.setPen(box->palette().color(box->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(0, 0, box->width(), visibleHeight), Qt::AlignCenter | Qt::TextSingleLine, box->title());
    return true;
}

} // namespace

void mainWND::buildMatrixPage()
{
    QWidget* page = PagePanel1->widget(1);

    // Second heading line: each box stands over its column group; the list hides their lower part.
    struct Group {
        int index;
        const char* caption;
        layout::Rect place;
    };
    static constexpr std::array<Group, 5> kGroups{{
        {7, "Program Change", {58, 17, 228, 44}},
        {8, "Ctrl Change 1", {287, 17, 94, 44}},
        {9, "Ctrl Change 2", {430, 17, 94, 44}},
        {10, "Expression Pedal A", {578, 17, 128, 44}},
        {11, "Expression Pedal B", {720, 17, 128, 44}},
    }};
    for (const Group& g : kGroups) {
        QGroupBox* box = layout::makeGroupBox(page, g.index, QString::fromLatin1(g.caption), g.place);
        footBoardGB[g.index] = box;
        bindGroupBox(g.index);
        const int visible = kListTop - g.place.top;
        layout::hookEvents(box, [box, visible, margin = -1](QEvent* e) mutable {
            return paintHeadingFrame(box, e, visible, margin);
        });
    }

    // The list is made when first used: on showing this page, once the window is on screen, or
    // when code reaches for it before.
    matrixLB.buildWith([this] { buildMatrixList(); });
    matrixHeaderBlock.buildWith([this] { buildMatrixList(); });
    connect(PagePanel1, &QStackedWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            matrixLB.get();
    });

    // Over the switch columns, shown while a dump says the switch latches.
    for (int i : {16, 17}) {
        QLabel* l = layout::makeLabel(page, layout::memberName("StaticText1", i), {i == 16 ? 385 : 528, 23, 41, 20},
                                      QStringLiteral("Latch"), Qt::AlignHCenter, 11, true);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
        l->setPalette(palette);
        l->setAutoFillBackground(true);
        l->hide();
        StaticText1[i] = l;
    }
}

void mainWND::buildMatrixList()
{
    QWidget* page = PagePanel1->widget(1);
    const QStringList headings = QStringLiteral("BK - #\tPC1\tPC2\tPC3\tPC4\tPC5\tCC\tValue\tSW 1\tCC\tValue\tSW 2\t"
                                                "CC\tMin\tMax\tCC\tMin\tMax\tNOTE")
                                     .split(QLatin1Char('\t'));
    matrixLB.set(layout::makeList(page, QStringLiteral("matrixLB"), {5, kListTop, 925, 450}, headings));
    // No widths set: the columns share the list's inner width equally.
    matrixLB->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    matrixLB->setSelectionMode(QAbstractItemView::ExtendedSelection);
    matrixLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    matrixLB->setGridStyle(Qt::SolidLine);
    matrixLB->setDragEnabled(false);
    connect(matrixLB, &QTableWidget::cellDoubleClicked, this, &mainWND::matrixLB_DoubleClick);
    connect(matrixLB, &QTableWidget::itemSelectionChanged, this, &mainWND::matrixLB_Change);
    // A cell's mouse-down comes before the selection changes, so its handler can keep the selection.
    layout::hookEvents(matrixLB->viewport(), [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonPress)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QModelIndex cell = matrixLB->indexAt(me->position().toPoint());
        return cell.isValid() && matrixLB_CellClick(cell.row(), cell.column(), me);
    });
    // Row dragging looks at the viewport's mouse events before the cell handler.
    setupMatrixRowDrag();
    layout::hookEvents(matrixLB, [this](QEvent* e) {
        if (e->type() == QEvent::KeyPress)
            return matrixLB_KeyDown(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::KeyRelease)
            matrixLB_KeyUp(static_cast<QKeyEvent*>(e));
        return false;
    });

    matrixHeaderBlock.set(new Canvas(matrixLB));
    matrixHeaderBlock->setObjectName(QStringLiteral("matrixHeaderBlock"));
    layout::place(matrixHeaderBlock, 5, 39, 919, 18);
    layout::hookEvents(matrixHeaderBlock, [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonPress)
            return matrixHeaderBlock_MouseDown(static_cast<QMouseEvent*>(e));
        if (e->type() == QEvent::MouseButtonRelease)
            matrixHeaderBlock_MouseUp(static_cast<QMouseEvent*>(e));
        return false;
    });

    // Made after the rest of the page, it still lies where it would had it been made with it: over
    // the heading boxes, under the "Latch" labels and buttons, and in its place when tabbing (after
    // the last control before it that takes the focus).
    matrixLB->stackUnder(StaticText1[16]);
    QWidget* before = footBoardGB[11];
    while (before != this && !(before->focusPolicy() & Qt::TabFocus))
        before = before->previousInFocusChain();
    setTabOrder(before, matrixLB);
    matrixLB->show();
    matrixLB_Open();
    // Made on first use, perhaps in the middle of filling the controls: the bypass flag is left as it was.
    const bool bypass = masterBypass;
    if (const std::optional<std::pair<int, int>> rows = std::exchange(matrixRowsToBuild, std::nullopt))
        buildDefaultMatrixList(rows->first, rows->second, true);
    // The preset current since the start (or chosen before the list was made) is marked from the
    // first showing on: its choice came while there was no row to mark.
    if (hasCurrentPreset())
        buildDefaultMatrixList(presetNumber, presetNumber, false);
    masterBypass = bypass;
}

void mainWND::buildNoteButton()
{
    // Enabled by the matrix while two or more rows are selected.
    noteBTN = layout::makeBevelButton(PagePanel1->widget(1), QStringLiteral("noteBTN"), {853, 18, 32, 18},
                                      QStringLiteral("Note"));
    noteBTN->setEnabled(false);
    connect(noteBTN, &QPushButton::clicked, this, &mainWND::noteBTN_Action);
}

void mainWND::buildBaseButtons()
{
    // One choice of three for the note column: names (the Note picture), decimal, hexadecimal.
    static constexpr std::array<const char*, 3> kCaptions{"", "D", "H"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(PagePanel1->widget(1));
        b->setObjectName(layout::memberName("baseBTN", i));
        if (i > 0)
            layout::setTextSize(b, 10);
        layout::place(b, 886 + 13 * i, 17, 14, 20);
        b->setText(QString::fromLatin1(kCaptions[i]));
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setChecked(i == 0);
        b->setFocusPolicy(Qt::NoFocus);
        if (i == 0) {
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setIconSize(QSize(14, 20));
            QPalette palette = b->palette();
            palette.setColor(QPalette::Button, Qt::black);
            b->setPalette(palette);
            b->setAutoFillBackground(true);
        }
        baseBTN[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { baseBTN_Action(i); });
    }
}
