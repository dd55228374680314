// The device link end to end: the real main window on the virtual network with an
// emulated FCB1010, time driven by calling the timer handlers.

#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "device/introWND.h"
#include "app/DataFolders.h"
#include "documents/CommentsLink.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QSlider>
#include <QTableWidget>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

using Request = FcbProtocol::Request;

namespace {

} // namespace

// Each firmware in the table gets its own harness. One tick sends the identify request, and
// delivering the reply names the unit, stops the connect timer and closes the Connecting window.
// Only firmware with a version above zero has its memory asked for.
TEST(DeviceLink, EachFirmwareIsNamedAndOnlyTwoXIsRead)
{
    for (const FcbProtocol::Firmware& f : FcbProtocol::firmwareTable()) {
        VornHarness h;
        h.fcb->setFirmware(f.code);
        h.fcb->fillMemory(f.code);
        auto* w = h.open();
        ASSERT_TRUE(w->link->connectTimer->isActive());
        ASSERT_NE(introWND::existing(), nullptr);
        h.tick();
        h.deliver();
        EXPECT_EQ(w->productNameST->text(), QString::fromLatin1(f.label));
        EXPECT_FALSE(w->link->connectTimer->isActive()) << f.label;
        EXPECT_EQ(introWND::existing(), nullptr) << f.label;
        // A version of zero marks firmware the link names but does not read. Those units get no
        // dump request and leave a red lamp.
        const bool read = f.version > 0;
        EXPECT_EQ(h.fcb->requestCount(Request::Dump), read ? 1 : 0) << f.label;
        if (read) {
            EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green) << f.label;
            EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
            EXPECT_EQ(GLOBAL_VARS::gFCBGlobal, h.fcb->channels());
            EXPECT_TRUE(GLOBAL_VARS::gSw1Latch);
            EXPECT_TRUE(GLOBAL_VARS::gFoundFCB1010);
            EXPECT_TRUE(w->butSendSysex->isEnabled() && w->butSync->isEnabled());
            EXPECT_FALSE(w->ProgressWheel1->isVisible());
            EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 1);
            EXPECT_EQ(w->StaticText2[1]->text(), QStringLiteral("256")); // the largest packet that began a SysEx
        } else {
            EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red) << f.label;
            EXPECT_FALSE(GLOBAL_VARS::gFoundFCB1010);
            // An unread reply is still saved, as the first numbered debug file.
            EXPECT_TRUE(QFile::exists(h.debugFolder() + QStringLiteral("/Debug_Midi_Sysex_0")));
        }
        // Only firmware labelled "Uno" starts the one-second Uno timer. Firing it shows a single
        // dialog with that title and stops the timer.
        const bool uno = QString::fromLatin1(f.label).startsWith(QStringLiteral("Uno"));
        EXPECT_EQ(w->UNOtimer->isActive(), uno) << f.label;
        EXPECT_EQ(w->UNOtimer->interval(), 1000);
        if (uno) {
            h.ui.dialogAnswers.push_back([](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Uno Firmware Detected"));
                return 1;
            });
            w->UNOtimer_Action();
            EXPECT_FALSE(w->UNOtimer->isActive());
            EXPECT_EQ(h.ui.dialogs.size(), 1u);
        }
        // No firmware in the table opens a message box; the join prints any that did.
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
    }
}

