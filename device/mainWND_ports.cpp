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

void mainWND::watchMidiPorts()
{
    shownPortState = portState();
    // The saved interface is not plugged in: nothing is asked of another port meanwhile.
    if (shownPortState == PortState::Gone)
        showInterfaceGone();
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
    if (!midiInputReady())
        return;
    const MidiEndpointRef destBefore = currentDest;
    const MidiEndpointRef sourceBefore = connectedSource;
    listSources();
    listDestinations();
    // A send whose destination went away ends now, as a failure.
    link->portsChanged();

    const PortState before = shownPortState;
    const PortState now = portState();
    const bool portsMoved = currentDest != destBefore || connectedSource != sourceBefore;
    // Said once for each change, not at every port another program opens.
    if (now != before || (now == PortState::Ready && portsMoved)) {
        shownPortState = now;
        switch (now) {
        case PortState::Gone: showInterfaceGone(); break;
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

void mainWND::showInterfaceGone()
{
    productNameST->setText(QStringLiteral("MIDI interface gone"));
    setPowerLamp(PowerLamp::Red);
    link->stopSearching();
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
    const bool locked = link->sending();
    butReceive->setEnabled(out && !locked);
    butSendSysex->setEnabled(out && unitAnswered && !locked);
    butSync->setEnabled(out && unitAnswered && !locked);
    // Sim plays to the output and follows the input; the loopback test goes with it.
    const bool sim = out && connectedSource != 0;
    BUTSymMode->setEnabled(sim);
    if (!sim && BUTSymMode->isChecked()) {
        BUTSymMode->setChecked(false);
        BUTSymMode_Action();
    }
}
