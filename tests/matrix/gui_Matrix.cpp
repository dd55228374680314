// The preset matrix through the real main window: rows from the memory, the current mark,
// the note column's displays and the painting of a selected row.

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "matrix/MatrixCells.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString text(mainWND* w, int row, int column)
{
    const QTableWidgetItem* item = w->matrixLB->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

bool selected(mainWND* w, int row) { return w->matrixLB->selectionModel()->isRowSelected(row, {}); }

int markedRows(mainWND* w)
{
    int n = 0;
    for (int r = 0; r < w->matrixLB->rowCount(); ++r)
        n += text(w, r, 0).startsWith(QChar(0x2022));
    return n;
}

struct Matrix : testing::Test {
    VornHarness h{{.withFcb = false, .prepare = {}}};
    mainWND* w = h.open();
};

} // namespace

// The list is made after the window is first on screen, from the presets as they stand, in the
// state the opening left it: every row, the current preset 00-1 marked and selected, at the top.
TEST_F(Matrix, TheListMadeOnceTheWindowIsOnScreenHoldsWhatTheOpeningLoaded)
{
    EXPECT_FALSE(w->matrixLB.built()) << "made before the window was on screen";
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->matrixLB.built(); })) << "never made once on screen";
    ASSERT_EQ(w->matrixLB->rowCount(), 100);
    const MatrixCells::Bases bases{GLOBAL_VARS::gPortNumberPC, GLOBAL_VARS::gPortNumberCC, GLOBAL_VARS::gPortNumberEXP};
    for (const int row : {0, 47, 99}) {
        SCOPED_TRACE(row);
        const auto cells = MatrixCells::cells(PresetRecord::record(row).data(), bases);
        for (int c = 1; c < MatrixCells::kNoteColumn; ++c)
            EXPECT_EQ(text(w, row, c), cells[static_cast<std::size_t>(c)].text) << "column " << c;
    }
    EXPECT_EQ(text(w, 0, 0), QStringLiteral("\u202200-1"));
    EXPECT_EQ(markedRows(w), 1);
    EXPECT_EQ(w->matrixLB->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(selected(w, 0));
    EXPECT_EQ(w->matrixLB->verticalScrollBar()->value(), 0);
}

// The preset current at start, 00-1, carries the mark wherever the list is first shown, with the
// pedalboard on the MIDI network as without MIDI; the pedalboard's dump and current preset move it.
TEST(MatrixAtStart, ThePresetCurrentAtStartIsMarked)
{
    for (const bool withFcb : {true, false}) {
        SCOPED_TRACE(withFcb ? "on the MIDI network" : "without MIDI");
        VornHarness h({.withFcb = withFcb, .prepare = {}});
        auto* w = h.open();
        EXPECT_EQ(text(w, 0, 0), QStringLiteral("\u202200-1"));
        EXPECT_EQ(markedRows(w), 1);
        EXPECT_TRUE(selected(w, 0));
        if (!withFcb)
            continue;
        h.fcb->setCurrentPreset(3, 7);
        h.tick();
        h.deliver();
        EXPECT_EQ(text(w, 37, 0), QStringLiteral("\u202203-8"));
        EXPECT_EQ(markedRows(w), 1);
    }
}