// Two codes that are not in the table. 0x00A0 is the interface's error reply. 0x0A00 is
// unrecognised, and its box shows the code in hex without leading zeros ("A00"). Neither code gets
// a dump request, and both leave a red lamp.
TEST(DeviceLink, InterfaceErrorAndUnknownReplies)
{
    struct Case {
        std::uint16_t code;
        const char* label;
        const char* box;
        bool errorFile;
    } cases[] = {
        {0x00A0, "MIDI Interface Err", "Perform a factory RESET on the FCB1010\nand ensure MERGE is disabled.", false},
        {0x0A00, "Unknown firmware", "Interface SYSEX Error: A00\nPlease send this number to Frelmont Support", true},
    };
    for (const Case& c : cases) {
        VornHarness h;
        h.fcb->setFirmware(c.code);
        auto* w = h.open();
        h.tick();
        h.deliver();
        EXPECT_EQ(w->productNameST->text(), QString::fromLatin1(c.label));
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_EQ(h.ui.boxes[0].text, QString::fromLatin1(c.box));
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
        EXPECT_EQ(h.fcb->requestCount(Request::Dump), 0);
        // Only the unrecognised code writes the INTERFACE_SYSEX_ERROR file, but both keep the raw
        // reply as the first numbered debug file.
        EXPECT_EQ(QFile::exists(h.debugFolder() + QStringLiteral("/INTERFACE_SYSEX_ERROR")), c.errorFile);
        QFile numbered(h.debugFolder() + QStringLiteral("/Debug_Midi_Sysex_0"));
        ASSERT_TRUE(numbered.open(QIODevice::ReadOnly));
        EXPECT_EQ(numbered.readAll(), bytesOf(h.fcb->replyWithCode(c.code)));
    }
}

// With no identify reply, each of the first five ticks sends one request and moves the Connecting
// window's progress to the tick's number. The sixth tick sends nothing and ends the run.
TEST(DeviceLink, NoAnswerGivesUpAfterFiveRequests)
{
    VornHarness h;
    h.fcb->setIdentifyReply(std::nullopt);
    auto* w = h.open();
    w->footButtonUP_Action(); // bank 1, no preset current: giving up shows preset 0 again
    for (int tick = 1; tick <= 5; ++tick) {
        h.tick();
        EXPECT_EQ(h.fcb->requestCount(Request::Identify), tick);
        ASSERT_NE(introWND::existing(), nullptr) << tick;
        EXPECT_EQ(introWND::existing()->progress->value(), tick);
        EXPECT_TRUE(w->link->connectTimer->isActive());
    }
    // Giving up loads the default image into memory, disables send and sync, and selects preset 0
    // with no lit foot button.
    h.tick();
    EXPECT_EQ(h.fcb->requestCount(Request::Identify), 5);
    EXPECT_FALSE(w->link->connectTimer->isActive());
    EXPECT_EQ(introWND::existing(), nullptr);
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("No FCB1010 found"));
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
    EXPECT_FALSE(w->butSendSysex->isEnabled());
    EXPECT_FALSE(w->butSync->isEnabled());
    const QByteArray image = DefaultImage::make();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data())));
    EXPECT_EQ(w->presetNumber, 0);
    EXPECT_EQ(w->litFootButton, 0);
    EXPECT_FALSE(w->ProgressWheel1->isVisible());
}

// An unrequested dump arriving after the first tick is taken as the memory and ends the polling
// run, the same as a reply would.
TEST(DeviceLink, ADumpIsTakenUnrequestedAndEndsAPollingRun)
{
    VornHarness h;
    h.fcb->setIdentifyReply(std::nullopt);
    h.fcb->fillMemory(9);
    auto* w = h.open();
    h.tick();
    h.fcb->pushDump();
    h.deliver();
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    EXPECT_FALSE(w->link->connectTimer->isActive());
    EXPECT_EQ(introWND::existing(), nullptr);
    // No later tick can load the default data over it: the run is over.
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));

    // And one with no polling run at all.
    h.fcb->fillMemory(10);
    h.fcb->pushDump();
    h.deliver();
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 2);
}

// The unit reports bank 3, button 7, which the window shows as preset 37 (bank times ten plus
// button).
TEST(DeviceLink, CurrentPresetReplySelectsThePreset)
{
    VornHarness h;
    h.fcb->fillMemory(3);
    h.fcb->setCurrentPreset(3, 7);
    auto* w = h.open();
    h.tick();
    h.deliver();
    EXPECT_EQ(w->bankNumber, 3);
    EXPECT_EQ(w->litFootButton, 7);
    EXPECT_EQ(w->presetNumber, 37);
    // The first byte of preset 37's 16-byte record holds the first program change. Its low seven
    // bits are the program, and a set top bit shows as an unticked box.
    const std::uint8_t pc1 = h.fcb->presets()[37 * 16];
    EXPECT_EQ(w->pcPU[0]->currentIndex(), pc1 & 0x7F);
    EXPECT_EQ(w->pcCB[0]->isChecked(), !(pc1 & 0x80));
    // The selected preset's row in the matrix starts with a bullet (U+2022).
    EXPECT_TRUE(cellAt(w->matrixLB, 37, 0)->text().startsWith(QChar(0x2022)));
}

