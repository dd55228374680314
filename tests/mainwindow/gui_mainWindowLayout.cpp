// The main window's layout as a user meets it: every control made, each where the layout
// tables put it, the pages and tabs showing only their own controls, the status strip,
// the setting holders out of sight, the timers at rest, and the bank buttons.

#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "mainwindow/mainWND.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <vector>

// Readable failures for places and sizes.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
}
// Google Test prints values in failure messages through a PrintTo overload, so a place or size
// shows as numbers instead of raw bytes.
static void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

namespace {

// Each test gets global state reset and a new main window, shown before the test body runs. The
// unique_ptr destroys that window when the test ends.
class MainWindowLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the window is built, so the constructor reads fresh globals
        // instead of whatever an earlier test left.
        GLOBAL_VARS::gResetState();
        w = std::make_unique<mainWND>();
        w->show();
        // Lets the queued show and layout events run, so geometry and visibility are settled
        // before a test reads them.
        QApplication::processEvents();
    }

    // A control's place in window content coordinates, whatever its containers.
    QRect windowRect(const QWidget* control) const
    {
        // mapTo walks every parent up to windowContent, so nested groups, pages and tabs all add
        // their offsets. This needs windowContent to be an ancestor of the control.
        return QRect(control->mapTo(w->windowContent, QPoint(0, 0)), control->size());
    }
    // True when any part of the control lies inside the window's content area.
    bool inContentArea(const QWidget* control) const
    {
        // Any overlap counts. A control only partly in view is still inside, so the holder test
        // below passes only for controls lying wholly outside.
        return w->windowContent->rect().intersects(windowRect(control));
    }
    // The widget a click at a window point would reach.
    QWidget* widgetAt(QPoint p) const { return w->windowContent->childAt(p); }

    std::unique_ptr<mainWND> w;
};

// Appends every element, null ones included, so an unmade member is caught by the null check
// rather than dropped.
template <class T, std::size_t N>
void addMembers(std::vector<QObject*>& all, const std::array<T*, N>& array)
{
    for (T* member : array)
        all.push_back(member);
}

// Collects every named control, the link's and window's timers, and every array member. Each must
// exist, and no two names may share one object.
TEST_F(MainWindowLayout, MakesEveryControlOnceAndEveryArrayMember)
{
    EXPECT_EQ(w->footBoardGB[4], nullptr) << "the group-box array has no member 4";
    std::vector<QObject*> all{w->windowContent, w->ProgressWheel1, w->PagePanel1, w->FCBcanvas, w->footButtonUP,
                              w->footButtonDown, w->noteCCCB, w->notePU, w->midiNumberPU, w->refFilePU,
                              w->panelOptions, w->referenceLB, w->matrixLB, w->matrixHeaderBlock, w->noteBTN,
                              w->butReceive, w->butSendSysex, w->BUTSymMode, w->butSync, w->BtnView,
                              w->notesShowHide, w->notesLB, w->PagePanel2, w->productNameST, w->powerCanvas,
                              w->ProgressBar1, w->ProgressBar2, w->midiInPortPU, w->midiOutPortPU, w->midiCHPU,
                              w->connectBTN, w->autoUPDCB, w->dragCanvas, w->link->connectTimer, w->link->requestTimer,
                              w->matrixTimer, w->timerNOTEkeys, w->matrixReorderTimer, w->chkUPDTimer,
                              w->reselectTimer, w->UNOtimer, w->dropCCTimer};
    addMembers(all, w->footButton);
    addMembers(all, w->expressSlider);
    // Group box index 4 is skipped, since the test above expects it to be null.
    for (int i = 0; i < 13; ++i)
        if (i != 4)
            all.push_back(w->footBoardGB[i]);
    addMembers(all, w->pcPU);
    addMembers(all, w->ccPU);
    addMembers(all, w->epPU);
    addMembers(all, w->pcCB);
    addMembers(all, w->ccCB);
    addMembers(all, w->ccValueEF);
    addMembers(all, w->relayCB);
    addMembers(all, w->latchArrow);
    addMembers(all, w->epCC);
    addMembers(all, w->epValueEF);
    addMembers(all, w->StaticText1);
    addMembers(all, w->StaticText2);
    addMembers(all, w->fcbMIDIChannel);
    addMembers(all, w->notesHeaderCanvas);
    addMembers(all, w->baseBTN);

    // The reported number is a position in all: first the listed members in order, then the arrays
    // in the order they were appended.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_NE(all[i], nullptr) << "control #" << i << " of the list above was not made";
    // A member assigned twice would leave another unmade or make two names share one control.
    EXPECT_EQ(std::set<QObject*>(all.begin(), all.end()).size(), all.size());
}

