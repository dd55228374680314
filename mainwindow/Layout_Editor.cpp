// Floor-board page, lower half: the preset editor's groups, enable boxes, value fields,
// switches, note controls and the option tabs with the reference list and the ten
// channel popups; and the drag highlight that frames a popup under a dragged row.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Headings over the editor's columns: one line, centred. They lie over a group box, whose
// own shade must show through them.
QLabel* makeColumnLabel(QWidget* parent, int index, layout::Rect r, const QString& text)
{
    return layout::makeLabel(parent, layout::memberName("StaticText1", index), r, text, Qt::AlignHCenter);
}

} // namespace

void mainWND::buildNoteAndReferenceGroups()
{
    QWidget* page = PagePanel1->widget(0);

    footBoardGB[12] = layout::makeGroupBox(page, 12, QStringLiteral("Switch"), {292, 324, 72, 99});
    bindGroupBox(12);
    footBoardGB[3] = layout::makeGroupBox(page, 3, QStringLiteral("Note"), {130, 431, 231, 57});
    bindGroupBox(3);

    // Note numbers as plain decimals; never rebuilt.
    midiNumberPU = layout::makePopup(footBoardGB[3], QStringLiteral("midiNumberPU"), {290, 455, 62, 20},
                                     layout::numberItems(0, 127));
    connect(midiNumberPU, &QComboBox::currentIndexChanged, this, &mainWND::midiNumberPU_Change);
    layout::hookDrops(midiNumberPU, {[this](QDragEnterEvent* e) { return midiNumberPU_DragEnter(e); },
                                     [this] { midiNumberPU_DragExit(); },
                                     [this](QDropEvent* e) { midiNumberPU_DropObject(e); }});

    footBoardGB[5] = layout::makeGroupBox(page, 5, QStringLiteral("Reference"), {371, 431, 206, 57});
    bindGroupBox(5);
}

void mainWND::buildEnableBoxesAndSwitches()
{
    QWidget* page = PagePanel1->widget(0);

    for (int n : {4, 3, 2, 1, 0}) {
        pcCB[n] = layout::makeCheckBox(page, layout::memberName("pcCB", n), {16, 347 + 27 * n, 32, 20},
                                       QStringLiteral("%1.").arg(n + 1));
        connect(pcCB[n], &QCheckBox::toggled, this, [this, n] { pcCB_Action(n); });
    }

    // Filled from the reference folders when the window opens.
    refFilePU = layout::makePopup(page, QStringLiteral("refFilePU"), {381, 457, 189, 18}, {});
    connect(refFilePU, &QComboBox::currentIndexChanged, this, &mainWND::refFilePU_Change);

    for (int n : {1, 0}) {
        QLineEdit* f = layout::makeValueField(page, layout::memberName("ccValueEF", n), {241, 364 + 27 * n, 34, 22});
        ccValueEF[n] = f;
        connect(f, &QLineEdit::textChanged, this, [this, n] { ccValueEF_TextChange(n); });
        layout::hookField(f, {[this, n] { ccValueEF_GotFocus(n); }, [this, n] { ccValueEF_LostFocus(n); },
                              [this, n](QKeyEvent* e) { return ccValueEF_KeyDown(n, e); }});
    }
    StaticText1[1] = makeColumnLabel(page, 1, {238, 343, 41, 20}, QStringLiteral("Value"));
    StaticText1[0] = makeColumnLabel(page, 0, {186, 343, 28, 20}, QStringLiteral("CC"));

    for (int n : {1, 0}) {
        ccCB[n] = layout::makeCheckBox(page, layout::memberName("ccCB", n), {137, 364 + 27 * n, 32, 20},
                                       QStringLiteral("%1.").arg(n + 1));
        connect(ccCB[n], &QCheckBox::toggled, this, [this, n] { ccCB_Action(n); });
    }

    // Each latch arrow stands just right of its switch box and shows only while that switch latches.
    for (int n : {1, 0}) {
        latchArrow[n] = new ArrowGlyph(page);
        latchArrow[n]->setObjectName(layout::memberName("latchArrow", n));
        layout::place(latchArrow[n], 349, 370 + 27 * n, 10, 10);
        latchArrow[n]->hide();
        relayCB[n] = layout::makeCheckBox(page, layout::memberName("relayCB", n), {298, 365 + 27 * n, 50, 20},
                                          QStringLiteral("SW %1").arg(n + 1));
        connect(relayCB[n], &QCheckBox::toggled, this, [this, n] { relayCB_Action(n); });
    }
    StaticText1[11] = makeColumnLabel(page, 11, {306, 344, 41, 20}, QStringLiteral("Enable"));
}

