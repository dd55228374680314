// The window's frame: its fixed size, the order in which its controls are made, the page
// panel of the two views, the progress wheel and the timers.

#include "app/Pictures.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QLayout>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kContentWidth = 932;
constexpr int kContentHeight = 535;
constexpr int kMaxContentWidth = 1300;
} // namespace

void mainWND::readFirstPicturesAhead()
{
    // The board and its lamps are the pictures that take long to decode: another thread reads
    // them while the controls are made.
    using Pictures::row;
    Pictures::readAhead({row("FCBLANK"), row("but1LEDOFF"), row("but2LEDOFF"), row("but3LEDOFF"), row("but4LEDOFF"),
                         row("but5LEDOFF"), row("but6LEDOFF"), row("but7LEDOFF"), row("but8LEDOFF"), row("but9LEDOFF"),
                         row("but10LEDOFF"), row("butUP"), row("butDOWN")});
}

void mainWND::createControls()
{
    readFirstPicturesAhead();
    windowContent = new QWidget(this);
    windowContent->setObjectName(QStringLiteral("windowContent"));
    layout::setWindowOrigin(windowContent, QPoint(0, 0));
    setCentralWidget(windowContent);

    // First the frame, the floor-board picture and the first value popups.
    buildFrame();
    buildFloorBoard();
    buildValuePopups();

    // Then the remaining editor groups, the matrix page, the enable boxes and switches.
    buildNoteAndReferenceGroups();
    buildMatrixPage();
    buildEnableBoxesAndSwitches();

    // Then the rest, in one sequence: the order decides which of two overlapping controls is in front.
    buildPedalAndNoteControls();
    buildNoteButton();
    buildFirstProgramPopup();
    buildOptionTabs();
    buildBaseButtons();
    buildBottomBarButtons();
    buildSyncAndViewButtons();
    matrixTimer = makeTimer("matrixTimer", 5, &mainWND::matrixTimer_Action);
    timerNOTEkeys = makeTimer("timerNOTEkeys", 2000, &mainWND::timerNOTEkeys_Action);
    buildCommentsPanel();
    buildCommentsButton();
    buildHiddenSettingControls();
    matrixReorderTimer = makeTimer("matrixReorderTimer", 20, &mainWND::matrixReorderTimer_Action);
    chkUPDTimer = makeTimer("chkUPDTimer", 10000, &mainWND::chkUPDTimer_Action);
    reselectTimer = makeTimer("reselectTimer", 10, &mainWND::reselectTimer_Action);
    UNOtimer = makeTimer("UNOtimer", 1000, &mainWND::UNOtimer_Action);
    buildStatusStrip();
    buildDragHighlight(); // last control: in front of all others
    dropCCTimer = makeTimer("dropCCTimer", 10, &mainWND::dropCCTimer_Action);
}

void mainWND::layoutWindow()
{
    // A fixed document window: title bar, close and minimise buttons, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Vorn"));
    // The window follows its content's fixed size, menu bar included, so only code changes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setContentWidth(kContentWidth);
}

void mainWND::setContentWidth(int width)
{
    windowContent->setFixedSize(std::clamp(width, 64, kMaxContentWidth), kContentHeight);
    // Beyond the right edge the comments list is out of sight: it must neither take nor keep
    // the keyboard focus there.
    if (notesLB) {
        const bool seen = notesLB->mapTo(windowContent, QPoint(notesLB->width(), 0)).x() <= windowContent->width();
        QWidget* focus = focusWidget();
        if (!seen && focus && (focus == notesLB || notesLB->isAncestorOf(focus)))
            focus->clearFocus();
        notesLB->setFocusPolicy(seen ? Qt::StrongFocus : Qt::NoFocus);
    }
}

QTimer* mainWND::makeTimer(const char* name, int periodMs, void (mainWND::*handler)())
{
    // Repeating and stopped: each handler switches its own timer off to serve as a delay.
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(false);
    timer->setInterval(periodMs);
    connect(timer, &QTimer::timeout, this, handler);
    return timer;
}

void mainWND::buildFrame()
{
    // On the window itself, so it shows on either page.
    ProgressWheel1 = new ProgressWheel(windowContent);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    layout::place(ProgressWheel1, 0, 510, 16, 16);
    ProgressWheel1->setEnabled(false);
    ProgressWheel1->hide();

    PagePanel1 = new QStackedWidget(windowContent);
    PagePanel1->setObjectName(QStringLiteral("PagePanel1"));
    layout::place(PagePanel1, 0, 13, 932, 484);
    for (int page = 0; page < 2; ++page) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("PagePanel1.page%1").arg(page));
        PagePanel1->addWidget(w);
        w->setGeometry(PagePanel1->rect());
    }
    PagePanel1->setCurrentIndex(0);
}

void mainWND::openControls()
{
    // What each control does as it opens, in the order the controls were made.
    for (int i : {1, 2, 3, 4})
        pcPU_Open(i);
    for (int i : {0, 1})
        ccPU_Open(i);
    for (int i : {0, 1})
        epPU_Open(i);
    midiNumberPU_Open();
    refFilePU_Open();
    notePU_Open();
    pcPU_Open(0);
    for (int i : {4, 3, 2, 1, 0, 5, 6, 7, 8, 9})
        fcbMIDIChannel_Open(i);
    referenceLB_Open();
}