// Expected rectangles are in window content coordinates, whatever the nesting. Some deliberately
// lie outside the 932 by 535 content: the comments group starts at x 936, and the device number
// sits at y 636.
TEST_F(MainWindowLayout, PutsControlsWhereTheLayoutPlacesThemInWindowCoordinates)
{
    // The Global tab lays its page out when first shown; its controls must land in place then.
    w->panelOptions->setCurrentIndex(1);
    // Selecting the Global tab and running events lets that tab lay out its page before its
    // channel popups are measured.
    QApplication::processEvents();

    struct Case {
        const char* what;
        QWidget* control;
        QRect expected;
    };
    const std::vector<Case> cases{
        {"foot button 1, inside the board canvas", w->footButton[0], {22, 198, 56, 111}},
        {"foot button 10", w->footButton[9], {460, 71, 56, 111}},
        {"bank down", w->footButtonDown, {559, 198, 56, 111}},
        {"pedal B", w->expressSlider[1], {801, 47, 26, 263}},
        {"PC1 popup, on the page", w->pcPU[0], {53, 348, 62, 20}},
        {"PC5 popup, inside its group", w->pcPU[4], {53, 456, 62, 20}},
        {"CC2 popup", w->ccPU[1], {172, 392, 62, 20}},
        {"pedal B popup", w->epPU[1], {417, 393, 62, 20}},
        {"note number popup", w->midiNumberPU, {290, 455, 62, 20}},
        {"PC5 box", w->pcCB[4], {16, 455, 32, 20}},
        {"SW 2 box", w->relayCB[1], {298, 392, 50, 20}},
        {"latch arrow 1", w->latchArrow[0], {349, 370, 10, 10}},
        {"pedal B maximum", w->epValueEF[3], {530, 392, 40, 22}},
        {"option tabs", w->panelOptions, {587, 320, 338, 168}},
        {"reference list, on its tab", w->referenceLB, {596, 353, 321, 131}},
        {"PC1 channel, on the Global tab", w->fcbMIDIChannel[0], {648, 355, 64, 20}},
        {"note channel", w->fcbMIDIChannel[9], {829, 462, 64, 20}},
        {"label Note:", w->StaticText1[15], {791, 462, 36, 20}},
        {"matrix list", w->matrixLB, {5, 39, 925, 450}},
        {"matrix heading blocker", w->matrixHeaderBlock, {5, 39, 919, 18}},
        {"Latch over SW 2", w->StaticText1[17], {528, 23, 41, 20}},
        {"hexadecimal button", w->baseBTN[2], {912, 17, 14, 20}},
        {"sequential note button", w->noteBTN, {853, 18, 32, 18}},
        {"comments group", w->footBoardGB[6], {936, 20, 328, 474}},
        {"comments list, inside its group", w->notesLB, {939, 39, 321, 450}},
        {"comments heading blocker", w->notesHeaderCanvas[0], {939, 39, 320, 14}},
        {"status strip", w->PagePanel2, {0, 499, 391, 32}},
        {"power lamp", w->powerCanvas, {16, 506, 16, 16}},
        {"status label", w->productNameST, {39, 504, 212, 20}},
        {"byte-send progress", w->ProgressBar2, {167, 505, 202, 20}},
        {"byte-send label", w->StaticText1[21], {47, 504, 111, 20}},
        {"progress wheel", w->ProgressWheel1, {0, 510, 16, 16}},
        {"Sync", w->butSync, {709, 504, 40, 22}},
        {"view button", w->BtnView, {816, 503, 24, 24}},
        {"device number", w->midiCHPU, {1163, 636, 69, 20}},
        {"buffer size value", w->StaticText2[1], {1036, 724, 66, 20}},
        {"parked drag highlight", w->dragCanvas, {345, 579, 66, 24}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowRect(c.control), c.expected) << c.what;
}

// A fixed-size window requires equal minimum and maximum sizes. At width 1264 the comments group,
// 328 wide at x 936, ends exactly at the right edge (936 + 328 = 1264), so contains holds with no
// spare pixel. Narrowing back must put the group out of sight again.
TEST_F(MainWindowLayout, KeepsItsContentSizeAndShowsTheCommentsPanelOnlyWhenWidened)
{
    EXPECT_EQ(w->windowContent->size(), QSize(932, 535));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the user cannot resize the window";
    EXPECT_FALSE(inContentArea(w->footBoardGB[6]));

    const QRect sync = windowRect(w->butSync);
    w->setContentWidth(1264);
    QApplication::processEvents();
    EXPECT_EQ(w->windowContent->size(), QSize(1264, 535));
    EXPECT_TRUE(w->windowContent->rect().contains(windowRect(w->footBoardGB[6])));
    // The Sync button keeps its place when the width changes, which shows controls keep their
    // top-left positions.
    EXPECT_EQ(windowRect(w->butSync), sync) << "controls are anchored top-left";

    w->setContentWidth(932);
    QApplication::processEvents();
    EXPECT_FALSE(inContentArea(w->footBoardGB[6]));
}

// Each holder must stay out of sight at both widths. For example, the device number popup sits at
// y 636, below the content height of 535.
TEST_F(MainWindowLayout, KeepsTheSettingHoldersBelowTheVisibleAreaAtEitherWidth)
{
    const std::vector<QWidget*> holders{w->midiInPortPU, w->midiOutPortPU, w->midiCHPU,      w->autoUPDCB,
                                        w->StaticText2[0], w->StaticText2[1], w->StaticText2[2], w->StaticText2[3],
                                        w->StaticText2[4], w->connectBTN,     w->dragCanvas};
    for (int width : {932, 1264}) {
        w->setContentWidth(width);
        QApplication::processEvents();
        for (QWidget* h : holders)
            EXPECT_FALSE(inContentArea(h)) << h->objectName().toStdString() << " at width " << width;
    }
    // They exist to be read and written; only the connect button is hidden outright.
    EXPECT_TRUE(w->midiCHPU->isVisibleTo(w.get()));
    EXPECT_TRUE(w->connectBTN->isHidden());
}

// A stacked page or tab shows only its own controls. Controls that code hid explicitly, such as
// the latch arrows and the second Latch label, stay hidden when their page is shown again.
TEST_F(MainWindowLayout, ShowsAPageOrTabsControlsOnlyWhileItIsSelected)
{
    EXPECT_EQ(w->PagePanel1->currentIndex(), 0);
    EXPECT_TRUE(w->pcPU[0]->isVisible());
    EXPECT_FALSE(w->matrixLB->isVisible());
    EXPECT_TRUE(w->referenceLB->isVisible());
    EXPECT_FALSE(w->fcbMIDIChannel[0]->isVisible()) << "the Global tab is not shown at start";

    w->panelOptions->setCurrentIndex(1);
    EXPECT_TRUE(w->fcbMIDIChannel[0]->isVisible());
    EXPECT_FALSE(w->referenceLB->isVisible());

    w->PagePanel1->setCurrentIndex(1);
    EXPECT_TRUE(w->matrixLB->isVisible());
    EXPECT_FALSE(w->pcPU[0]->isVisible());
    EXPECT_FALSE(w->fcbMIDIChannel[0]->isVisible());
    EXPECT_FALSE(w->StaticText1[16]->isVisible()) << "no Latch label before a dump says so";
    EXPECT_TRUE(w->butSync->isVisible()) << "the bottom bar shows on both pages";

    // Back on the floor board, what code hid stays hidden.
    w->PagePanel1->setCurrentIndex(0);
    EXPECT_TRUE(w->relayCB[0]->isVisible());
    EXPECT_FALSE(w->latchArrow[0]->isVisible());
    EXPECT_FALSE(w->latchArrow[1]->isVisible());
}

// The status strip has three pages and starts on the link-state page, with no lamp picture yet.
// The progress maximums, 19 and 2352, equal the block send's piece count and the loopback message
// size.
TEST_F(MainWindowLayout, StatusStripShowsTheLinkStateUntilASendTurnsItsPage)
{
    EXPECT_EQ(w->PagePanel2->count(), 3);
    EXPECT_EQ(w->PagePanel2->currentIndex(), 0);
    EXPECT_TRUE(w->productNameST->isVisible());
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("Polling MIDI devices..."));
    EXPECT_TRUE(w->powerCanvas->backdrop().isNull()) << "no lamp before the link is known";
    EXPECT_FALSE(w->ProgressBar1->isVisible());
    EXPECT_EQ(w->ProgressBar1->maximum(), 19);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_EQ(w->ProgressBar2->maximum(), 2352);
    EXPECT_EQ(w->ProgressBar2->value(), 0);

    // Page 2 shows the byte-send bar and its label, and hides the link-state label and the block
    // bar.
    w->PagePanel2->setCurrentIndex(2);
    EXPECT_TRUE(w->ProgressBar2->isVisible());
    EXPECT_TRUE(w->StaticText1[21]->isVisible());
    EXPECT_FALSE(w->productNameST->isVisible());
    EXPECT_FALSE(w->ProgressBar1->isVisible());
}