// Covers three paths in order: receive, sync, and following what the pedalboard sends.
TEST(DeviceLink, ReceiveSyncAndFollowingThePedalboard)
{
    VornHarness h;
    h.fcb->fillMemory(4);
    auto* w = h.open();
    h.tick();
    h.deliver();
    h.fcb->clearRecords();

    // Receive: the modified mark goes, the memory is replaced by the new dump.
    GLOBAL_VARS::gSetWindowModified(w, true);
    h.fcb->fillMemory(5);
    h.ui.boxAnswers.push_back(1); // "Don't Save"
    // Answering "Don't Save" clears the modified mark and restarts polling, so the next tick and
    // delivery bring the new dump.
    w->butReceive_Action();
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_TRUE(w->link->connectTimer->isActive());
    h.tick();
    h.deliver();
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));

    h.fcb->clearRecords();
    w->butSync_Action();
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 1);

    // A burst of program changes asks once, when the timer fires after the last.
    h.fcb->clearRecords();
    // Each program change restarts the 100 ms request timer rather than sending a request, so ten
    // of them send none until the timer fires.
    for (int i = 0; i < 10; ++i) {
        h.fcb->sendFromPedal({{0, {0xC0, static_cast<std::uint8_t>(i)}}});
        h.deliver();
        EXPECT_TRUE(w->link->requestTimer->isActive());
    }
    EXPECT_EQ(w->link->requestTimer->interval(), 100);
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 0);
    w->link->requestTimer_Action();
    EXPECT_FALSE(w->link->requestTimer->isActive());
    EXPECT_EQ(h.fcb->requestCount(Request::CurrentPreset), 1);

    // A control change moves the pedal whose controller matches.
    h.deliver(); // the preset reply refills the editor first
    // Pedal 2's controller is set to 11, so the control change on controller 11 moves the second
    // slider and not the first.
    w->epPU[0]->setCurrentIndex(10);
    w->epPU[1]->setCurrentIndex(11);
    // The on-screen pedal moves within the preset's range; open it fully for this check.
    w->expressSlider[1]->setRange(0, 127);
    h.fcb->sendFromPedal({{0, {0xB0, 11, 90}}});
    h.deliver();
    EXPECT_EQ(w->expressSlider[1]->value(), 90);
}

// The box for an unrecognised reply opens inside the input handler. The dump is pushed and flushed
// while that box is open.
TEST(DeviceLink, ABoxDuringInputDoesNotDisturbTheNextMessage)
{
    VornHarness h;
    h.fcb->setFirmware(0x0A00); // unrecognised: its box opens from within the input handler
    h.fcb->fillMemory(6);
    auto* w = h.open();
    h.tick();
    // While the box is open, the pedalboard sends its dump in pieces.
    h.ui.onBox = [&](const ScriptedInteraction::Box&) {
        h.ui.onBox = nullptr;
        h.fcb->pushDump();
        h.fcb->flush();
    };
    h.fcb->flush();
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    // A green lamp and matching memory show the dump was parsed once the handler returned, not
    // lost or mixed into the reply being handled.
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green); // the dump was handled after the box
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
}