void mainWND::buildPedalAndNoteControls()
{
    QWidget* page = PagePanel1->widget(0);

    auto makePedalField = [this, page](int i, int left, int top) {
        QLineEdit* f = layout::makeValueField(page, layout::memberName("epValueEF", i), {left, top, 40, 22});
        epValueEF[i] = f;
        connect(f, &QLineEdit::textChanged, this, [this, i] { epValueEF_TextChange(i); });
        layout::hookField(f, {[this, i] { epValueEF_GotFocus(i); }, [this, i] { epValueEF_LostFocus(i); },
                              [this, i](QKeyEvent* e) { return epValueEF_KeyDown(i, e); }});
    };
    auto makePedalBox = [this, page](int i, int top, const QString& caption) {
        epCC[i] = layout::makeCheckBox(page, layout::memberName("epCC", i), {381, top, 32, 20}, caption);
        connect(epCC[i], &QCheckBox::toggled, this, [this, i] { epCC_Action(i); });
    };

    // Pedal A on the row at 365, pedal B at 392: box, controller popup, minimum, maximum.
    makePedalField(3, 530, 392);
    makePedalField(2, 485, 392);
    makePedalBox(1, 392, QStringLiteral("B."));
    makePedalField(1, 530, 365);
    makePedalField(0, 485, 365);
    StaticText1[4] = layout::makeLabel(page, layout::memberName("StaticText1", 4), {535, 344, 28, 20},
                                       QStringLiteral("Max"), Qt::AlignHCenter);
    StaticText1[3] = layout::makeLabel(page, layout::memberName("StaticText1", 3), {490, 344, 28, 20},
                                       QStringLiteral("Min"), Qt::AlignHCenter);
    StaticText1[2] = layout::makeLabel(page, layout::memberName("StaticText1", 2), {424, 344, 28, 20},
                                       QStringLiteral("CC"), Qt::AlignHCenter);
    makePedalBox(0, 365, QStringLiteral("A."));

    noteCCCB = layout::makeCheckBox(page, QStringLiteral("noteCCCB"), {137, 455, 24, 20}, QString());
    connect(noteCCCB, &QCheckBox::toggled, this, &mainWND::noteCCCB_Action);

    // The note names come when the window opens, from the note naming in force.
    notePU = layout::makePopup(page, QStringLiteral("notePU"), {170, 455, 109, 20}, {});
    connect(notePU, &QComboBox::currentIndexChanged, this, &mainWND::notePU_Change);
}

void mainWND::buildFirstProgramPopup()
{
    // Made after its siblings 1-4, on the page rather than in the group, but it is PC1.
    // Filled by its number base as it opens, like the other value popups.
    pcPU[0] = layout::makePopup(PagePanel1->widget(0), layout::memberName("pcPU", 0), {53, 348, 62, 20}, {});
    bindValuePopup(pcPU[0], 0, &mainWND::pcPU_Change, &mainWND::pcPU_DragEnter, &mainWND::pcPU_DragExit,
                   &mainWND::pcPU_DropObject);
}

QList<QWidget*> mainWND::editorTabChain() const
{
    // The value fields first; then the popups group by group; then the enable boxes, the
    // reference-file popup and the switches; then the controls added last and the option tabs.
    QList<QWidget*> chain{ccValueEF[0], ccValueEF[1], epValueEF[0], epValueEF[1], epValueEF[2], epValueEF[3]};
    for (QComboBox* p : pcPU)
        chain << p;
    chain << ccPU[0] << ccPU[1] << epPU[0] << epPU[1] << midiNumberPU;
    for (int n : {4, 3, 2, 1, 0})
        chain << pcCB[n];
    chain << refFilePU << ccCB[1] << ccCB[0] << relayCB[1] << relayCB[0] << epCC[1] << epCC[0] << noteCCCB << notePU
          << panelOptions;
    return chain;
}