// The matrix list is made when its page is first shown, after the rest of the window: it must
// still lie over the heading boxes and under the "Latch" labels, and come in its place when tabbing.
TEST_F(MainWindowLayout, TheMatrixListMadeLaterLiesAndTabsWhereItsPageHasIt)
{
    // matrixLB is built lazily; switching to page 1 is what builds it.
    EXPECT_FALSE(w->matrixLB.built()) << "the hidden page's list is made when first used";
    w->PagePanel1->setCurrentIndex(1);
    ASSERT_TRUE(w->matrixLB.built());
    QTableWidget* list = w->matrixLB;
    EXPECT_TRUE(list->isVisible());
    // children() is in stacking order, later ones drawn above. The list must therefore lie above
    // group box 11 and below the Latch label StaticText1[16].
    const QObjectList stack = w->PagePanel1->widget(1)->children();
    EXPECT_LT(stack.indexOf(w->footBoardGB[11]), stack.indexOf(list));
    EXPECT_LT(stack.indexOf(list), stack.indexOf(w->StaticText1[16]));
    // Made with the page, the list came right after the last heading box in the focus chain; no
    // control that takes Tab may lie between the two now, whichever comes first.
    auto reaches = [list](QWidget* from, QWidget* to) {
        // Goes once around the circular focus chain. It fails at the first Tab-taking widget that
        // is neither the list nor inside it, such as its scroll bars or viewport.
        for (QWidget* x = from->nextInFocusChain(); x != from; x = x->nextInFocusChain()) {
            if (x == to)
                return true;
            if ((x->focusPolicy() & Qt::TabFocus) && x != list && !list->isAncestorOf(x))
                return false;
        }
        return false;
    };
    // Either direction is accepted, because the list's place in the chain relative to the box
    // depends on which was linked first.
    EXPECT_TRUE(reaches(w->footBoardGB[11], list) || reaches(list, w->footBoardGB[11]));
}

