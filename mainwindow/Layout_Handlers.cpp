// The handlers the layout binds to the controls' events. Their work belongs to the floor
// board, the editor, the matrix, the comments and the update checker; until each arrives,
// its handler only keeps the rule that editing handlers ignore changes made while
// masterBypass is set. The bank buttons already leave no preset current.

#include "mainwindow/mainWND.h"

#include "device/PresetRecord.h"

// ---- Floor board

// Offers the group's copy and paste menu on a contextual click on groups 0-3.
bool mainWND::footBoardGB_MouseDown(int, QMouseEvent*) { return false; }

// ---- Editor popups

// Takes the dropped reference row's program into the current preset.
void mainWND::pcPU_DropObject(int, QDropEvent*) {}

// Takes the dropped reference row's controller and value into the current preset.
void mainWND::ccPU_DropObject(int, QDropEvent*) {}

// Takes the dropped reference row's controller and range into the current preset.
void mainWND::epPU_DropObject(int, QDropEvent*) {}

// Takes the dropped note row into the current preset.
void mainWND::midiNumberPU_DropObject(QDropEvent*) {}

// Sets the popup's font once more as it opens.
void mainWND::refFilePU_Open() {}

// ---- Editor boxes and fields

// Sets the list's font and column alignment as it opens.
void mainWND::referenceLB_Open() {}
// Takes every click on a list's heading row, so headings neither sort nor select.
bool mainWND::notesHeaderCanvas_MouseDown(int, QMouseEvent*) { return true; }

// ---- Comments panel and hidden controls

// Widens the window to show the comments panel, or narrows it to hide the panel.
void mainWND::notesShowHide_Action() {}
// Chooses the row's preset, or opens the comment for typing.
bool mainWND::notesLB_CellClick(int, int, QMouseEvent*) { return false; }
// Would send the identify request; the button is never shown.
void mainWND::connectBTN_Action() {}

// ---- Timers

// Never started.
void mainWND::matrixTimer_Action() {}
// Saves the comments once typing has paused.
void mainWND::timerNOTEkeys_Action() {}
// Rewrites the preset memory in the matrix's new row order after a row drop.
void mainWND::matrixReorderTimer_Action() {}
// Applies a dropped control change in two steps on consecutive ticks.
void mainWND::dropCCTimer_Action() {}