TEST_F(Matrix, FullRebuildLeavesNoMarkAndNoSelection)
{
    w->buildDefaultMatrixList(0, 99, true);
    ASSERT_EQ(w->matrixLB->rowCount(), 100);
    EXPECT_EQ(text(w, 0, 0), QStringLiteral("00-1"));
    EXPECT_EQ(text(w, 9, 0), QStringLiteral("00-10"));
    EXPECT_EQ(text(w, 10, 0), QStringLiteral("01-1"));
    EXPECT_EQ(text(w, 99, 0), QStringLiteral("09-10"));
    EXPECT_EQ(w->matrixRowPreset(42), 42);
    EXPECT_EQ(markedRows(w), 0);
    EXPECT_TRUE(w->matrixLB->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(w->masterBypass);
}

TEST_F(Matrix, KnownRecordInEveryColumn)
{
    const std::array<std::uint8_t, 16> record = {0x85, 0x00, 0x7F, 0xFF, 0x40, 0x07, 0xC0, 0x8A,
                                                 0x01, 0x0B, 0x90, 0x05, 0x8C, 0x03, 0x7F, 0x3C};
    std::copy(record.begin(), record.end(), GLOBAL_VARS::gFCB.begin() + 77 * 16);
    // Programs and pedal controllers shown from 1, controllers from 0.
    GLOBAL_VARS::gPortNumberPC = 1;
    GLOBAL_VARS::gPortNumberCC = 0;
    GLOBAL_VARS::gPortNumberEXP = 1;
    w->buildDefaultMatrixList(0, 99, true);
    const char* texts[19] = {"07-8", "6", "1", "128", "128", "65", "7", "64", "", "10",
                             "1", "", "12", "144", "5", "13", "3", "127", "C3"};
    const int tags[19] = {77, 0, 1, 1, 0, 1, 1, -1, 1, 0, -1, 0, 1, -1, -1, 0, -1, -1, 1};
    for (int c = 0; c < 19; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(text(w, 77, c), QString::fromUtf8(texts[c]));
        const QVariant tag = cellAt(w->matrixLB, 77, c)->data(Qt::UserRole);
        if (tags[c] < 0) {
            EXPECT_FALSE(tag.isValid()) << "value and range columns carry no tag";
        } else if (c == 0) {
            EXPECT_EQ(tag.toInt(), 77);
        } else {
            EXPECT_EQ(tag.toBool(), tags[c] == 1);
        }
    }
    // The other way round, so each pair of kinds has differed once: only controllers from 1.
    GLOBAL_VARS::gPortNumberPC = 0;
    GLOBAL_VARS::gPortNumberCC = 1;
    GLOBAL_VARS::gPortNumberEXP = 0;
    w->buildDefaultMatrixList(0, 99, true);
    struct {
        int column;
        const char* text;
    } flipped[] = {{1, "5"}, {2, "0"}, {5, "64"}, {6, "8"}, {7, "64"}, {9, "11"}, {12, "11"}, {13, "144"}, {15, "12"}};
    for (auto f : flipped)
        EXPECT_EQ(text(w, 77, f.column), QString::fromLatin1(f.text)) << "column " << f.column;
    // The three note displays, and back to names without touching mark or selection.
    w->presetNumber = 12;
    w->showPresetData();
    w->matrixLB->selectRow(20);
    w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(12, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    struct {
        int button;
        const char* note;
    } displays[] = {{1, "60"}, {2, "3C"}, {0, "C3"}};
    for (auto d : displays) {
        w->baseBTN[std::size_t(d.button)]->click();
        EXPECT_EQ(w->useNoteType, d.button);
        EXPECT_EQ(text(w, 77, 18), QString::fromLatin1(d.note));
        EXPECT_TRUE(w->baseBTN[std::size_t(d.button)]->isChecked());
    }
    GLOBAL_VARS::gFCB[5 * 16 + 15] = 0x8A;
    w->baseBTN[2]->click();
    EXPECT_EQ(text(w, 5, 18), QStringLiteral("0A"));
    EXPECT_FALSE(cellAt(w->matrixLB, 5, 18)->data(Qt::UserRole).toBool());
    w->baseBTN[0]->click();
    EXPECT_EQ(text(w, 12, 0), QStringLiteral("\u202201-3"));
    EXPECT_TRUE(selected(w, 12));
    EXPECT_TRUE(selected(w, 20));
}

TEST_F(Matrix, TheMarkMovesWithTheCurrentRow)
{
    w->buildDefaultMatrixList(12, 12, false);
    w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(20, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(selected(w, 12));
    w->buildDefaultMatrixList(37, 37, false);
    EXPECT_EQ(text(w, 12, 0), QStringLiteral("01-3"));
    EXPECT_FALSE(selected(w, 12));
    EXPECT_TRUE(selected(w, 20));
    EXPECT_EQ(text(w, 37, 0), QStringLiteral("\u202203-8"));
    EXPECT_TRUE(selected(w, 37));
    EXPECT_EQ(markedRows(w), 1);
    // An index with no row (no preset current) only clears the mark.
    for (int none : {100, -1}) {
        w->buildDefaultMatrixList(37, 37, false);
        w->buildDefaultMatrixList(none, none, false);
        EXPECT_EQ(markedRows(w), 0);
        EXPECT_FALSE(selected(w, 37));
    }
    // The reselect timer selects the current row again after a rebuild.
    w->presetNumber = 44;
    w->buildDefaultMatrixList(0, 99, true);
    w->reselectTimer->start();
    w->reselectTimer_Action();
    EXPECT_TRUE(selected(w, 44));
    EXPECT_FALSE(w->reselectTimer->isActive());
}

TEST_F(Matrix, SelectedRowShowsBoxesAndBars)
{
    // Row 3: PC1 on, PC2 off; everything else as the default image has it.
    GLOBAL_VARS::gFCB[3 * 16 + 0] = 0x01;
    GLOBAL_VARS::gFCB[3 * 16 + 1] = 0x81;
    GLOBAL_VARS::gFCB[4 * 16 + 0] = 0x01;
    w->buildDefaultMatrixList(0, 99, true);
    w->BtnView_Action();
    w->presetNumber = 3;
    w->showPresetData();
    ASSERT_TRUE(selected(w, 3));
    ASSERT_FALSE(selected(w, 4));
    const QImage image = w->matrixLB->viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    auto sample = [&](int row, int column, int dx) {
        const QRect cell = w->matrixLB->visualRect(w->matrixLB->model()->index(row, column));
        const qreal scale = image.devicePixelRatio();
        return QColor(image.pixel(int((cell.left() + dx) * scale), int(cell.center().y() * scale)));
    };
    const QRect pc1 = w->matrixLB->visualRect(w->matrixLB->model()->index(3, 1));
    EXPECT_EQ(sample(3, 1, 6), QColor(0x00, 0xFF, 0x00)) << "green box: PC1 on";
    EXPECT_EQ(sample(3, 2, 6), QColor(0xC0, 0xC0, 0xC0)) << "grey box: PC2 off in a selected row";
    EXPECT_EQ(sample(3, 7, 6), QColor(0xC0, 0xC0, 0xC0)) << "value cells are always grey";
    EXPECT_EQ(sample(3, 5, pc1.width() - 2), QColor(Qt::black)) << "bar right of the program changes";
    EXPECT_EQ(sample(3, 6, 0), QColor(Qt::black)) << "bar left of control change 1";
    EXPECT_EQ(sample(4, 1, 6), QColor(0x00, 0xFF, 0x00)) << "unselected row: green where on";
    EXPECT_EQ(sample(4, 7, 6), w->matrixLB->palette().color(QPalette::Base)) << "unselected row: no grey box";
    EXPECT_EQ(sample(4, 5, pc1.width() - 2), QColor(Qt::black));
}