// childAt returns the topmost widget at a point. The point (400, 46) lies inside the matrix
// heading blocker, which covers x 5 to 923 and y 39 to 56 over the list's headings.
TEST_F(MainWindowLayout, HeadingClicksReachTheBlockingCanvasesAndDragsPassTheHighlight)
{
    w->PagePanel1->setCurrentIndex(1);
    EXPECT_EQ(widgetAt({400, 46}), w->matrixHeaderBlock);

    w->PagePanel1->setCurrentIndex(0);
    EXPECT_EQ(widgetAt({700, 358}), w->notesHeaderCanvas[1]);

    // Moved over a popup during a drag, the highlight must leave the drop to the popup.
    const QRect popup = windowRect(w->pcPU[2]);
    // The highlight (66 by 24) is placed 2 to the left of and 3 above the popup (62 by 20), so it
    // covers the popup's center. The hit test there must still give the popup or one of its
    // children.
    w->dragCanvas->move(popup.topLeft() - QPoint(2, 3));
    QWidget* hit = widgetAt(popup.center());
    EXPECT_TRUE(hit == w->pcPU[2] || w->pcPU[2]->isAncestorOf(hit));
}

// Fixed popups start filled with the first item selected. Program numbers read 1 to 128,
// controllers 0 to 127, and channels 1 to 16. The lists filled later start empty, with current
// index -1, as any empty QComboBox reports.
TEST_F(MainWindowLayout, PopupsStartWithTheirItemsAndSelection)
{
    struct Case {
        const char* what;
        QComboBox* popup;
        int count;
        const char* first;
        const char* last;
        int selected;
    };
    std::vector<Case> cases{
        {"note number", w->midiNumberPU, 128, "0", "127", 0},
        {"device number", w->midiCHPU, 16, "1", "16", 0},
        {"note names, filled when the window opens", w->notePU, 0, "", "", -1},
        {"reference lists, filled when the window opens", w->refFilePU, 0, "", "", -1},
        {"input ports", w->midiInPortPU, 0, "", "", -1},
        {"output ports", w->midiOutPortPU, 0, "", "", -1},
    };
    for (QComboBox* p : w->pcPU)
        cases.push_back({"program popup", p, 128, "1", "128", 0});
    // Controller numbers are shown from 0 by default once the popups have opened.
    for (QComboBox* p : {w->ccPU[0], w->ccPU[1], w->epPU[0], w->epPU[1]})
        cases.push_back({"controller popup", p, 128, "0", "127", 0});
    for (QComboBox* p : w->fcbMIDIChannel)
        cases.push_back({"channel popup", p, 16, "1", "16", 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT stops before itemText(count - 1) is read with a wrong count. The count > 0 guard
        // keeps empty popups from reading index -1.
        ASSERT_EQ(c.popup->count(), c.count);
        EXPECT_EQ(c.popup->currentIndex(), c.selected);
        if (c.count > 0) {
            EXPECT_EQ(c.popup->itemText(0), QLatin1String(c.first));
            EXPECT_EQ(c.popup->itemText(c.count - 1), QLatin1String(c.last));
        }
    }
}

// A popup's list is made when it first opens, not with the window. Made then, it shows the popup's
// own font and items, and stands on the value chosen meanwhile.
TEST_F(MainWindowLayout, APopupsListIsMadeAtItsFirstOpeningWithThePopupsFontAndChoice)
{
    // Before opening, no item view may exist as a child. masterBypass is set only around the
    // selection change. After showPopup the list must show row 5 as current, with the popup's own
    // 11-pixel font and the same rows.
    for (QComboBox* p : {w->pcPU[1], w->ccPU[0], w->epPU[1], w->midiNumberPU, w->fcbMIDIChannel[3]}) {
        SCOPED_TRACE(p->objectName().toStdString());
        EXPECT_EQ(p->findChild<QAbstractItemView*>(), nullptr) << "made with the window";
        w->masterBypass = true; // as when the editor is filled from a preset
        p->setCurrentIndex(5);
        w->masterBypass = false;
        p->showPopup();
        const QAbstractItemView* list = p->view();
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->font(), p->font());
        EXPECT_EQ(list->font().pixelSize(), 11);
        ASSERT_EQ(list->model()->rowCount(), p->count());
        EXPECT_EQ(list->currentIndex().row(), 5);
        EXPECT_EQ(list->model()->index(5, 0).data().toString(), p->itemText(5));
        p->hidePopup();
    }
}

