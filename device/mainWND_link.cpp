// mainWND's side of the device link: the buttons that use it and what it shows. The link
// itself (polling, requests, the router, sends) is DeviceLink.

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "device/introWND.h"
#include "device/unoWND.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

void mainWND::wireLink()
{
    link = new DeviceLink(this);
    link->setObjectName(QStringLiteral("link"));
    link->boxParent = this;
    // Both ports: a request whose answer cannot be heard is not sent, nor is a search started.
    link->usable = [this] { return midiInputReady(); };
    link->destination = [this] { return currentDest; };
    link->deviceNumber = [this] { return midiChannel; };
    link->simMode = [this] { return simMode; };
    link->mayReplaceMemory = [this] {
        // A dump replaces the presets, and the comments file it links replaces the comments.
        // Unsaved comments that were saved or dropped go as after Receive, so they never stay
        // under presets they were not written for.
        if (timerNOTEkeys->isActive())
            timerNOTEkeys_Action();
        const bool unsavedNotes = GLOBAL_VARS::gMadeNoteChanges;
        if (!dataAndNotesMayBeReplaced())
            return false;
        if (unsavedNotes)
            buildDefaultNotes();
        GLOBAL_VARS::gSetWindowModified(this, false);
        return true;
    };

    // What the link says of the unit is shown as the ports allow.
    connect(link, &DeviceLink::statusText, this, &mainWND::setLinkWords);
    connect(link, &DeviceLink::lampChanged, this, &mainWND::setPowerLamp);
    connect(link, &DeviceLink::wheelShown, this, &mainWND::showProgressWheel);
    connect(link, &DeviceLink::pollingShown, this, [this](int maximum) {
        introWND* w = introWND::shared(this);
        w->showOver(this);
        w->progress->setMaximum(maximum);
    });
    connect(link, &DeviceLink::pollingProgress, this, [](int value) {
        if (introWND* w = introWND::existing())
            w->progress->setValue(value);
    });
    connect(link, &DeviceLink::pollingEnded, this, [] { introWND::closeShared(); });
    connect(link, &DeviceLink::memoryReplaced, this, [this](const QByteArray& dump) {
        buildFCBListSysx(reinterpret_cast<const std::uint8_t*>(dump.constData()), static_cast<int>(dump.size()));
    });
    connect(link, &DeviceLink::firmwareFound, this, [this](const QString& label, int version) {
        if (version <= 0 && label.startsWith(QStringLiteral("Uno")))
            UNOtimer->start();
    });
    connect(link, &DeviceLink::currentPresetReceived, this, [this](int bank, int button) {
        bankNumber = bank;
        setFootButton(button);
        showPresetData();
    });
    connect(link, &DeviceLink::unitFound, this, [this] {
        unitSaid.answered = true;
        showLinkState();
        GLOBAL_VARS::gFoundFCB1010 = true;
    });
    connect(link, &DeviceLink::unitLost, this, [this] {
        unitSaid.answered = false;
        showLinkState();
    });
    connect(link, &DeviceLink::defaultMemoryWanted, this, [this] {
        setDefaultFCBData();
        selectFirstPreset();
    });
    connect(link, &DeviceLink::progressShown, this, [this](int page, int value, int maximum) {
        QProgressBar* bar = page == 2 ? ProgressBar2 : ProgressBar1;
        bar->setMaximum(maximum);
        bar->setValue(value);
        PagePanel2->setCurrentIndex(page);
    });
    connect(link, &DeviceLink::progressEnded, this, [this](int page) {
        PagePanel2->setCurrentIndex(0);
        (page == 2 ? ProgressBar2 : ProgressBar1)->setValue(0);
    });
    connect(link, &DeviceLink::sendLockChanged, this, &mainWND::showSendLock);
    connect(link, &DeviceLink::closeWanted, this, [this] { close(); });
}

void mainWND::showSendLock(bool on)
{
    // During a send the buttons wait; they come back as the unit and the ports left them.
    showLinkState();
    // Sim played nothing during the send; the note it left sounding ends now.
    if (!on)
        sendPendingNoteOff();
}

// ---------------------------------------------------------------- buttons

void mainWND::butReceive_Action()
{
    if (link->sending() || refuseWhileInterfaceGone())
        return;
    if (!shownLink.receive) {
        // Without a service or an output the link only says why; a test holding the wire
        // leaves everything as it is.
        if (!shownLink.talks)
            link->startPolling(DeviceLink::PollingStart::Receive);
        return;
    }
    // The received dump replaces the presets and the comments: ask first, as New does.
    if (!dataAndNotesMayBeReplaced())
        return;
    // The question ran the event loop: the interface may have gone meanwhile. Then no dump will
    // come, so the presets, the comments and their marks stay as they are.
    showLinkState();
    if (link->sending() || refuseWhileInterfaceGone() || !shownLink.receive)
        return;
    // Comments dropped with "Don't Save" leave nothing to save, so no later question offers the
    // empty list.
    buildDefaultNotes();
    GLOBAL_VARS::gSetWindowModified(this, false);
    link->startPolling(DeviceLink::PollingStart::Receive);
}

void mainWND::butSync_Action()
{
    if (link->sending() || refuseWhileInterfaceGone())
        return;
    link->sendGetCurrentPreset();
}

void mainWND::UNOtimer_Action()
{
    UNOtimer->stop();
    unoWND notice(this);
    notice.showModalOver(this);
}

void mainWND::butSendSysex_Action()
{
    if (link->sendRunning() || refuseWhileInterfaceGone())
        return;
    const QString text =
        QStringLiteral("The FCB1010 needs to be in Sysex Receive Mode.") + QStringLiteral("\n\n") +
        QStringLiteral("1. Power up the FCB1010 with the DOWN key pressed.\n"
                       "2. Press the UP button 2 times (Config LED lights up).\n"
                       "3. Press the 7 button to receive the Sysex file.\n"
                       "4. Click \"Send\" Button below.\n"
                       "5. After LED on button 7 goes out, press DOWN button for 3 seconds.");
    const int pressed =
        UI::instance().messageBox(this, text, {QStringLiteral("Send"), QStringLiteral("Cancel")}, 0, 1);
    if (pressed != 0)
        return;
    // The instructions take a while to follow: the interface may have gone meanwhile, or a send
    // begun. Nothing has gone out then, and the unit holds what it held.
    showLinkState();
    if (link->sendRunning() || refuseWhileInterfaceGone() || !shownLink.talks)
        return;
    buildSysex();
    link->SendSysexToFCB(
        QByteArray(reinterpret_cast<const char*>(sysexFCB.data()), static_cast<qsizetype>(sysexFCB.size())));
}

// ---------------------------------------------------------------- what the strip shows

void mainWND::showProgressWheel(bool on)
{
    if (on) {
        ProgressWheel1->setVisible(true);
        ProgressWheel1->setEnabled(true);
    } else {
        ProgressWheel1->setEnabled(false);
        ProgressWheel1->setVisible(false);
    }
}
