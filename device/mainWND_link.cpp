// mainWND's device link: requests to the FCB1010, the router of received SysEx,
// polling, Receive and Sync, following the current preset, and sending the dump.

#include "app/GLOBAL_VARS.h"
#include "app/Pictures.h"
#include "device/FcbProtocol.h"
#include "device/MyMidiPort.h"
#include "device/introWND.h"
#include "device/unoWND.h"
#include "loopback/loopbackWND.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using FcbProtocol::MessageKind;

namespace {
MidiService& midi() { return MidiServices::instance(); }

} // namespace

// ---------------------------------------------------------------- requests

int mainWND::sendSysexBytes(const QByteArray& bytes)
{
    if (!midiUsable())
        return MidiError::InvalidClient;
    SysexSendRequest request;
    request.bytesToSend = static_cast<int>(bytes.size());
    request.destination = currentDest;
    request.data = bytes;
    // A request the service could not even start completes with the reason it gave.
    if (const int started = midi().sendSysex(request); started != MidiError::NoError && !request.complete) {
        request.complete = true;
        request.result = started;
    }
    midi().waitForCompletion(request);
    return request.result;
}

void mainWND::sendRequest(FcbProtocol::Request r)
{
    const auto bytes = FcbProtocol::request(r, midiChannel);
    const int result = sendSysexBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (result != MidiError::NoError)
        linkMessage(MidiError::message(QStringLiteral("Unable to identify midi device"), result));
}

void mainWND::linkMessage(const QString& text)
{
    // The polling timer waits while a link box is open, so boxes never stack.
    ++linkBoxesOpen;
    UI::message(this, text);
    --linkBoxesOpen;
}

void mainWND::sendIdentifyFirmware() { sendRequest(FcbProtocol::Request::Identify); }

void mainWND::getFCBPresetsALL()
{
    // Nothing goes out inside a dump being sent: the request follows the send.
    if (sendInProgress) {
        dumpRequestAfterSend = true;
        return;
    }
    emptyMidiBuffer();
    sendRequest(FcbProtocol::Request::Dump);
    if (!dumpTimer) {
        dumpTimer = new QTimer(this);
        dumpTimer->setObjectName(QStringLiteral("dumpTimer"));
        dumpTimer->setSingleShot(true);
        dumpTimer->setInterval(kDumpWaitMs);
        connect(dumpTimer, &QTimer::timeout, this, &mainWND::dumpTimer_Action);
    }
    dumpTimer->start();
}

void mainWND::dumpTimer_Action()
{
    // An interface that drops long SysEx never brings the dump: say so rather than turn the wheel forever.
    dumpTimer->stop();
    emptyMidiBuffer();
    showProgressWheel(false);
    productNameST->setText(QStringLiteral("FCB1010 did not send its memory"));
    setPowerLamp(PowerLamp::Red);
}

void mainWND::sendGetCurrentPreset()
{
    if (sendInProgress) {
        presetRequestAfterSend = true;
        return;
    }
    sendRequest(FcbProtocol::Request::CurrentPreset);
}

// ---------------------------------------------------------------- router

void mainWND::parseSysEx(const std::uint8_t* message, int length)
{
    const FcbProtocol::Classification c = FcbProtocol::classify(message, length);
    switch (c.kind) {
    case MessageKind::Ignored:
        return;
    case MessageKind::Loopback:
        if (loopWNDVis)
            handLoopbackMessage(message, length);
        return;
    case MessageKind::Dump:
        receiveDump(message, length);
        return;
    case MessageKind::CurrentPreset:
        bankNumber = c.bank;
        setFootButton(c.button);
        showPresetData();
        return;
    case MessageKind::Identify:
        productNameST->setText(QString::fromLatin1(c.firmware->label));
        firmwareVersion = c.firmware->version;
        break;
    case MessageKind::InterfaceError:
        productNameST->setText(QStringLiteral("MIDI Interface Err"));
        linkMessage(QStringLiteral("Perform a factory RESET on the FCB1010") + QLatin1Char('\n') +
                              QStringLiteral("and ensure MERGE is disabled."));
        firmwareVersion = -1;
        break;
    case MessageKind::Unrecognised:
        productNameST->setText(QStringLiteral("Unknown firmware"));
        linkMessage(QStringLiteral("Interface SYSEX Error: ") + FcbProtocol::codeText(c.code) +
                              QLatin1Char('\n') + QStringLiteral("Please send this number to Frelmont Support"));
        firmwareVersion = -1;
        if (midiPort)
            midiPort->dumpA0(message, length);
        break;
    }
    afterIdentifyReply(message, length);
}

void mainWND::endPollingRun()
{
    connectTimer->stop();
    memoryAtStart.reset();
    introWND::closeShared();
}