// Headings are joined with tabs for one comparison. The matrix has 19 columns: bank, five PCs, two
// CC/Value/SW triples, two CC/Min/Max triples, and NOTE.
TEST_F(MainWindowLayout, ListsCarryTheirHeadings)
{
    auto headings = [](const QTableWidget* list) {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->horizontalHeaderItem(c)->text();
        return texts.join(QLatin1Char('\t'));
    };
    EXPECT_EQ(headings(w->matrixLB), QStringLiteral("BK - #\tPC1\tPC2\tPC3\tPC4\tPC5\tCC\tValue\tSW 1\tCC\tValue\tSW 2\t"
                                                    "CC\tMin\tMax\tCC\tMin\tMax\tNOTE"));
    EXPECT_EQ(headings(w->notesLB), QStringLiteral("BK - #\tDetails"));
    EXPECT_EQ(headings(w->referenceLB), QStringLiteral("CC\tRemark\tMin\tMax"));
    // get() takes the raw table from the lazily built matrix holder, so all three lists share one
    // pointer type.
    for (const QTableWidget* list : {w->matrixLB.get(), w->notesLB, w->referenceLB})
        EXPECT_EQ(list->rowCount(), 0);

    // The reference column widths add up to 306, within the 321-pixel list.
    const std::array<int, 4> referenceWidths{35, 191, 40, 40};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(w->referenceLB->columnWidth(c), referenceWidths[c]);
    EXPECT_EQ(w->notesLB->columnWidth(0), 44);
    EXPECT_EQ(w->matrixLB->selectionMode(), QAbstractItemView::ExtendedSelection);
}

