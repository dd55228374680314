// Floor-board page, upper half: the board picture with the foot buttons, the bank buttons
// and the two pedals; below it the first three editor groups with their value popups.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace {

// Where a foot button goes: passed to layout::place as its left and top, with the shared
// foot-button width and height.
struct Spot {
    int left;
    int top;
};

// Foot button i stands for button i + 1: 1-5 the bottom row, 6-10 the top row.
constexpr std::array<Spot, 10> kFootButtons{{{22, 198}, {119, 198}, {216, 198}, {313, 198}, {411, 198},
                                             {67, 71}, {165, 71}, {264, 71}, {362, 71}, {460, 71}}};
// Every foot button, UP and Down included, has this size, and its icon is set to the same size.
constexpr int kFootWidth = 56;
constexpr int kFootHeight = 111;

// Flat and with no focus, so clicking a foot button leaves the keyboard focus where it was.
QPushButton* makeFootButton(QWidget* parent, const QString& name, Spot spot)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    layout::place(b, spot.left, spot.top, kFootWidth, kFootHeight);
    // The lamp picture is the whole button.
    b->setIconSize(QSize(kFootWidth, kFootHeight));
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Needs page 0 of PagePanel1, so buildFrame must run first, as createControls does.
void mainWND::buildFloorBoard()
{
    QWidget* page = PagePanel1->widget(0);

    FCBcanvas = new Canvas(page);
    FCBcanvas->setObjectName(QStringLiteral("FCBcanvas"));
    layout::place(FCBcanvas, 0, 16, 931, 299);
    // The canvas's painting signal is how FCBcanvas_Paint draws the board behind the buttons.
    connect(FCBcanvas, &Canvas::painting, this, &mainWND::FCBcanvas_Paint);

    // i is captured by value, so each handler gets its own index. For example, footButton[5] at
    // {67, 71} is button 6, the leftmost of the top row.
    for (int i = 0; i < 10; ++i) {
        footButton[i] = makeFootButton(FCBcanvas, layout::memberName("footButton", i), kFootButtons[i]);
        // A foot button acts on the press itself and on the release.
        connect(footButton[i], &QPushButton::pressed, this, [this, i] { footButton_MouseDown(i); });
        connect(footButton[i], &QPushButton::released, this, [this, i] { footButton_MouseUp(i); });
    }
    // UP and Down stand in the same column, x 559, level with the top row (71) and the bottom row
    // (198). Unlike the numbered buttons they use clicked, which fires once, on release over the
    // button.
    footButtonUP = makeFootButton(FCBcanvas, QStringLiteral("footButtonUP"), {559, 71});
    connect(footButtonUP, &QPushButton::clicked, this, &mainWND::footButtonUP_Action);
    footButtonDown = makeFootButton(FCBcanvas, QStringLiteral("footButtonDown"), {559, 198});
    connect(footButtonDown, &QPushButton::clicked, this, &mainWND::footButtonDown_Action);

    // A pedal reports the user's moves only; code moves it quietly.
    constexpr std::array<int, 2> pedalLeft{658, 801};
    // Pedal 0 goes at x 658 and pedal 1 at x 801. Both are 263 pixels tall and read 0 to 127.
    for (int i = 0; i < 2; ++i) {
        auto* s = new invertSlider(FCBcanvas);
        s->setObjectName(layout::memberName("expressSlider", i));
        layout::place(s, pedalLeft[i], 47, 26, 263);
        s->setRangeQuietly(0, 127);
        s->setValQuietly(0);
        // With single and page steps of 1, a key press moves the pedal by one step.
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        s->midiCtrlID = i;
        connect(s, &QSlider::sliderPressed, this, &mainWND::pedalMovementStarts);
        // The slider itself is passed along with the signal's pedal and reading, so the handler
        // has the widget that moved.
        connect(s, &invertSlider::pedalMoved, this, [this, s](int pedal, int reading) { expressSlider_Moved(s, pedal, reading); });
        expressSlider[i] = s;
    }
}

// Shared by the floor-board groups 0 to 2 and the matrix heading boxes 7 to 11. The filter returns
// true only for a mouse press that footBoardGB_MouseDown accepts; every other event passes on.
void mainWND::bindGroupBox(int index)
{
    layout::hookEvents(footBoardGB[index], [this, index](QEvent* e) {
        return e->type() == QEvent::MouseButtonPress && footBoardGB_MouseDown(index, static_cast<QMouseEvent*>(e));
    });
}

// Binds the popup's index into each handler, so the four member-function pointers serve every
// popup of one family.
void mainWND::bindValuePopup(QComboBox* popup, int index, IndexHandler change, DragEnterHandler enter,
                             IndexHandler exit, DropHandler drop)
{
    // The signal's new index is dropped; only the popup's own index reaches the change handler.
    connect(popup, &QComboBox::currentIndexChanged, this, [this, index, change] { (this->*change)(index); });
    layout::hookDrops(popup, {[this, index, enter](QDragEnterEvent* e) { return (this->*enter)(index, e); },
                              [this, index, exit] { (this->*exit)(index); },
                              [this, index, drop](QDropEvent* e) { (this->*drop)(index, e); }});
}

void mainWND::buildValuePopups()
{
    QWidget* page = PagePanel1->widget(0);
    // The value popups are empty until each opens and fills itself by its number base (openControls).

    footBoardGB[0] = layout::makeGroupBox(page, 0, QStringLiteral("Program Change"), {9, 323, 114, 164});
    bindGroupBox(0);
    for (int i = 1; i <= 4; ++i) {
        // Popups 1 to 4 go down in 27-pixel steps: pcPU[1] at y 375 and pcPU[4] at y 456. pcPU[0]
        // is made later by buildFirstProgramPopup.
        pcPU[i] = layout::makePopup(footBoardGB[0], layout::memberName("pcPU", i), {53, 348 + 27 * i, 62, 20}, {});
        bindValuePopup(pcPU[i], i, &mainWND::pcPU_Change, &mainWND::pcPU_DragEnter, &mainWND::pcPU_DragExit,
                       &mainWND::pcPU_DropObject);
    }

    footBoardGB[1] = layout::makeGroupBox(page, 1, QStringLiteral("Control Change"), {130, 324, 155, 99});
    bindGroupBox(1);
    for (int i = 0; i < 2; ++i) {
        // ccPU[0] goes at y 365 and ccPU[1] at y 392.
        ccPU[i] = layout::makePopup(footBoardGB[1], layout::memberName("ccPU", i), {172, 365 + 27 * i, 62, 20}, {});
        bindValuePopup(ccPU[i], i, &mainWND::ccPU_Change, &mainWND::ccPU_DragEnter, &mainWND::ccPU_DragExit,
                       &mainWND::ccPU_DropObject);
    }

    footBoardGB[2] = layout::makeGroupBox(page, 2, QStringLiteral("Expression Pedals"), {371, 324, 209, 99});
    bindGroupBox(2);
    for (int i = 0; i < 2; ++i) {
        // epPU[0] goes at y 366 and epPU[1] at y 393, one row below the Control Change popups.
        epPU[i] = layout::makePopup(footBoardGB[2], layout::memberName("epPU", i), {417, 366 + 27 * i, 62, 20}, {});
        bindValuePopup(epPU[i], i, &mainWND::epPU_Change, &mainWND::epPU_DragEnter, &mainWND::epPU_DragExit,
                       &mainWND::epPU_DropObject);
    }
}