void mainWND::afterIdentifyReply(const std::uint8_t* message, int length)
{
    endPollingRun();
    if (firmwareVersion > 0) {
        getFCBPresetsALL();
        return;
    }
    showProgressWheel(false);
    if (midiPort)
        midiPort->dumpSysex(message, length);
    setPowerLamp(PowerLamp::Red);
    if (productNameST->text().startsWith(QStringLiteral("Uno")))
        UNOtimer->start();
}

void mainWND::receiveDump(const std::uint8_t* message, int length)
{
    if (dumpTimer)
        dumpTimer->stop();
    if (UI::instance().keyboardModifiers().testFlag(Qt::ShiftModifier) && midiPort)
        midiPort->dumpSysex(message, length);
    // A dump ends a polling run as a reply does, so no later tick loads the default data over it.
    if (connectTimer->isActive())
        endPollingRun();
    buildFCBListSysx(message, length);
    showProgressWheel(false);
    setPowerLamp(PowerLamp::Green);
    sendGetCurrentPreset();
    butSendSysex->setEnabled(true);
    butSync->setEnabled(true);
    GLOBAL_VARS::gFoundFCB1010 = true;
}

void mainWND::handLoopbackMessage(const std::uint8_t* message, int length)
{
    if (!loopbackWindow)
        return;
    loopbackWindow->SYSEXTIMEOUT->stop();
    loopbackWindow->gotLoopSysexBack(message, length);
}

// ---------------------------------------------------------------- link state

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

// ---------------------------------------------------------------- polling

bool mainWND::startPolling(PollingStart from)
{
    // Polling without a working client or an output only stacks error boxes: say why, once.
    if (!midiUsable() || currentDest == 0) {
        connectTimer->stop();
        introWND::closeShared();
        showProgressWheel(false);
        productNameST->setText(midiUsable() ? QStringLiteral("No MIDI destination chosen")
                                            : QStringLiteral("MIDI not available"));
        setPowerLamp(PowerLamp::Red);
        return false;
    }
    // Only the run at start may put the default data in place of what is shown, and only
    // while nothing else has been loaded or edited since.
    if (from == PollingStart::AtStart)
        memoryAtStart = MemoryImage{GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gNotesFileName};
    else
        memoryAtStart.reset();
    connectTries = 6;
    startConnectTimer();
    showProgressWheel(true);
    return true;
}

bool mainWND::nothingLoadedSinceStart() const
{
    return memoryAtStart && memoryAtStart->presets == GLOBAL_VARS::gFCB &&
           memoryAtStart->channels == GLOBAL_VARS::gFCBGlobal &&
           memoryAtStart->notesName == GLOBAL_VARS::gNotesFileName && !GLOBAL_VARS::gMadeChanges &&
           !GLOBAL_VARS::gMadeNoteChanges;
}

void mainWND::startConnectTimer()
{
    introWND* w = introWND::shared(this);
    w->showOver(this);
    w->progress->setMaximum(5);
    introCounter = 0;
    connectTimer->start();
}

void mainWND::connectTimer_Action()
{
    // Nothing goes out between the blocks of a dump, and no tick runs inside a link box:
    // the tick waits for the next one.
    if (sendInProgress || linkBoxesOpen > 0 || !connectTimer->isActive())
        return;
    ++introCounter;
    if (introWND* w = introWND::existing())
        w->progress->setValue(introCounter);
    --connectTries;
    if (connectTries > 0) {
        emptyMidiBuffer();
        sendIdentifyFirmware();
        return;
    }
    giveUpPolling();
}

void mainWND::giveUpPolling()
{
    connectTimer->stop();
    showProgressWheel(false);
    productNameST->setText(QStringLiteral("No FCB1010 found"));
    setPowerLamp(PowerLamp::Red);
    butSendSysex->setEnabled(false);
    butSync->setEnabled(false);
    emptyMidiBuffer();
    if (nothingLoadedSinceStart()) {
        setDefaultFCBData();
        selectFirstPreset();
    }
    memoryAtStart.reset();
    introWND::closeShared();
}

void mainWND::butReceive_Action()
{
    if (sendInProgress)
        return;
    if (!midiUsable() || currentDest == 0) {
        startPolling(PollingStart::Receive); // only says why
        return;
    }
    // The received dump replaces the presets and the comments: ask first, as New does. Comments
    // dropped with "Don't Save" leave nothing to save, so no later question offers the empty list.
    if (GLOBAL_VARS::gMadeChanges && handleAskSaveChanges())
        return;
    if (!notesMayBeReplaced())
        return;
    buildDefaultNotes();
    GLOBAL_VARS::gSetWindowModified(this, false);
    startPolling(PollingStart::Receive);
}

void mainWND::butSync_Action()
{
    if (sendInProgress)
        return;
    sendGetCurrentPreset();
}