// For each style, the case gives the page and bar shown while the send waits between blocks, and
// the bar's maximum. Style 0 shows no page and never waits.
TEST(DeviceLink, SendShowsItsInstructionsAndEachStylesProgressPage)
{
    // How each style cuts and paces the dump: gui_LinkAlone. Here what the window shows.
    struct Case {
        int style;
        int page; // shown while the send waits between blocks
        QProgressBar* mainWND::*bar;
        int maximum;
    } cases[] = {
        {0, 0, nullptr, 0},
        {1, 1, &mainWND::ProgressBar1, 10},
        {2, 2, &mainWND::ProgressBar2, 2352},
        {3, 1, &mainWND::ProgressBar1, 784},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        VornHarness h;
        h.fcb->fillMemory(7);
        auto* w = h.open();
        h.tick();
        h.deliver();
        h.fcb->clearRecords();
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        h.ui.boxAnswers.push_back(0); // "Send"
        w->butSendSysex_Action();
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_EQ(h.ui.boxes[0].text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{QStringLiteral("The FCB1010 needs to be in Sysex Receive Mode."),
                               QStringLiteral("1. Power up the FCB1010 with the DOWN key pressed."),
                               QStringLiteral("2. Press the UP button 2 times (Config LED lights up)."),
                               QStringLiteral("3. Press the 7 button to receive the Sysex file."),
                               QStringLiteral("4. Click \"Send\" Button below."),
                               QStringLiteral("5. After LED on button 7 goes out, press DOWN button for 3 seconds.")}));
        EXPECT_EQ(h.ui.boxes[0].buttons, (QStringList{QStringLiteral("Send"), QStringLiteral("Cancel")}));
        // The callback runs once per wait, so the bar's value equals the number of blocks sent so
        // far.
        int waits = 0;
        h.finishSend([&] {
            ++waits;
            ASSERT_NE(c.bar, nullptr);
            EXPECT_EQ(w->PagePanel2->currentIndex(), c.page);
            EXPECT_EQ((w->*c.bar)->value(), waits); // the block just sent
            EXPECT_EQ((w->*c.bar)->maximum(), c.maximum);
        });
        // Only style 0 finishes without a wait.
        EXPECT_EQ(waits > 0, c.page != 0);
        ASSERT_EQ(h.fcb->receivedDumps().size(), 1u);
        // The dump is rebuilt from memory to compare it with what the unit received.
        w->buildSysex();
        EXPECT_EQ(h.fcb->receivedDumps()[0], bytesOf(w->sysexFCB));
        // When the send ends, the strip page, both bars at zero and the send button are back.
        EXPECT_EQ(w->PagePanel2->currentIndex(), 0);
        EXPECT_EQ(w->ProgressBar1->value(), 0);
        EXPECT_EQ(w->ProgressBar2->value(), 0);
        EXPECT_TRUE(w->butSendSysex->isEnabled());
    }
}

// Answer 1 cancels from the instructions box, and nothing reaches the network.
TEST(DeviceLink, CancelSendsNothingAndARefusedSendGivesTheStripAndTheButtonsBack)
{
    // Each style's refusal: gui_LinkAlone. Here what the window shows.
    VornHarness h;
    auto* w = h.open();
    h.tick();
    h.deliver();
    h.net->clearRecords();
    h.ui.boxAnswers.push_back(1); // Cancel
    w->butSendSysex_Action();
    EXPECT_TRUE(h.net->sysexSends().empty());

    h.ui.boxes.clear();
    // The network refuses the send with -5. Exactly one attempt is made, and a second box reports
    // the code with the system's text for it.
    h.net->failSysexTo(h.fcb->destination(), -5);
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    h.ui.boxAnswers.push_back(0);
    // The check runs inside the failure box, so the strip is already restored when the user reads
    // it.
    h.ui.onBox = [&](const ScriptedInteraction::Box& box) {
        if (box.text.startsWith(QStringLiteral("Unable"))) {
            EXPECT_EQ(w->PagePanel2->currentIndex(), 0) << "the strip is back before the box";
        }
    };
    w->butSendSysex_Action();
    h.ui.onBox = nullptr;
    EXPECT_EQ(h.net->sysexSends().size(), 1u);
    ASSERT_EQ(h.ui.boxes.size(), 2u);
    EXPECT_EQ(h.ui.boxes[1].text, QStringLiteral("Unable to send SYSEX\nError : -5 (Input/output error)"));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_TRUE(w->butSendSysex->isEnabled());
    EXPECT_TRUE(w->butReceive->isEnabled());
}

