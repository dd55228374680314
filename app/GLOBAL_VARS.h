#pragma once
// The program's shared state, known by these names throughout Vorn.
// Everything here lives on the one event-loop thread; nothing is locked.
// Other subsystems reopen the namespace in their own headers for their own state.

#include <QString>
#include <array>
#include <cstdint>

class QObject;

namespace GLOBAL_VARS {

constexpr int kPresetCount = 100;
constexpr int kRecordSize = 16;
constexpr int kMemorySize = kPresetCount * kRecordSize; // 1600
constexpr int kChannelCount = 10;
constexpr int kRelayCount = 22;

// The preset memory: 100 records of 16 bytes, the channel block and the switch block.
// Allocated once and changed only in place.
extern std::array<std::uint8_t, kMemorySize> gFCB;
extern std::array<std::uint8_t, kChannelCount> gFCBGlobal;
extern std::array<std::uint8_t, kRelayCount> gFCBRelays;

// Latch flags derived from the switch block by the dump reader.
extern bool gSw1Latch;
extern bool gSw2Latch;

// The one document-modified mark; change it through gSetWindowModified, which also shows it
// in the title of the document window (Qt's "[*]" marker), whoever reports the change.
extern bool gMadeChanges;
void gSetWindowModified(QObject* window, bool flag);
// The window whose title carries the mark: the main window, from its construction on.
void gSetDocumentWindow(QObject* window);

// A dump has been received this run; never cleared.
extern bool gFoundFCB1010;

// The mini foot-board window is shown (simulation mode is on); foot-button changes mirror into it.
extern bool gShowingMINIButWND;

// The comments are to be saved while no comments file takes them.
extern bool gMadeNoteChanges;

// Names of notes 0-127 as the note popup showed them when the main window opened; entry 128 stays empty.
extern std::array<QString, 129> gMIDInotes;

// Name of the current comments file and the one before it ("Untitled" when none).
extern QString gNotesFileName;
extern QString gOldNotesName;

// Saved MIDI choice read from the preferences: row texts of the ports and the device-number text.
extern QString gMidiIN;
extern QString gMidiOUT;
extern QString gMidiPortChannel;

// How a dump is sent: 0 "Fast", 1 "Block-L", 2 "Single", 3 "Block-S".
extern int gSYSEXSendStyle;
// An older slow-send switch the preferences file still carries; kept so it survives a save.
extern bool gSendSYSEXSlow;

// Number bases: 0 shows numbers 0-127, 1 shows 1-128.
extern int gPortNumberPC;
extern int gPortNumberCC;
extern int gPortNumberEXP;
// Note naming: 0 names note 0 "C-2", 1 names it "C-1".
extern int gMIDINoteRange;

// Saved main-window position and reference list.
extern int gWinPLeft;
extern int gWinPTop;
extern QString gDefaultRefFile;

// Puts every value above back to its start value (program start, and tests).
void gResetState();

} // namespace GLOBAL_VARS
