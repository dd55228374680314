// The handlers the layout binds to the controls' events. Their work belongs to the floor
// board, the editor, the matrix, the comments and the update checker; until each arrives,
// its handler only keeps the rule that editing handlers ignore changes made while
// masterBypass is set. The bank buttons already leave no preset current.

#include "mainwindow/mainWND.h"

#include "device/PresetRecord.h"

// ---- Floor board


// ---- Editor popups

// Takes the dropped reference row's program into the current preset.
void mainWND::pcPU_DropObject(int, QDropEvent*) {}

// Takes the dropped reference row's controller and value into the current preset.
void mainWND::ccPU_DropObject(int, QDropEvent*) {}

// Takes the dropped reference row's controller and range into the current preset.
void mainWND::epPU_DropObject(int, QDropEvent*) {}

// Takes the dropped note row into the current preset.
void mainWND::midiNumberPU_DropObject(QDropEvent*) {}


// ---- Editor boxes and fields

// Takes every click on a list's heading row, so headings neither sort nor select.
bool mainWND::notesHeaderCanvas_MouseDown(int, QMouseEvent*) { return true; }

// ---- Matrix page

// Makes the single selected row's preset current.
void mainWND::matrixLB_Change()
{
    if (masterBypass)
        return;
}
// Opens the value dialog for the selected cells.
void mainWND::matrixLB_DoubleClick() {}
// Chooses the preset, toggles an element or opens the cell for typing; switches row dragging.
bool mainWND::matrixLB_CellClick(int, int, QMouseEvent*) { return false; }
// Moves the current preset with the arrow keys and switches elements off with Delete.
bool mainWND::matrixLB_KeyDown(QKeyEvent*) { return false; }
// Ends a key-held state of the matrix.
void mainWND::matrixLB_KeyUp(QKeyEvent*) {}
// Takes every click on the heading row, so headings neither sort nor select.
bool mainWND::matrixHeaderBlock_MouseDown(QMouseEvent*) { return true; }
// Nothing to do on release.
void mainWND::matrixHeaderBlock_MouseUp(QMouseEvent*) {}
// Opens the sequential note dialog for the selected rows.
void mainWND::noteBTN_Action() {}

// ---- Comments panel and hidden controls

// Would send the identify request; the button is never shown.
void mainWND::connectBTN_Action() {}

// ---- Timers

// Never started.
void mainWND::matrixTimer_Action() {}
