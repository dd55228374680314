// Dragging matrix rows through the real main window: a drag by the label cell moves the
// preset with its comment, Ctrl or Alt at the drop copies it, a drag held at an edge scrolls
// the list, other drags and own-place drops change nothing.

#include "app/GLOBAL_VARS.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QMouseEvent e(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, held);
    QApplication::sendEvent(target, &e);
}

struct Reorder : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();

    void SetUp() override
    {
        // Every preset different, each with its own comment.
        for (int p = 0; p < 100; ++p)
            for (int b = 0; b < 16; ++b)
                GLOBAL_VARS::gFCB[static_cast<std::size_t>(p * 16 + b)] = static_cast<std::uint8_t>((p + b) & 0x7F);
        w->buildDefaultMatrixList(0, 99, true);
        for (int p = 0; p < 99; ++p)
            cellAt(w->notesLB, p, 1)->setText(QStringLiteral("comment %1").arg(p));
        w->bankNumber = 0;
        w->setFootButton(0);
        w->showPresetData();
        GLOBAL_VARS::gMadeChanges = false;
        GLOBAL_VARS::gMadeNoteChanges = false;
        memory = GLOBAL_VARS::gFCB;
    }

    QPoint cell(int row, int column)
    {
        return w->matrixLB->visualRect(w->matrixLB->model()->index(row, column)).center();
    }
    // Press on a cell (with the keys held), drag to another row and let go there.
    void drag(int fromRow, int column, int toRow, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QWidget* v = w->matrixLB->viewport();
        mouse(v, QEvent::MouseButtonPress, cell(fromRow, column), Qt::LeftButton, held);
        mouse(v, QEvent::MouseMove, cell(fromRow, column) + QPoint(QApplication::startDragDistance() + 1, 0),
              Qt::LeftButton, held);
        mouse(v, QEvent::MouseMove, cell(toRow, column), Qt::LeftButton, held);
        mouse(v, QEvent::MouseButtonRelease, cell(toRow, column), Qt::NoButton, held);
    }
    bool holds(int position, int preset)
    {
        return std::equal(GLOBAL_VARS::gFCB.begin() + position * 16, GLOBAL_VARS::gFCB.begin() + position * 16 + 16,
                          memory.begin() + preset * 16);
    }
    QString comment(int row) { return cellAt(w->notesLB, row, 1)->text(); }

    std::array<std::uint8_t, 1600> memory{};
};

} // namespace

TEST_F(Reorder, DragByTheLabelMovesThePresetAndItsComment)
{
    w->bankNumber = 0;
    w->setFootButton(2);
    w->showPresetData();
    drag(2, 0, 5);
    // The list moved the row at once; the rewrite follows on the timer.
    EXPECT_EQ(w->matrixRowPreset(5), 2);
    ASSERT_TRUE(w->matrixReorderTimer->isActive());
    EXPECT_EQ(w->presetNumber, 5);
    w->matrixReorderTimer_Action();
    EXPECT_FALSE(w->matrixReorderTimer->isActive());
    const int expected[] = {0, 1, 3, 4, 5, 2, 6, 7};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(holds(i, expected[i])) << "position " << i;
        EXPECT_EQ(comment(i), QStringLiteral("comment %1").arg(expected[i]));
    }
    for (int i = 8; i < 100; ++i)
        EXPECT_TRUE(holds(i, i)) << "position " << i;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(w->matrixRowPreset(i), i) << "rows back in preset order";
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "unnamed comments are marked to be saved";
    // The dropped preset is current at its new place: editor, mark, bank and foot button.
    EXPECT_EQ(w->bankNumber, 0);
    EXPECT_EQ(w->litFootButton, 5);
    EXPECT_TRUE(w->matrixLB->selectionModel()->isRowSelected(5, {}));
    EXPECT_EQ(w->pcPU[0]->currentIndex(), 2);
    EXPECT_EQ(cellAt(w->notesLB, 99, 1)->text(), QStringLiteral("Untitled")) << "the link name stays";
}