// For every style, anything that arrives or is asked for during a send is held back. When the send
// ends, only the dump request and the current-preset request follow it.
TEST(DeviceLink, TheSendLockKeepsEverythingOutInEveryStyleAndTheHeldRequestsFollow)
{
    for (int style : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        VornHarness h;
        auto* w = h.open();
        h.tick();
        h.deliver();
        h.net->clearRecords();
        h.fcb->clearRecords();
        w->buildSysex();
        const QByteArray sent = bytesOf(w->sysexFCB);
        // Each request stays on the wire for a poll, so even "Fast" leaves the event loop free.
        h.net->setSysexPolls(2);
        GLOBAL_VARS::gSYSEXSendStyle = style;
        h.ui.boxAnswers.push_back(0); // "Send"
        w->butSendSysex_Action();
        ASSERT_TRUE(w->link->sending());
        // What could happen while the event loop runs inside the send:
        EXPECT_FALSE(w->butSendSysex->isEnabled());
        EXPECT_FALSE(w->butReceive->isEnabled());
        EXPECT_FALSE(w->butSync->isEnabled());
        // an identify reply (the router would ask for the dump), an unrequested dump (it would
        // ask for the current preset) and a channel message,
        const auto reply = h.fcb->replyWithCode(0x1E0D);
        h.fcb->sendFromPedal({{0, std::vector<std::uint8_t>(reply.begin(), reply.end())}});
        h.fcb->pushDump();
        h.fcb->flush();
        w->sendProgramChange(0, 5);
        // the timers and the buttons,
        w->link->startPolling();
        w->link->connectTimer_Action();
        w->link->startRequestTimer();
        w->link->requestTimer_Action();
        w->butSync_Action();
        w->butSendSysex_Action();
        // Closing is refused while the send runs. Two rounds of completing the wire and finishing
        // the send drain it.
        EXPECT_FALSE(w->close()); // waits for the send
        completeWire(*w->link);
        h.finishSend();
        completeWire(*w->link);
        h.finishSend();
        EXPECT_FALSE(w->link->sending());

        ASSERT_EQ(h.fcb->receivedDumps().size(), 1u);
        EXPECT_EQ(h.fcb->receivedDumps()[0], sent);
        // None of the held input reached the unit: no other messages and no packet sends, so the
        // program change was dropped.
        EXPECT_TRUE(h.fcb->otherMessages().empty());
        EXPECT_TRUE(h.net->packetSends().empty());
        EXPECT_EQ(h.ui.boxes.size(), 1u); // only the instructions
        // The blocks, whole, then what waited: the dump request, then the current-preset request.
        const auto& sends = h.net->sysexSends();
        ASSERT_EQ(h.fcb->requests().size(), 2u);
        EXPECT_EQ(h.fcb->requests()[0].request, Request::Dump);
        EXPECT_EQ(h.fcb->requests()[1].request, Request::CurrentPreset);
        ASSERT_GE(sends.size(), 2u);
        QByteArray blocks;
        // The last two sends are the held requests, and every send before them is a block.
        // Concatenated, the blocks must equal the built dump.
        for (std::size_t i = 0; i + 2 < sends.size(); ++i)
            blocks += sends[i].data;
        EXPECT_EQ(blocks, sent);
        EXPECT_TRUE(w->butSendSysex->isEnabled());
        EXPECT_TRUE(w->butReceive->isEnabled());
        EXPECT_TRUE(w->butSync->isEnabled());
        h.deliver();
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    }
}

