// mainWND's dump methods over DumpCodec.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>
#include <QLabel>

// The device number passed to the codec is the low four bits of midiChannel plus one, so
// midiChannel 0 gives 1 and midiChannel 15 gives 16.
void mainWND::buildSysex()
{
    DumpCodec::build(sysexFCB, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays,
                     static_cast<std::uint8_t>((midiChannel & 0x0F) + 1), dumpUnread);
}

void mainWND::buildFCBListSysx(const std::uint8_t* dump, int length)
{
    // A null dump, or one shorter than the codec can read, leaves the presets, the popups and the
    // display as they were.
    if (dump == nullptr || length < DumpCodec::kMinReadable)
        return;
    DumpCodec::unpack({dump, static_cast<std::size_t>(length)}, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal,
                      GLOBAL_VARS::gFCBRelays, &dumpUnread);
    showChannelPopups();
    // The latch flags are read from the relay table that unpack has just filled, and each flag
    // shows or hides its own label.
    GLOBAL_VARS::gSw1Latch = DumpCodec::switch1Latches(GLOBAL_VARS::gFCBRelays);
    StaticText1[16]->setVisible(GLOBAL_VARS::gSw1Latch);
    GLOBAL_VARS::gSw2Latch = DumpCodec::switch2Latches(GLOBAL_VARS::gFCBRelays);
    StaticText1[17]->setVisible(GLOBAL_VARS::gSw2Latch);
    buildDefaultMatrixList(0, 99, true);
    notesOpenFile();
}

void mainWND::showChannelPopups()
{
    masterBypass = true;
    for (std::size_t n = 0; n < GLOBAL_VARS::gFCBGlobal.size(); ++n) {
        // A channel byte above 15 shows the channel it is sent on; the byte stays as it came.
        fcbMIDIChannel[n]->setCurrentIndex(GLOBAL_VARS::gFCBGlobal[n] & 0x0F);
    }
    masterBypass = false;
}
