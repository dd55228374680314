/*
 * Defines the shared state declared in the header, with its start values. It keeps a guarded
 * pointer to the document window that shows the modified mark, and gResetState restores the same
 * start values.
 */
#include "app/GLOBAL_VARS.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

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

namespace {
// A function-local static QPointer becomes null by itself when the registered window is destroyed,
// and it needs no order of static initialization.
QPointer<QObject>& documentWindow()
{
    static QPointer<QObject> window;
    return window;
}
} // namespace

void gSetDocumentWindow(QObject* window) { documentWindow() = window; }

void gSetWindowModified(QObject* /*window*/, bool flag)
{
    // One mark for the whole program: the document window shows it, whichever window or
    // setter reports the change.
    gMadeChanges = flag;
    // Before gSetDocumentWindow is called, or after that window is gone, only gMadeChanges
    // changes.
    if (QObject* shown = documentWindow())
        shown->setProperty("windowModified", flag);
}

void gResetState()
{
    // These values must match the initializers above: gPortNumberPC starts at 1, every other
    // number at 0, and both comments-file names at Untitled.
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
