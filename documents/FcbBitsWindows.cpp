/*
 * Builds the export and import dialogs for FCB-Bits files, with every widget at a fixed position.
 * Export offers an editable description and an "Export Comments" checkbox. Import shows a file's
 * Bits through `showBits` and lets the user pick the first preset to fill. `startPointTest` hides
 * the warning and enables Import only when all entries fit from that start. Both dialogs keep the
 * pressed button's caption in `buttonPressed` and close as Accepted or Rejected.
 */
#include "app/WindowHelpers.h"
#include "documents/exportWND.h"
#include "documents/importWND.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/PlainTextField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
// A title bar without the system close, minimise and maximise buttons.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

template <typename W>
W* place(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A push button that takes no focus and is never the default.
QPushButton* button(QWidget* parent, const QString& caption, int left, int top)
{
    auto* b = place(new QPushButton(caption, parent), left, top, 69, 22);
    // With no focus and no default role, Return never presses a button from the keyboard.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QFont listFont() { return layout::textFont(11); }
} // namespace

// ---------------------------------------------------------------- export

exportWND::exportWND(QWidget* parent)
    : QDialog(parent, kDialogFlags)
{
    setWindowTitle(QStringLiteral("Export FCB-Bits"));
    setFixedSize(651, 258);
    auto* group = place(new QGroupBox(QStringLiteral("FCB-Bit Details"), this), 17, 17, 615, 180);
    // Widgets inside the group are placed relative to it: the dialog coordinates minus the group's
    // origin (17, 17).
    commentEF = place(new PlainTextField(group), 23 - 17, 41 - 17, 603, 149);
    // Tab moves to the next widget instead of inserting a tab character.
    commentEF->setTabChangesFocus(true);
    commentEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BTNCancel = button(this, QStringLiteral("Cancel"), 45, 218);
    CBsavenotes = place(new QCheckBox(QStringLiteral("Export Comments"), this), 268, 218, 152, 20);
    BTNSave = button(this, QStringLiteral("Save"), 530, 218);
    connect(BTNSave, &QPushButton::clicked, this, [this] { BTNSave_Action(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this] { BTNCancel_Action(); });
}

void exportWND::BTNSave_Action()
{
    // `buttonPressed` gets the caption, "Save" or "Cancel".
    buttonPressed = BTNSave->text();
    done(Accepted);
}

void exportWND::BTNCancel_Action()
{
    buttonPressed = BTNCancel->text();
    done(Rejected);
}

// ---------------------------------------------------------------- import

importWND::importWND(QWidget* parent, int startPreset)
    : QDialog(parent, kDialogFlags)
{
    setWindowTitle(QStringLiteral("Import FCB-Bits"));
    setFixedSize(865, 259);
    warningST = place(new QLabel(QStringLiteral("WARNING - FCB-Bit Contains too many entries for Import Start Point Selected!"),
                                 this),
                      150, 7, 614, 20);
    warningST->setAlignment(Qt::AlignCenter);
    warningST->setStyleSheet(QStringLiteral("color: #FF0000; font-weight: bold;"));
    // Hidden until `startPointTest` finds that the entries would run past the last preset.
    warningST->hide();
    // Stays "Untitled" until `showBits` puts the entry count here.
    totalST = place(new QLabel(QStringLiteral("Untitled"), this), 718, 10, 120, 20);
    totalST->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* group = place(new QGroupBox(QStringLiteral("File Details"), this), 20, 18, 825, 189);
    commentEF = place(new QPlainTextEdit(group), 26 - 20, 42 - 18, 538, 159);
    commentEF->setReadOnly(true);
    commentEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One read-only column with 16-pixel rows; it stays empty unless the file has comments.
    commentsLB = place(new QTableWidget(0, 1, group), 567 - 20, 42 - 18, 271, 159);
    commentsLB->setHorizontalHeaderLabels({QStringLiteral("Comments")});
    commentsLB->horizontalHeader()->setStretchLastSection(true);
    commentsLB->verticalHeader()->hide();
    commentsLB->verticalHeader()->setDefaultSectionSize(16);
    commentsLB->setSelectionMode(QAbstractItemView::SingleSelection);
    commentsLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    commentsLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commentsLB->setFont(listFont());
    BTNCancel = button(this, QStringLiteral("Cancel"), 67, 219);
    auto* startLabel = place(new QLabel(QStringLiteral("Import Start Point (BK - #):"), this), 328, 219, 154, 20);
    startLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    startLabel->setFont(listFont());
    startPU = place(new QComboBox(this), 484, 220, 103, 20);
    startPU->setFont(listFont());
    BTNSave = button(this, QStringLiteral("Import"), 738, 219);
    connect(BTNSave, &QPushButton::clicked, this, [this] { BTNSave_Action(); });
    connect(BTNCancel, &QPushButton::clicked, this, [this] { BTNCancel_Action(); });
    connect(startPU, &QComboBox::currentIndexChanged, this, [this] { startPointTest(); });
    // The item at index p is preset p: 0 reads "00 - 1", 37 reads "03 - 8", 99 reads "09 - 10".
    for (int p = 0; p < FcbBits::kMaxEntries; ++p)
        startPU->addItem(QStringLiteral("%1 - %2").arg(p / 10, 2, 10, QLatin1Char('0')).arg(p % 10 + 1));
    // A start outside 0-99 is clamped to the first or last preset.
    startPU->setCurrentIndex(std::clamp(startPreset, 0, FcbBits::kMaxEntries - 1));
    // `setCurrentIndex` emits nothing when the index is already current (start 0 after the first
    // `addItem`), so the test is run here as well.
    startPointTest();
}

void importWND::showBits(const FcbBits::Bits& bits)
{
    const int entries = int(bits.records.size());
    totalST->setText(QStringLiteral("Entries: (%1)").arg(entries));
    commentEF->setPlainText(bits.description);
    // Clears the rows of an earlier file; comment rows are added only when the file has comments,
    // each striped by its row number.
    commentsLB->setRowCount(0);
    if (bits.withComments) {
        for (int k = 0; k < bits.comments.size(); ++k) {
            commentsLB->insertRow(k);
            auto* item = new QTableWidgetItem(bits.comments[k]);
            item->setBackground(GLOBAL_VARS::gRowColour(k));
            commentsLB->setItem(k, 0, item);
        }
    }
    // Set before the test, so the check covers the new file: starting at 90, 12 entries reach 102
    // and disable Import, while 10 entries fit exactly.
    tempEntries = entries;
    startPointTest();
}

int importWND::startPoint() const { return startPU->currentIndex(); }

void importWND::startPointTest()
{
    // Index p plus the entry count may be at most 100, as the last entry then lands on preset 99.
    const bool fits = startPoint() + tempEntries <= FcbBits::kMaxEntries;
    warningST->setVisible(!fits);
    BTNSave->setEnabled(fits);
}

void importWND::BTNSave_Action()
{
    buttonPressed = BTNSave->text();
    done(Accepted);
}

void importWND::BTNCancel_Action()
{
    buttonPressed = BTNCancel->text();
    done(Rejected);
}
