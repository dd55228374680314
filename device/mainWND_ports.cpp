// mainWND's answer to MIDI ports that come and go: the lists are built again, the chosen
// ports found again by name (an interface plugged back in may have a new client number) and
// connected. One plugged back under its old number before the lists were read is known by its
// exit announcements, and is back as much as one that came with a new number. While the chosen
// interface is away nothing talks to the unit: no other port stands in for the output or the input.
//
// And the one place that shows what the ports, the link and the unit allow: the status strip,
// the power lamp, Receive, Send, Sync and Sim, as LinkStatus decides them.

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <utility>

void mainWND::watchMidiPorts()
{
    // The saved interface may not be plugged in: nothing is asked of another port meanwhile.
    showLinkState();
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
    if (!midiInputReady())
        return;
    const LinkStatus::Ports before = linkPorts();
    const MidiEndpointRef destBefore = currentDest;
    const MidiEndpointRef sourceBefore = connectedSource;
    const QString inBefore = inChoice.chosen();
    const QString outBefore = outChoice.chosen();
    // Pulled and plugged back in before the lists were read: the same numbers, but the device
    // behind them missed whatever was under way to it.
    const bool wentAndCameBack = portsLeftSinceLooked();
    listSources();
    listDestinations();
    lookAtPorts();
    const bool portsMoved = currentDest != destBefore || connectedSource != sourceBefore || wentAndCameBack;
    const bool choiceKept = !outBefore.isEmpty() && outBefore == outChoice.chosen() && inBefore == inChoice.chosen();
    // Said once for each change, not at every port another program opens.
    if (const QString news = LinkStatus::news(before, linkPorts(), portsMoved, choiceKept); !news.isEmpty())
        unitSaid.words = news;
    // Shown before the link hears of it: a send that ends now opens its box over a strip that
    // already says the interface went.
    showLinkState();
    // A send whose destination went away ends now, as a failure.
    link->portsChanged();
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

namespace {
std::uint32_t departuresOf(MidiEndpointRef endpoint)
{
    return endpoint != 0 ? MidiServices::instance().departures(endpoint) : 0;
}
} // namespace

void mainWND::lookAtPorts(bool changedOnly)
{
    for (auto [looked, now] : {std::pair{&destLooked, currentDest}, {&sourceLooked, connectedSource}})
        if (!changedOnly || looked->ref != now)
            *looked = {now, departuresOf(now)};
}

bool mainWND::portsLeftSinceLooked() const
{
    const auto left = [](const PortLooked& looked, MidiEndpointRef now) {
        return now != 0 && now == looked.ref && departuresOf(now) != looked.departures;
    };
    return left(destLooked, currentDest) || left(sourceLooked, connectedSource);
}

// ---------------------------------------------------------------- what the strip shows

LinkStatus::Ports mainWND::linkPorts() const
{
    LinkStatus::Ports ports;
    ports.service = !midiUsable()        ? LinkStatus::Service::Unusable
                    : !midiInputReady() ? LinkStatus::Service::OutputOnly
                                        : LinkStatus::Service::Usable;
    ports.gone = interfaceGone();
    ports.destination = currentDest != 0;
    ports.source = connectedSource != 0;
    return ports;
}

LinkStatus::Activity mainWND::linkActivity() const
{
    if (link->sending())
        return LinkStatus::Activity::SendingDump;
    if (link->sendRunning())
        return LinkStatus::Activity::SendingTest;
    if (link->run() != DeviceLink::Run::Idle)
        return LinkStatus::Activity::Searching;
    return LinkStatus::Activity::Idle;
}

void mainWND::setLinkWords(const QString& words)
{
    unitSaid.words = words;
    showLinkState();
}

void mainWND::setPowerLamp(PowerLamp lamp)
{
    unitSaid.lamp = lamp;
    showLinkState();
}

void mainWND::showLinkState()
{
    // Ports taken elsewhere (the Preferences, the popups) are counted from here on.
    if (midiInputReady())
        lookAtPorts(true);
    const LinkStatus::Shown now = LinkStatus::decide(linkPorts(), linkActivity(), unitSaid);
    const LinkStatus::Shown before = std::exchange(shownLink, now);
    const bool first = !std::exchange(linkShownYet, true);
    // Written when the decision changes, so each change is said once.
    if (first || now.text != before.text)
        productNameST->setText(now.text);
    if (first || now.lamp != before.lamp)
        paintPowerLamp(now.lamp);
    butReceive->setEnabled(now.receive);
    butSendSysex->setEnabled(now.send);
    butSync->setEnabled(now.sync);
    BUTSymMode->setEnabled(now.sim);
    if (!now.sim && BUTSymMode->isChecked()) {
        BUTSymMode->setChecked(false);
        BUTSymMode_Action();
    }
    // A search for a unit that cannot be reached ends quietly: no "No FCB1010 found", no default
    // presets over what is shown.
    if (!now.talks && (before.talks || link->run() != DeviceLink::Run::Idle))
        link->stopSearching();
    // A note left sounding when the interface went gets its note-off now that it is back.
    if (now.talks && !before.talks)
        sendPendingNoteOff();
}

void mainWND::paintPowerLamp(PowerLamp lamp)
{
    powerLamp = lamp;
    switch (lamp) {
    case PowerLamp::None: powerCanvas->setBackdrop(QPixmap()); break;
    case PowerLamp::Green: powerCanvas->setBackdrop(Pictures::greenpower()); break;
    case PowerLamp::Red: powerCanvas->setBackdrop(Pictures::redpower()); break;
    }
}