// productNameST has no expected text, so only its font size is checked; its text is covered by the
// status strip test. Both Latch labels must be bold pure red.
TEST_F(MainWindowLayout, LabelsBoxesAndButtonsReadAsTheLayoutSays)
{
    struct Label {
        QLabel* label;
        const char* text;
        int pixelSize;
    };
    const std::vector<Label> labels{
        {w->StaticText1[0], "CC", 11},    {w->StaticText1[1], "Value", 11},  {w->StaticText1[2], "CC", 11},
        {w->StaticText1[3], "Min", 11},   {w->StaticText1[4], "Max", 11},    {w->StaticText1[5], "PC1:", 11},
        {w->StaticText1[6], "PC2:", 11},  {w->StaticText1[7], "PC3:", 11},   {w->StaticText1[8], "PC4:", 11},
        {w->StaticText1[9], "PC5:", 11},  {w->StaticText1[10], "CC1:", 11},  {w->StaticText1[11], "Enable", 11},
        {w->StaticText1[12], "CC2:", 11}, {w->StaticText1[13], "EPA:", 11},  {w->StaticText1[14], "EPB:", 11},
        {w->StaticText1[15], "Note:", 11}, {w->StaticText1[16], "Latch", 11}, {w->StaticText1[17], "Latch", 11},
        {w->StaticText1[18], "View", 9},  {w->StaticText1[19], "Comments", 9},
        {w->StaticText1[20], "SYSEX Block Send:", 12}, {w->StaticText1[21], "SYSEX Single Byte:", 12},
        {w->StaticText2[0], "Buffer Size:", 11}, {w->StaticText2[1], "0", 11}, {w->StaticText2[2], "In Port:", 11},
        {w->StaticText2[3], "Out Port:", 11}, {w->StaticText2[4], "Channel:", 10}, {w->productNameST, nullptr, 10},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.label->objectName().toStdString());
        if (l.text) {
            EXPECT_EQ(l.label->text(), QLatin1String(l.text));
        }
        EXPECT_EQ(l.label->font().pixelSize(), l.pixelSize);
    }
    for (QLabel* latch : {w->StaticText1[16], w->StaticText1[17]}) {
        EXPECT_TRUE(latch->font().bold());
        EXPECT_EQ(latch->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
    }

    // Group box titles are listed by array index, skipping 4, which has no box.
    const std::vector<std::pair<int, const char*>> groups{
        {0, "Program Change"}, {1, "Control Change"},    {2, "Expression Pedals"},  {3, "Note"},
        {5, "Reference"},      {6, "Comments"},          {7, "Program Change"},     {8, "Ctrl Change 1"},
        {9, "Ctrl Change 2"},  {10, "Expression Pedal A"}, {11, "Expression Pedal B"}, {12, "Switch"}};
    for (const auto& [index, caption] : groups)
        EXPECT_EQ(w->footBoardGB[index]->title(), QLatin1String(caption)) << "group " << index;

    std::vector<std::pair<QCheckBox*, const char*>> boxes{{w->relayCB[0], "SW 1"}, {w->relayCB[1], "SW 2"},
                                                          {w->epCC[0], "A."},      {w->epCC[1], "B."},
                                                          {w->ccCB[0], "1."},      {w->ccCB[1], "2."},
                                                          {w->noteCCCB, ""},       {w->autoUPDCB, "Auto Version Check"}};
    const std::array<const char*, 5> programCaptions{"1.", "2.", "3.", "4.", "5."};
    for (int n = 0; n < 5; ++n)
        boxes.emplace_back(w->pcCB[n], programCaptions[n]);
    // Every check box starts unchecked. noteCCCB has no caption.
    for (const auto& [box, caption] : boxes) {
        EXPECT_EQ(box->text(), QLatin1String(caption));
        EXPECT_FALSE(box->isChecked()) << caption;
    }
    for (QLineEdit* field : {w->ccValueEF[0], w->ccValueEF[1], w->epValueEF[0], w->epValueEF[3]})
        EXPECT_TRUE(field->text().isEmpty());

    EXPECT_EQ(w->panelOptions->tabText(0), QStringLiteral("Reference"));
    EXPECT_EQ(w->panelOptions->tabText(1), QStringLiteral("Global"));
    EXPECT_EQ(w->panelOptions->currentIndex(), 0);

    // Of the three base buttons only the first starts checked. The Sim button is checkable but
    // off.
    EXPECT_FALSE(w->noteBTN->isEnabled());
    EXPECT_TRUE(w->baseBTN[0]->isChecked());
    EXPECT_FALSE(w->baseBTN[1]->isChecked());
    EXPECT_FALSE(w->baseBTN[2]->isChecked());
    EXPECT_TRUE(w->BUTSymMode->isCheckable());
    EXPECT_FALSE(w->BUTSymMode->isChecked());
    EXPECT_EQ(w->BUTSymMode->text(), QStringLiteral("Sim"));
    EXPECT_TRUE(w->ProgressWheel1->isHidden());
    EXPECT_FALSE(w->ProgressWheel1->isEnabled());
    for (QSlider* pedal : w->expressSlider) {
        EXPECT_EQ(pedal->minimum(), 0);
        EXPECT_EQ(pedal->maximum(), 127);
        EXPECT_EQ(pedal->value(), 0);
    }
}

