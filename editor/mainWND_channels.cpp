// mainWND's ten MIDI channel popups on the "Global" tab: entry n of the channel block.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/LayoutHelpers.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>

void mainWND::fcbMIDIChannel_Change(int index)
{
    if (masterBypass || index < 0 || index >= GLOBAL_VARS::kChannelCount)
        return;
    const int row = fcbMIDIChannel[static_cast<std::size_t>(index)]->currentIndex();
    if (row < 0)
        return;
    GLOBAL_VARS::gFCBGlobal[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(row);
    // The channels are saved in the data file and sent in the dump, so a change is a change
    // of the document that Save and the closing question must know about.
    GLOBAL_VARS::gSetWindowModified(this, true);
}

void mainWND::fcbMIDIChannel_Open(int index)
{
    if (index >= 0 && index < GLOBAL_VARS::kChannelCount)
        fcbMIDIChannel[static_cast<std::size_t>(index)]->setFont(layout::textFont(11));
}
