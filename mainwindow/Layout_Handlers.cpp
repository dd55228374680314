// The handlers the layout binds to the controls' events. Their work belongs to the floor
// board, the editor, the matrix, the comments and the update checker; until each arrives,
// its handler only keeps the rule that editing handlers ignore changes made while
// masterBypass is set. The bank buttons already leave no preset current.

#include "mainwindow/mainWND.h"

#include "device/PresetRecord.h"

// ---- Floor board


// ---- Editor boxes and fields

// Takes every click on a list's heading row, so headings neither sort nor select.
bool mainWND::notesHeaderCanvas_MouseDown(int, QMouseEvent*) { return true; }

// ---- Comments panel and hidden controls

// Would send the identify request; the button is never shown.
void mainWND::connectBTN_Action() {}

// ---- Timers

// Never started.
void mainWND::matrixTimer_Action() {}