// Intervals are in milliseconds. Every timer repeats and none is running before any link or
// editing starts.
TEST_F(MainWindowLayout, TimersRepeatWithTheirPeriodsAndAllRest)
{
    const std::vector<std::pair<QTimer*, int>> timers{
        {w->link->connectTimer, 2000},      {w->link->requestTimer, 100}, {w->matrixTimer, 5},   {w->timerNOTEkeys, 2000},
        {w->matrixReorderTimer, 20}, {w->chkUPDTimer, 10000}, {w->reselectTimer, 10}, {w->UNOtimer, 1000},
        {w->dropCCTimer, 10}};
    for (const auto& [timer, period] : timers) {
        SCOPED_TRACE(timer->objectName().toStdString());
        EXPECT_EQ(timer->interval(), period);
        EXPECT_FALSE(timer->isSingleShot());
        EXPECT_FALSE(timer->isActive());
    }
}

// Banks wrap between 0 and 9: up from 9 gives 0, and down from 0 gives 9. Before each click the
// current preset is set inside that bank (bank 5 gives preset 53). Any bank change must clear it
// to kNoPreset.
TEST_F(MainWindowLayout, BankButtonsWrapAndLeaveNoPresetCurrent)
{
    struct Case {
        int bank;
        bool up;
        int expected;
    };
    for (const Case& c : {Case{0, true, 1}, Case{9, true, 0}, Case{0, false, 9}, Case{5, false, 4}}) {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << (c.up ? " up" : " down"));
        w->bankNumber = c.bank;
        w->presetNumber = c.bank * 10 + 3;
        (c.up ? w->footButtonUP : w->footButtonDown)->click();
        EXPECT_EQ(w->bankNumber, c.expected);
        EXPECT_EQ(w->presetNumber, PresetRecord::kNoPreset);

        // An edit meanwhile reaches no preset, of this bank or any other.
        const auto before = GLOBAL_VARS::gFCB;
        // With no preset current, a program-change value edit and a box toggle must leave gFCB
        // byte-for-byte equal to the copy and leave gMadeChanges false.
        GLOBAL_VARS::gMadeChanges = false;
        w->togPCValue(0, 42);
        w->toggleProgramChange(0, false);
        EXPECT_EQ(GLOBAL_VARS::gFCB, before);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    }
}

} // namespace