void mainWND::startRequestTimer()
{
    requestTimer->start(); // restarts the countdown when it runs
}

void mainWND::requestTimer_Action()
{
    requestTimer->stop();
    if (sendInProgress) {
        requestAfterSend = true;
        return;
    }
    if (!simMode)
        sendGetCurrentPreset();
}

void mainWND::UNOtimer_Action()
{
    UNOtimer->stop();
    unoWND notice(this);
    notice.showModalOver(this);
}

// ---------------------------------------------------------------- sending the dump

void mainWND::butSendSysex_Action()
{
    if (sendInProgress)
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
    buildSysex();
    SendSysexToFCB();
}

void mainWND::SendSysexToFCB()
{
    if (sendInProgress)
        return;
    using Sender = void (mainWND::*)(const QByteArray&);
    static constexpr Sender senders[] = {&mainWND::sendSysexToFCBFast, &mainWND::SendSysexToFCBBlockLARGE,
                                         &mainWND::SendSYSEXToFCBAudioInterface, &mainWND::SendSysexToFCBBlockSMALL};
    const int style = GLOBAL_VARS::gSYSEXSendStyle;
    if (style < 0 || style > 3)
        return;
    // The send reads its own copy: nothing that runs between blocks can change it.
    const QByteArray dump(reinterpret_cast<const char*>(sysexFCB.data()), static_cast<qsizetype>(sysexFCB.size()));
    setSendInProgress(true);
    (this->*senders[style])(dump);
    setSendInProgress(false);
}

void mainWND::setSendInProgress(bool on)
{
    sendInProgress = on;
    for (QPushButton* b : {butSendSysex, butReceive, butSync}) {
        if (on) {
            b->setProperty("vornEnabledBeforeSend", b->isEnabled());
            b->setEnabled(false);
        } else {
            b->setEnabled(b->property("vornEnabledBeforeSend").toBool());
        }
    }
    if (on)
        return;
    // What the router and the timers held back goes out now, in the order it came.
    if (dumpRequestAfterSend) {
        dumpRequestAfterSend = false;
        getFCBPresetsALL();
    }
    const bool preset = presetRequestAfterSend || (requestAfterSend && !simMode);
    presetRequestAfterSend = false;
    requestAfterSend = false;
    if (preset)
        sendGetCurrentPreset();
    if (closeAfterSend) {
        closeAfterSend = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void mainWND::sendSysexToFCBFast(const QByteArray& dump)
{
    const int result = sendSysexBytes(dump);
    if (result != MidiError::NoError)
        linkMessage(MidiError::message(QStringLiteral("Unable to identify midi device"), result));
}

bool mainWND::sendDumpInBlocks(const QByteArray& dump, int blockSize, bool pauseAfterLast, QProgressBar* bar,
                               int page)
{
    const int size = static_cast<int>(dump.size());
    const int blocks = (size + blockSize - 1) / blockSize;
    if (page == 2)
        bar->setValue(0);
    bar->setMaximum(page == 2 ? size : blocks);
    PagePanel2->setCurrentIndex(page);
    for (int k = 0; k < blocks; ++k) {
        bar->setValue(k + 1);
        QCoreApplication::processEvents();
        const int result = sendSysexBytes(dump.mid(k * blockSize, blockSize));
        if (result != MidiError::NoError) {
            // A dump with a hole in it is no use to the controller: stop at the first failure.
            PagePanel2->setCurrentIndex(0);
            bar->setValue(0);
            linkMessage(MidiError::message(QStringLiteral("Unable to send SYSEX"), result));
            return false;
        }
        if (blockSize > 1 && (k < blocks - 1 || pauseAfterLast))
            UI::instance().pause(0.5);
    }
    PagePanel2->setCurrentIndex(0);
    bar->setValue(0);
    return true;
}

void mainWND::SendSysexToFCBBlockLARGE(const QByteArray& dump) { sendDumpInBlocks(dump, 255, false, ProgressBar1, 1); }

void mainWND::SendSYSEXToFCBAudioInterface(const QByteArray& dump)
{
    sendDumpInBlocks(dump, 1, false, ProgressBar2, 2);
}

void mainWND::SendSysexToFCBBlockSMALL(const QByteArray& dump) { sendDumpInBlocks(dump, 3, true, ProgressBar1, 1); }

void mainWND::setPowerLamp(PowerLamp lamp)
{
    powerLamp = lamp;
    switch (lamp) {
    case PowerLamp::None: powerCanvas->setBackdrop(QPixmap()); break;
    case PowerLamp::Green: powerCanvas->setBackdrop(Pictures::greenpower()); break;
    case PowerLamp::Red: powerCanvas->setBackdrop(Pictures::redpower()); break;
    }
}
