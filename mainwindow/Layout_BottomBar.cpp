// The bottom bar, on the window itself and so on both pages: the buttons that talk to the
// FCB1010, the Sim toggle, and the view and comments buttons with their labels.

#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// A 24 x 24 button that shows only its picture, centred.
QToolButton* makeIconButton(QWidget* parent, const QString& name, int left, int top)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    layout::place(b, left, top, 24, 24);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(20, 20));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

void mainWND::buildBottomBarButtons()
{
    butSendSysex = layout::makeBevelButton(windowContent, QStringLiteral("butSendSysex"), {473, 503, 60, 22},
                                           QStringLiteral("Send"));
    connect(butSendSysex, &QPushButton::clicked, this, &mainWND::butSendSysex_Action);
    butReceive = layout::makeBevelButton(windowContent, QStringLiteral("butReceive"), {401, 503, 60, 22},
                                         QStringLiteral("Receive"));
    connect(butReceive, &QPushButton::clicked, this, &mainWND::butReceive_Action);
    // A click latches it down, the next releases it; simulation is on while it is down.
    BUTSymMode = layout::makeBevelButton(windowContent, QStringLiteral("BUTSymMode"), {646, 504, 51, 22},
                                         QStringLiteral("Sim"));
    BUTSymMode->setCheckable(true);
    connect(BUTSymMode, &QPushButton::clicked, this, &mainWND::BUTSymMode_Action);
}

void mainWND::buildSyncAndViewButtons()
{
    butSync = layout::makeBevelButton(windowContent, QStringLiteral("butSync"), {709, 504, 40, 22},
                                      QStringLiteral("Sync"));
    connect(butSync, &QPushButton::clicked, this, &mainWND::butSync_Action);
    BtnView = makeIconButton(windowContent, QStringLiteral("BtnView"), 816, 503);
    connect(BtnView, &QToolButton::clicked, this, &mainWND::BtnView_Action);
}

void mainWND::buildCommentsButton()
{
    notesShowHide = makeIconButton(windowContent, QStringLiteral("notesShowHide"), 897, 503);
    connect(notesShowHide, &QToolButton::clicked, this, &mainWND::notesShowHide_Action);
    StaticText1[18] = layout::makeLabel(windowContent, layout::memberName("StaticText1", 18), {785, 506, 28, 20},
                                        QStringLiteral("View"), Qt::AlignRight, 9);
    StaticText1[19] = layout::makeLabel(windowContent, layout::memberName("StaticText1", 19), {839, 506, 56, 20},
                                        QStringLiteral("Comments"), Qt::AlignRight, 9);
}