// For matrix group boxes 7 to 11, the strip of each box above the list top is grabbed. It must
// show both sides down to the list, a top edge within the first three rows, and a dark caption
// below that edge.
TEST_F(MainWindowLayout, MatrixGroupFramesCloseAroundTheirCaptionsAboveTheList)
{
    // The list covers each box below its top; what shows must be a whole frame with the caption
    // inside, as the floor-board page's groups read, not the top of a frame peeking out under it.
    w->BtnView_Action();
    QApplication::processEvents();
    QWidget* page = w->PagePanel1->widget(1);
    const int listTop = w->matrixLB->geometry().top();
    for (int index = 7; index <= 11; ++index) {
        SCOPED_TRACE(testing::Message() << "footBoardGB " << index);
        QGroupBox* box = w->footBoardGB[static_cast<std::size_t>(index)];
        ASSERT_NE(box, nullptr);
        // shown spans the box's width from its top down to the list's top edge, in page
        // coordinates.
        const QRect shown(box->x(), box->y(), box->width(), listTop - box->y());
        // At least 17 rows are needed to hold the top edge and a caption.
        ASSERT_GT(shown.height(), 16);
        const QImage picture = page->grab(shown).toImage();
        // The pixel scans below assume one picture row per widget row. A grab scaled by the device
        // pixel ratio would break that, so it is ruled out first.
        ASSERT_EQ(picture.height(), shown.height());
        // The pixel at (2, 2) of the page is taken as bare background; drawn means any pixel
        // differing from it.
        const QRgb ground = page->grab(QRect(2, 2, 1, 1)).toImage().pixel(0, 0); // bare page
        auto drawn = [&](int x, int y) { return picture.pixel(x, y) != ground; };
        auto anyIn = [&](int x0, int x1, int y) {
            for (int x = x0; x <= x1; ++x)
                if (drawn(x, y))
                    return true;
            return false;
        };
        // Both sides run from the top edge down to the list.
        for (int y = 3; y < picture.height(); ++y) {
            EXPECT_TRUE(anyIn(0, 1, y)) << "left side, row " << y;
            EXPECT_TRUE(anyIn(picture.width() - 2, picture.width() - 1, y)) << "right side, row " << y;
        }
        int topRow = -1;
        // Finds the first drawn row among rows 0 to 2 in the middle column.
        for (int y = 0; y < 3 && topRow < 0; ++y)
            if (drawn(picture.width() / 2, y))
                topRow = y;
        EXPECT_GE(topRow, 0) << "the top edge lies over the caption";
        // The caption stands inside, below the top edge: rows with text-dark pixels away from the sides.
        int captionRows = 0;
        for (int y = topRow + 1; y < picture.height(); ++y) {
            bool dark = false;
            // A row counts as caption when a pixel at least 4 in from either side is more than 80
            // gray levels darker than the background. At least six such rows are required.
            for (int x = 4; x < picture.width() - 4 && !dark; ++x)
                dark = qGray(picture.pixel(x, y)) < qGray(ground) - 80;
            captionRows += dark ? 1 : 0;
        }
        EXPECT_GT(captionRows, 5);
    }
}
