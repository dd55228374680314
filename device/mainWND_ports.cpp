// mainWND's answer to MIDI ports that come and go: the lists are built again, the chosen
// ports found again by name (an interface plugged back in may have a new client number) and
// connected, and the status strip says when the chosen interface went away or came back.
// While it is away nothing talks to the unit: no other port stands in for the output.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kGoneText = QStringLiteral("MIDI interface gone");
}

void mainWND::watchMidiPorts()
{
    shownPortState = portState();
    if (shownPortState == PortState::Gone) {
        // The saved interface is not plugged in: nothing is asked of another port meanwhile.
        productNameST->setText(kGoneText);
        setPowerLamp(PowerLamp::Red);
    }
    updateLinkCommands();
    if (!midiUsable())
        return;
    QPointer<mainWND> self(this);
    MidiServices::instance().setPortsChangedCallback([self] {
        if (self)
            self->midiPortsChanged();
    });
}

mainWND::PortState mainWND::portState() const
{
    if (interfaceGone())
        return PortState::Gone;
    if (!midiUsable() || currentDest == 0 || connectedSource == 0)
        return PortState::NoPorts;
    return PortState::Ready;
}

void mainWND::midiPortsChanged()
{
    if (!midiUsable() || !midiPort || midiPort->handle == 0)
        return;
    const MidiEndpointRef destBefore = currentDest;
    const MidiEndpointRef sourceBefore = connectedSource;
    const int channelRow = midiCHPU->currentIndex();
    listSources();
    listDestinations();
    midiCHPU->setCurrentIndex(channelRow);
    midiCHPU_Change();
    // A send whose destination went away ends now, as a failure.
    link->portsChanged();

    const PortState before = shownPortState;
    const PortState now = portState();
    const bool portsMoved = currentDest != destBefore || connectedSource != sourceBefore;
    // Said once for each change, not at every port another program opens.
    if (now != before || (now == PortState::Ready && portsMoved)) {
        shownPortState = now;
        switch (now) {
        case PortState::Gone:
            productNameST->setText(kGoneText);
            setPowerLamp(PowerLamp::Red);
            link->stopSearching();
            break;
        case PortState::NoPorts:
            productNameST->setText(QStringLiteral("No MIDI sources found"));
            link->stopSearching();
            break;
        case PortState::Ready:
            productNameST->setText(before == PortState::Gone ? QStringLiteral("MIDI interface back")
                                                             : QStringLiteral("MIDI interface found"));
            break;
        }
    }
    updateLinkCommands();
}

bool mainWND::refuseWhileInterfaceGone(QWidget* over)
{
    if (!interfaceGone())
        return false;
    UI::message(over ? over : this, QStringLiteral("The MIDI interface chosen in the Preferences is not connected.") +
                          QLatin1Char('\n') +
                          QStringLiteral("Plug it in, or choose another port in the Preferences."));
    return true;
}

void mainWND::updateLinkCommands()
{
    const bool out = midiUsable() && currentDest != 0 && !interfaceGone();
    const bool locked = link && link->sending();
    butReceive->setEnabled(out && !locked);
    butSendSysex->setEnabled(out && unitAnswered && !locked);
    butSync->setEnabled(out && unitAnswered && !locked);
    // Sim plays to the output and follows the input; the loopback test goes with it.
    const bool sim = out && midiPort && midiPort->handle != 0 && connectedSource != 0;
    BUTSymMode->setEnabled(sim);
    if (!sim && BUTSymMode->isChecked()) {
        BUTSymMode->setChecked(false);
        BUTSymMode_Action();
    }
}
