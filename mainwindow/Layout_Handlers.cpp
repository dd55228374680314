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

// Refills the popup's items from its number base and lets it take dragged reference rows.
void mainWND::pcPU_Open(int) {}
// Writes the chosen program into the current preset.
void mainWND::pcPU_Change(int)
{
    if (masterBypass)
        return;
}
// Frames the popup with the drag highlight while a reference row is over it.
bool mainWND::pcPU_DragEnter(int, QDragEnterEvent*) { return false; }
// Parks the drag highlight again.
void mainWND::pcPU_DragExit(int) {}
// Takes the dropped reference row's program into the current preset.
void mainWND::pcPU_DropObject(int, QDropEvent*) {}

// Refills the popup's items from the controller base and lets it take dragged reference rows.
void mainWND::ccPU_Open(int) {}
// Writes the chosen controller into the current preset.
void mainWND::ccPU_Change(int)
{
    if (masterBypass)
        return;
}
// Frames the popup with the drag highlight while a reference row is over it.
bool mainWND::ccPU_DragEnter(int, QDragEnterEvent*) { return false; }
// Parks the drag highlight again.
void mainWND::ccPU_DragExit(int) {}
// Takes the dropped reference row's controller and value into the current preset.
void mainWND::ccPU_DropObject(int, QDropEvent*) {}

// Refills the popup's items from the pedal base and lets it take dragged reference rows.
void mainWND::epPU_Open(int) {}
// Writes the chosen pedal controller into the current preset.
void mainWND::epPU_Change(int)
{
    if (masterBypass)
        return;
}
// Frames the popup with the drag highlight while a reference row is over it.
bool mainWND::epPU_DragEnter(int, QDragEnterEvent*) { return false; }
// Parks the drag highlight again.
void mainWND::epPU_DragExit(int) {}
// Takes the dropped reference row's controller and range into the current preset.
void mainWND::epPU_DropObject(int, QDropEvent*) {}

// Lets the popup take dragged note rows.
void mainWND::midiNumberPU_Open() {}
// Writes the chosen note into the current preset and keeps the note-name popup on it.
void mainWND::midiNumberPU_Change() {}
// Frames the popup with the drag highlight while a note row is over it.
bool mainWND::midiNumberPU_DragEnter(QDragEnterEvent*) { return false; }
// Parks the drag highlight again.
void mainWND::midiNumberPU_DragExit() {}
// Takes the dropped note row into the current preset.
void mainWND::midiNumberPU_DropObject(QDropEvent*) {}

// Sets the popup's font once more as it opens.
void mainWND::notePU_Open() {}
// Writes the chosen note into the current preset and keeps the note-number popup on it.
void mainWND::notePU_Change() {}
// Sets the popup's font once more as it opens.
void mainWND::refFilePU_Open() {}
// Sets the popup's font once more as it opens.
void mainWND::fcbMIDIChannel_Open(int) {}

// ---- Editor boxes and fields

// Switches program change index + 1 of the current preset on or off.
void mainWND::pcCB_Action(int)
{
    if (masterBypass)
        return;
}
// Switches control change index + 1 of the current preset on or off.
void mainWND::ccCB_Action(int)
{
    if (masterBypass)
        return;
}
// Switches switch index + 1 of the current preset on or off.
void mainWND::relayCB_Action(int)
{
    if (masterBypass)
        return;
}
// Switches pedal A or B of the current preset on or off and redraws its lamp.
void mainWND::epCC_Action(int)
{
    if (masterBypass)
        return;
}
// Switches the note of the current preset on or off.
void mainWND::noteCCCB_Action()
{
    if (masterBypass)
        return;
}
// Remembers the value the field held as it takes the focus.
void mainWND::ccValueEF_GotFocus(int) {}
// Writes the typed value when the field loses the focus.
void mainWND::ccValueEF_LostFocus(int) {}
// Takes digits, Enter and Return; swallows other printable keys.
bool mainWND::ccValueEF_KeyDown(int, QKeyEvent*) { return false; }
// Follows a value that code puts into the field.
void mainWND::ccValueEF_TextChange(int)
{
    if (masterBypass)
        return;
}
// Remembers the value the field held as it takes the focus.
void mainWND::epValueEF_GotFocus(int) {}
// Writes the typed limit when the field loses the focus.
void mainWND::epValueEF_LostFocus(int) {}
// Takes digits, Enter and Return; swallows other printable keys.
bool mainWND::epValueEF_KeyDown(int, QKeyEvent*) { return false; }
// Follows a limit that code puts into the field.
void mainWND::epValueEF_TextChange(int)
{
    if (masterBypass)
        return;
}
// Sets the list's font and column alignment as it opens.
void mainWND::referenceLB_Open() {}
// Takes every click on a list's heading row, so headings neither sort nor select.
bool mainWND::notesHeaderCanvas_MouseDown(int, QMouseEvent*) { return true; }

// ---- Matrix page

// Aligns column 0 to the left and the other columns to the centre.
void mainWND::matrixLB_Open() {}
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
// Shows the note column as names, decimal or hexadecimal numbers.
void mainWND::baseBTN_Action(int) {}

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
// Selects the current preset's row again after a refused cell entry.
void mainWND::reselectTimer_Action() {}
// Applies a dropped control change in two steps on consecutive ticks.
void mainWND::dropCCTimer_Action() {}