TEST_F(Reorder, CtrlOrAltAtTheDropCopies)
{
    // Ctrl copies as in every Qt and Linux program; Alt still does. Shift alone moves.
    struct Case {
        const char* what;
        Qt::KeyboardModifiers held;
        bool copies;
    } cases[] = {
        {"Ctrl", Qt::ControlModifier, true},
        {"Alt", Qt::AltModifier, true},
        {"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, true},
        {"Shift", Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        w->setFootButton(7);
        w->showPresetData();
        h.ui.modifiers = c.held;
        drag(7, 0, 20);
        h.ui.modifiers = Qt::NoModifier;
        ASSERT_TRUE(w->matrixReorderTimer->isActive());
        w->matrixReorderTimer_Action();
        for (int i = 0; i < 100; ++i) {
            const int expected = c.copies ? (i == 20 ? 7 : i) : (i < 7 || i > 20 ? i : i == 20 ? 7 : i + 1);
            EXPECT_TRUE(holds(i, expected)) << "position " << i;
        }
        EXPECT_EQ(comment(20), QStringLiteral("comment 7"));
        EXPECT_EQ(comment(7), QStringLiteral("comment %1").arg(c.copies ? 7 : 8));
        EXPECT_FALSE(w->dragCopy);
        EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    }
}

TEST_F(Reorder, OtherDragsChangeNothing)
{
    // Rows are dragged by a plain press on their label only: Ctrl and Shift presses select.
    struct {
        const char* what;
        int from, column, to;
        Qt::KeyboardModifiers held;
    } cases[] = {{"from a value cell", 2, 3, 6, Qt::NoModifier},
                 {"Ctrl-press on a label", 2, 0, 6, Qt::ControlModifier},
                 {"Shift-press on a label", 3, 0, 8, Qt::ShiftModifier},
                 {"onto its own row", 4, 0, 4, Qt::NoModifier}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drag(c.from, c.column, c.to, c.held);
        EXPECT_FALSE(w->matrixReorderTimer->isActive());
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(w->matrixRowPreset(i), i);
        EXPECT_EQ(GLOBAL_VARS::gFCB, memory);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
        EXPECT_FALSE(w->matrixRowDragAllowed);
    }
}

TEST_F(Reorder, ADragHeldNearAnEdgeScrollsTheListSoThePresetTravelsPastTheRowsInSight)
{
    // The list lays out its scroll bar once it is on screen.
    w->BtnView_Action();
    w->show();
    QApplication::processEvents();
    QWidget* v = w->matrixLB->viewport();
    QScrollBar* bar = w->matrixLB->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list must hold more rows than it shows";
    const int height = v->height();
    // The band that scrolls is one row high inside each edge.
    const int band = w->matrixLB->rowHeight(0);
    struct Case {
        const char* what;
        int from;
        int startScroll; // 0 top, 1 bottom
        int nearEdgeY;   // where the pointer is held
        int pastEdgeY;
        int releaseY;    // where it lets go: past an edge, the drop goes to the row in sight there
        int direction;   // +1 down, -1 up
    } cases[] = {
        {"down", 2, 0, height - 2, height + 30, height - 2, 1},
        {"down, held at the band's inner end, let go below the list", 2, 0, height - band, height + 30,
         height + 30, 1},
        {"up, let go above the list", 97, 1, 1, -30, -30, -1},
        {"up, held at the band's inner end", 97, 1, band - 1, -30, band - 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        bar->setValue(c.startScroll ? bar->maximum() : 0);
        const int firstInSight = w->matrixLB->rowAt(0);
        const int lastInSight = w->matrixLB->rowAt(height - 1);
        const QPoint start = cell(c.from, 0);
        mouse(v, QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(v, QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 1, 0), Qt::LeftButton);
        EXPECT_FALSE(w->matrixDragScrollTimer->isActive()) << "away from the edges nothing scrolls";

        // Past the edge the list runs faster than inside the band.
        const QPoint near(start.x(), c.nearEdgeY);
        mouse(v, QEvent::MouseMove, near, Qt::LeftButton);
        ASSERT_TRUE(w->matrixDragScrollTimer->isActive()) << "held near the edge, the list scrolls";
        int before = bar->value();
        w->matrixDragScrollTimer_Action();
        const int stepNear = (bar->value() - before) * c.direction;
        mouse(v, QEvent::MouseMove, QPoint(start.x(), c.pastEdgeY), Qt::LeftButton);
        before = bar->value();
        w->matrixDragScrollTimer_Action();
        const int stepPast = (bar->value() - before) * c.direction;
        EXPECT_GT(stepNear, 0);
        EXPECT_GT(stepPast, stepNear);

        // Back in the middle it stops; at the edge again it runs to the end of the list.
        mouse(v, QEvent::MouseMove, QPoint(start.x(), height / 2), Qt::LeftButton);
        EXPECT_FALSE(w->matrixDragScrollTimer->isActive());
        mouse(v, QEvent::MouseMove, near, Qt::LeftButton);
        for (int tick = 0; tick < 200 && w->matrixDragScrollTimer->isActive(); ++tick) {
            const int was = bar->value();
            w->matrixDragScrollTimer_Action();
            if (bar->value() == was)
                break;
        }
        EXPECT_EQ(bar->value(), c.direction > 0 ? bar->maximum() : 0);

        const int target = w->matrixLB->rowAt(std::clamp(c.releaseY, 0, height - 1));
        ASSERT_GE(target, 0);
        EXPECT_TRUE(c.direction > 0 ? target > lastInSight : target < firstInSight)
            << "the drop row " << target << " was out of sight when the drag began";
        const int scrolled = bar->value();
        mouse(v, QEvent::MouseButtonRelease, QPoint(start.x(), c.releaseY), Qt::NoButton);
        EXPECT_FALSE(w->matrixDragScrollTimer->isActive()) << "the drop ends the scrolling";
        EXPECT_EQ(bar->value(), scrolled) << "the moved row stays under the pointer";
        ASSERT_TRUE(w->matrixReorderTimer->isActive());
        EXPECT_EQ(w->presetNumber, target);
        w->matrixReorderTimer_Action();
        EXPECT_TRUE(holds(target, c.from));
        // The list stays where the drop left it, with the dropped preset in sight.
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_LE(w->matrixLB->rowAt(0), target);
        EXPECT_GE(w->matrixLB->rowAt(height - 1), target);
        EXPECT_EQ(w->litFootButton, target % 10);
        EXPECT_EQ(w->bankNumber, target / 10);
    }
}