// Run once with automatic update checks on and once with them off. Unticked, the end of the run
// stops a timer that was already pending.
TEST(DeviceLink, TheEndOfAPollingRunArmsTheQuietUpdateCheck)
{
    for (bool ticked : {true, false}) {
        VornHarness h;
        auto* w = h.open();
        w->autoUPDCB->setChecked(ticked);
        w->chkUPDTimer->start(); // one still pending from an earlier run
        h.tick();
        h.deliver(); // the identify reply closes the Connecting window
        // When ticked, the check is armed for 10 seconds after the identify reply ends the run.
        EXPECT_EQ(w->chkUPDTimer->isActive(), ticked);
        EXPECT_EQ(w->chkUPDTimer->interval(), 10000);
        if (ticked) {
            // Firing the quiet check stops the timer and opens no box.
            w->chkUPDTimer_Action();
            EXPECT_FALSE(w->chkUPDTimer->isActive());
            EXPECT_TRUE(h.ui.boxes.empty()); // a quiet check says nothing
        }
    }
}

// A dump pushed from the unit during the first wait must not re-enable send or sync before the
// send ends.
TEST(DeviceLink, ADumpArrivingDuringASendLeavesSendAndSyncOffUntilItsEnd)
{
    VornHarness h;
    h.fcb->fillMemory(4);
    auto* w = h.open();
    h.tick();
    h.deliver();
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    h.ui.boxAnswers.push_back(0); // "Send"
    w->butSendSysex_Action();
    bool pushed = false;
    h.finishSend([&] {
        // std::exchange makes the push happen only at the first wait. Later waits only check the
        // buttons.
        if (!std::exchange(pushed, true)) {
            h.fcb->fillMemory(9); // another memory than the one being sent
            h.fcb->pushDump();
            h.deliver();
        }
        EXPECT_FALSE(w->butSendSysex->isEnabled());
        EXPECT_FALSE(w->butSync->isEnabled());
    });
    ASSERT_TRUE(pushed);
    // After the send ends, memory matches the unit's presets, and send and sync are enabled again.
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
    EXPECT_TRUE(w->butSendSysex->isEnabled());
    EXPECT_TRUE(w->butSync->isEnabled());
}

// A close at the first wait leaves the window visible, and the dump is still received whole.
TEST(DeviceLink, AQuitDuringASendClosesVornWhenTheSendEnds)
{
    VornHarness h;
    auto* w = h.open();
    h.tick();
    h.deliver();
    QPointer<mainWND> window(w);
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    h.ui.boxAnswers.push_back(0); // "Send"
    w->butSendSysex_Action();
    bool quit = false;
    h.finishSend([&] {
        if (!std::exchange(quit, true)) {
            w->close();
            EXPECT_TRUE(w->isVisible()) << "closed under a half-sent dump";
        }
    });
    EXPECT_EQ(h.fcb->receivedDumps().size(), 1u);
    // Processing posted events and deferred deletes lets the close requested during the send take
    // effect. The pointer is then null or the window is hidden.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST(DeviceLink, AReceivedDumpBringsTheCommentsFileItsPresetsLink)
{
    VornHarness h;
    h.fcb->fillMemory(4);
    // The 16-byte record of the link preset is reset to all off before the name "Gig" is embedded
    // in it.
    auto record = std::span<std::uint8_t, 16>(h.fcb->presets().data() + 16 * CommentsLink::kLinkPreset, 16);
    std::copy(PresetRecord::kAllOff.begin(), PresetRecord::kAllOff.end(), record.begin());
    CommentsLink::embed(record, QStringLiteral("Gig"));
    auto* w = h.open();
    // The comments file must exist before the dump arrives. Its lines are the comments for presets
    // 0 and 1.
    const QString folder = DataFolders::folder(DataFolders::kComments);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/Gig"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Clean\nCrunch\n");
    file.close();
    h.tick();
    h.deliver();
    // Reading the dump picks up the embedded name as the notes file and loads its lines.
    EXPECT_EQ(GLOBAL_VARS::gNotesFileName, QStringLiteral("Gig"));
    EXPECT_EQ(w->noteComment(0), QStringLiteral("Clean"));
    EXPECT_EQ(w->noteComment(1), QStringLiteral("Crunch"));
}
