#include "app/GLOBAL_VARS.h"

namespace GLOBAL_VARS {

std::array<std::uint8_t, kMemorySize> gFCB{};
std::array<std::uint8_t, kChannelCount> gFCBGlobal{};
std::array<std::uint8_t, kRelayCount> gFCBRelays{};
bool gSw1Latch = false;
bool gSw2Latch = false;
bool gMadeChanges = false;
bool gFoundFCB1010 = false;
bool gShowingMINIButWND = false;
bool gMadeNoteChanges = false;
std::array<QString, 129> gMIDInotes;
QString gNotesFileName = QStringLiteral("Untitled");
QString gOldNotesName = QStringLiteral("Untitled");

QString gMidiIN;
QString gMidiOUT;
QString gMidiPortChannel;
int gSYSEXSendStyle = 0;
bool gSendSYSEXSlow = false;
int gPortNumberPC = 1;
int gPortNumberCC = 0;
int gPortNumberEXP = 0;
int gMIDINoteRange = 0;
int gWinPLeft = 0;
int gWinPTop = 0;
QString gDefaultRefFile;

void gSetWindowModified(QObject* /*window*/, bool flag)
{
    // One flag for the whole program; the window's title and look stay as they are.
    gMadeChanges = flag;
}

void gResetState()
{
    gFCB.fill(0);
    gFCBGlobal.fill(0);
    gFCBRelays.fill(0);
    gSw1Latch = gSw2Latch = false;
    gMadeChanges = false;
    gFoundFCB1010 = false;
    gShowingMINIButWND = false;
    gMadeNoteChanges = false;
    gMIDInotes.fill(QString());
    gNotesFileName = gOldNotesName = QStringLiteral("Untitled");
    gMidiIN.clear();
    gMidiOUT.clear();
    gMidiPortChannel.clear();
    gSYSEXSendStyle = 0;
    gSendSYSEXSlow = false;
    gPortNumberPC = 1;
    gPortNumberCC = 0;
    gPortNumberEXP = 0;
    gMIDINoteRange = 0;
    gWinPLeft = gWinPTop = 0;
    gDefaultRefFile.clear();
}

} // namespace GLOBAL_VARS