void mainWND::setEditorTabOrder()
{
    const QList<QWidget*> chain = editorTabChain();
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

void mainWND::buildOptionTabs()
{
    panelOptions = new TabPanel(PagePanel1->widget(0));
    panelOptions->setObjectName(QStringLiteral("panelOptions"));
    panelOptions->setFont(layout::textFont(11));
    layout::place(panelOptions, 587, 320, 338, 168);
    auto* referenceTab = new QWidget;
    referenceTab->setObjectName(QStringLiteral("panelOptions.Reference"));
    auto* globalTab = new QWidget;
    globalTab->setObjectName(QStringLiteral("panelOptions.Global"));
    panelOptions->addTab(referenceTab, QStringLiteral("Reference"));
    panelOptions->addTab(globalTab, QStringLiteral("Global"));
    panelOptions->setCurrentIndex(0);
    const QPoint pages = layout::windowOrigin(panelOptions) + panelOptions->pageOrigin();
    layout::setWindowOrigin(referenceTab, pages);
    layout::setWindowOrigin(globalTab, pages);

    // "Global": a label and a channel popup for each entry of the channel block.
    struct Channel {
        int label;
        const char* caption;
        int labelLeft, labelTop, labelWidth;
        int popupLeft, popupTop;
    };
    static constexpr std::array<Channel, 10> kChannels{{
        {5, "PC1:", 619, 355, 28, 648, 355},
        {6, "PC2:", 619, 384, 28, 648, 382},
        {7, "PC3:", 619, 409, 28, 648, 409},
        {8, "PC4:", 619, 436, 28, 648, 436},
        {9, "PC5:", 619, 462, 28, 648, 463},
        {10, "CC1:", 799, 355, 28, 829, 356},
        {12, "CC2:", 799, 381, 28, 829, 382},
        {13, "EPA:", 799, 408, 28, 829, 409},
        {14, "EPB:", 799, 435, 28, 829, 435},
        {15, "Note:", 791, 462, 36, 829, 462},
    }};
    auto makeChannelLabel = [this, globalTab](int entry) {
        const Channel& c = kChannels[entry];
        StaticText1[c.label] = layout::makeLabel(globalTab, layout::memberName("StaticText1", c.label),
                                                 {c.labelLeft, c.labelTop, c.labelWidth, 20},
                                                 QString::fromLatin1(c.caption), Qt::AlignHCenter);
    };
    auto makeChannelPopup = [this, globalTab](int entry) {
        const Channel& c = kChannels[entry];
        QComboBox* p = layout::makePopup(globalTab, layout::memberName("fcbMIDIChannel", entry),
                                         {c.popupLeft, c.popupTop, 64, 20}, layout::numberItems(1, 16));
        fcbMIDIChannel[entry] = p;
        connect(p, &QComboBox::currentIndexChanged, this, [this, entry] { fcbMIDIChannel_Change(entry); });
    };
    makeChannelLabel(2);
    makeChannelLabel(3);
    makeChannelLabel(4);
    makeChannelPopup(4);
    makeChannelLabel(1);
    for (int entry : {3, 2, 1, 0})
        makeChannelPopup(entry);
    for (int entry : {0, 5, 6, 7, 8, 9})
        makeChannelLabel(entry);
    for (int entry : {5, 6, 7, 8, 9})
        makeChannelPopup(entry);

    // "Reference": the chosen reference list, whose rows can be dragged onto the popups.
    referenceLB = layout::makeList(referenceTab, QStringLiteral("referenceLB"), {596, 353, 321, 131},
                                   {QStringLiteral("CC"), QStringLiteral("Remark"), QStringLiteral("Min"),
                                    QStringLiteral("Max")});
    const std::array<int, 4> widths{35, 191, 40, 40};
    referenceLB->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < 4; ++c)
        referenceLB->setColumnWidth(c, widths[c]);
    referenceLB->setSelectionMode(QAbstractItemView::SingleSelection);
    referenceLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    referenceLB->setGridStyle(Qt::DotLine);
    referenceLB->setDragEnabled(true);
    referenceLB->setDragDropMode(QAbstractItemView::DragOnly);

    // Over the list's heading row, so a click on a heading reaches neither sorting nor selection.
    notesHeaderCanvas[1] = new Canvas(referenceTab);
    notesHeaderCanvas[1]->setObjectName(layout::memberName("notesHeaderCanvas", 1));
    layout::place(notesHeaderCanvas[1], 593, 352, 327, 18);
    layout::hookEvents(notesHeaderCanvas[1], [this](QEvent* e) {
        return e->type() == QEvent::MouseButtonPress && notesHeaderCanvas_MouseDown(1, static_cast<QMouseEvent*>(e));
    });
}

void mainWND::buildDragHighlight()
{
    dragCanvas = new Canvas(windowContent);
    dragCanvas->setObjectName(QStringLiteral("dragCanvas"));
    // Parked below the bottom edge; a drag over an editor popup moves it there. It must not
    // take the drop meant for the popup beneath it.
    layout::place(dragCanvas, 345, 579, 66, 24);
    dragCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
}
