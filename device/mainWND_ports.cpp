// mainWND's answer to MIDI ports that come and go: the lists are built again, the chosen
// ports found again by name (an interface plugged back in may have a new client number) and
// connected, and the status strip says when the chosen interface went away or came back.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

void mainWND::watchMidiPorts()
{
    chosenPortsMissing = !keptMidiIn.isEmpty() || !keptMidiOut.isEmpty();
    if (!midiUsable())
        return;
    QPointer<mainWND> self(this);
    MidiServices::instance().setPortsChangedCallback([self] {
        if (self)
            self->midiPortsChanged();
    });
}

void mainWND::midiPortsChanged()
{
    if (!midiUsable() || !midiPort || midiPort->handle == 0)
        return;
    const QString in = midiInChoice();
    const QString out = midiOutChoice();
    const int channelRow = midiCHPU->currentIndex();
    // The source connected now is let go first, so a default chosen meanwhile does not stay
    // connected beside the chosen one when it comes back.
    if (oldMidiSourceOffset >= 0 && oldMidiSourceOffset < static_cast<int>(midiSources.size()))
        MidiServices::instance().disconnectSource(midiPort->handle,
                                                  midiSources[static_cast<std::size_t>(oldMidiSourceOffset)]);
    // The lists are built as at start, with the user's choice standing in for the saved one.
    const QString savedIn = GLOBAL_VARS::gMidiIN;
    const QString savedOut = GLOBAL_VARS::gMidiOUT;
    GLOBAL_VARS::gMidiIN = in;
    GLOBAL_VARS::gMidiOUT = out;
    setupMidiSources();
    setupMidiDestinations();
    GLOBAL_VARS::gMidiIN = savedIn;
    GLOBAL_VARS::gMidiOUT = savedOut;
    midiCHPU->setCurrentIndex(channelRow);
    midiCHPU_Change();

    const bool missing = !keptMidiIn.isEmpty() || !keptMidiOut.isEmpty();
    if (missing == chosenPortsMissing)
        return;
    chosenPortsMissing = missing;
    productNameST->setText(missing ? QStringLiteral("MIDI interface gone") : QStringLiteral("MIDI interface back"));
    if (missing)
        setPowerLamp(PowerLamp::Red);
}
