// The pictures the layout puts on its controls when the window is built: the board
// backdrop, the unlit foot-button lamps, the bank buttons, the view, comments and note
// buttons and the drag highlight. The power lamp starts without a picture.

#include "app/Pictures.h"
#include "mainwindow/mainWND.h"

#include <QIcon>
#include <QPushButton>
#include <QToolButton>

void mainWND::applyLayoutPictures()
{
    FCBcanvas->setBackdrop(Pictures::FCBLANK());
    for (int i = 0; i < 10; ++i)
        footButton[i]->setIcon(QIcon(Pictures::butLEDOFF(i + 1)));
    footButtonUP->setIcon(QIcon(Pictures::butUP()));
    footButtonDown->setIcon(QIcon(Pictures::butDOWN()));
    baseBTN[0]->setIcon(QIcon(Pictures::Note()));
    BtnView->setIcon(QIcon(Pictures::spreadSheeticon()));
    notesShowHide->setIcon(QIcon(Pictures::NotesIcon()));
    dragCanvas->setBackdrop(Pictures::SelectionRect());
}
