// What the strip, the lamp and the link's commands show when the interface goes while a box or
// question is open, during a search or a send, at start and after the Preferences, on the real
// ALSA backend over the model of the kernel (a USB interface, client 20, cabled to the emulated
// FCB1010, and Midi Through, client 14); and the commands while a send holds the wire.

#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "app/prefsWND.h"
#include "device/introWND.h"
#include "loopback/loopbackWND.h"
#include "tests/platform/AlsaWindowRig.h"
#include "tests/support/PreferencesAnswer.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using Request = FcbProtocol::Request;

namespace {

// Row text under which the second interface, plugged in by some cases as "Other Interface" /
// "Other MIDI 1", appears in the port popups: interface name and port name joined by a colon.
const QString kOther = QStringLiteral("Other Interface:Other MIDI 1");

// Removes the interface's client from the kernel model, then settles so the window has already
// handled the removal before the caller checks anything.
void pull(VornHarness& h)
{
    h.kernel->unplug(h.interfaceClient);
    h.settle();
}

// The interface is pulled while the first box is open, as the user may do while reading it.
void pullWhileTheFirstBoxIsOpen(VornHarness& h)
{
    // onBox fires for every box shown; the flag captured by the mutable lambda and flipped by
    // std::exchange makes only the first box pull the cable, so later boxes (such as the gone box)
    // pass through without a second unplug of a client that no longer exists.
    h.ui.onBox = [&h, pulled = false](const ScriptedInteraction::Box&) mutable {
        if (!std::exchange(pulled, true))
            pull(h);
    };
}

// Flips the lowest bit of the first preset byte and marks the window modified, so an unsaved
// change exists and Receive or an arriving dump has to ask about it first.
void edit(mainWND* w)
{
    GLOBAL_VARS::gFCB[0] ^= 0x01;
    GLOBAL_VARS::gSetWindowModified(w, true);
}

void savePorts(const QString& in, const QString& out)
{
    Preferences p;
    p.midiIn = in;
    p.midiOut = out;
    // ASSERT_TRUE inside a void helper returns from the helper only; the calling test goes on
    // after a failed write.
    ASSERT_TRUE(writePreferences(preferencesPath(), p));
}

// Nothing talks to the unit, and the strip and the lamp say why.
void expectGoneState(mainWND* w)
{
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
    // The button's objectName is streamed so that a failure names the button that stayed enabled.
    for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync, w->BUTSymMode})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    EXPECT_FALSE(w->link->connectTimer->isActive());
    EXPECT_FALSE(w->link->sendRunning());
}

} // namespace

TEST(LinkStatusShown, TheInterfaceGoneWhileABoxOrQuestionIsOpen)
{
    // answers are the box button indexes queued before act runs; an empty lastBox means exactly
    // one box is expected and the gone box is not checked; after holds the checks that only that
    // case needs.
    struct Case {
        const char* what;
        std::vector<int> answers;
        std::function<void(VornHarness&)> act;
        QString lastBox;
        std::function<void(VornHarness&)> after;
    } cases[] = {
        {"Receive's question, Don't Save: no dump comes, so the edit and its mark stay", {1},
         [](VornHarness& h) {
             edit(h.w);
             // Receive first asks about the unsaved edit; that first box triggers the pull, and
             // answer 1 (Don't Save) then runs into a link that is gone.
             h.w->butReceive_Action();
         },
         kGoneBox,
         [](VornHarness& h) {
             EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
             EXPECT_TRUE(h.w->isWindowModified());
             // No Identify reached the emulated unit, because the link was already gone when
             // Receive went ahead.
             EXPECT_EQ(h.fcb->requestCount(Request::Identify), 0);
             // Quit still asks about the edit.
             const std::size_t before = h.ui.boxes.size();
             h.ui.boxAnswers.push_back(2); // Cancel
             // With Cancel queued, Event_CancelClose is expected to return true after showing
             // exactly one more box, the save question.
             EXPECT_TRUE(h.w->Event_CancelClose());
             ASSERT_EQ(h.ui.boxes.size(), before + 1);
             EXPECT_TRUE(h.ui.boxes.back().text.startsWith(QStringLiteral("Do you want to save changes")));
         }},
        {"a dump's question, Don't Save: the dump is taken, the strip still says gone", {1},
         [](VornHarness& h) {
             edit(h.w);
             // The emulated unit pushes a dump on its own; because of the edit, the window asks
             // before taking it, and the pull happens while that question is open.
             h.fcb->pushDump();
             h.settle();
         },
         {},
         [](VornHarness& h) {
             EXPECT_FALSE(GLOBAL_VARS::gMadeChanges) << "the dump was taken";
             // The memory now matches the unit's presets as refilled with 6 below, not the edited
             // memory, so the dump was applied even though the link had gone.
             EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
         }},
        {"Send's instructions, Send: nothing went out, so no count of bytes", {0},
         [](VornHarness& h) { h.w->butSendSysex_Action(); }, kGoneBox,
         [](VornHarness& h) { EXPECT_EQ(h.fcb->receivedDumps().size(), 0u); }},
    };
    // Each case builds its own harness, so no box, record or global state from one case carries
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h(onAlsa());
        h.fcb->fillMemory(5);
        auto* w = h.open();
        // A first full receive gives the window a known memory and a green lamp before the case
        // begins.
        identifyAndReceive(h);
        ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        // Clearing records makes later request counts cover only what act causes; the refill with
        // 6 makes the unit's memory differ from the window's, so a dump that was taken can be told
        // apart.
        h.fcb->clearRecords();
        h.fcb->fillMemory(6);
        // Armed only after the receive, so no box shown during the setup can trigger the pull.
        pullWhileTheFirstBoxIsOpen(h);
        h.ui.boxAnswers.assign(c.answers.begin(), c.answers.end());
        c.act(h);
        h.settle();
        // One box when lastBox is empty, otherwise two: the question or instructions, then the
        // gone box; the joined texts appear in the failure message.
        ASSERT_EQ(h.ui.boxes.size(), c.lastBox.isEmpty() ? 1u : 2u) << qPrintable(h.ui.boxTexts().join('|'));
        if (!c.lastBox.isEmpty()) {
            EXPECT_EQ(h.ui.boxes.back().text, c.lastBox);
        }
        expectGoneState(w);
        // Nothing was routed to the through port either.
        EXPECT_TRUE(h.kernel->throughBytes().isEmpty());
        c.after(h);
        h.ui.onBox = nullptr;
    }
}

TEST(LinkStatusShown, TheLoopbackTestWhileGoneSaysTheInterfaceIsNotConnected)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    // The callback runs while the loopback dialog is open; it pulls the cable, clicks Send inside
    // the dialog, and its return value becomes the dialog's result.
    h.ui.dialogAnswers.push_back([&h](QDialog* d) {
        auto* lw = qobject_cast<loopbackWND*>(d);
        EXPECT_NE(lw, nullptr);
        if (lw) {
            pull(h);
            lw->sendBTN->click();
            h.settle();
        }
        return 0;
    });
    w->_HelpLoopBackTest_Action();
    // The only box is the gone box, shown by the Send inside the dialog.
    EXPECT_EQ(h.ui.boxTexts(), QStringList{kGoneBox});
    EXPECT_TRUE(h.kernel->throughBytes().isEmpty());
    expectGoneState(w);
}

TEST(LinkStatusShown, TheStripSaysGoneWhenTheBoxOfASendPulledInItsPauseOpens)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    // Block-L is needed here because the test needs a Pausing state between blocks to pull in.
    GLOBAL_VARS::gSYSEXSendStyle = 1; // Block-L: blocks with pauses between them
    h.ui.boxAnswers.push_back(0);     // "Send"
    w->butSendSysex_Action();
    // Steps the send and advances the kernel clock by 10'000 between steps until it pauses;
    // SendSteps caps the number of steps, and a false from stepSend also ends the loop.
    for (SendSteps steps; w->link->send() != DeviceLink::Send::Pausing && steps.more() && stepSend(*w->link);)
        h.kernel->advance(10'000);
    ASSERT_EQ(w->link->send(), DeviceLink::Send::Pausing);
    QString stripAtBox;
    mainWND::PowerLamp lampAtBox = mainWND::PowerLamp::None;
    // Records the strip and the lamp at the moment the box appears, so the test can prove they
    // changed before the box, not only after it closed.
    h.ui.onBox = [&](const ScriptedInteraction::Box&) {
        stripAtBox = w->productNameST->text();
        lampAtBox = w->powerLamp;
    };
    pull(h);
    // Two boxes: the Send instructions answered above, then the box about the unplug during the
    // send.
    ASSERT_EQ(h.ui.boxes.size(), 2u) << qPrintable(h.ui.boxTexts().join('|'));
    EXPECT_TRUE(h.ui.boxes[1].text.startsWith(QStringLiteral("The MIDI interface was unplugged during the send")));
    EXPECT_EQ(stripAtBox, QStringLiteral("MIDI interface gone"));
    EXPECT_EQ(lampAtBox, mainWND::PowerLamp::Red);
    h.ui.onBox = nullptr;
    expectGoneState(w);
}

TEST(LinkStatusShown, ASearchUnderWayEndsQuietlyWhenTheInterfaceGoes)
{
    struct Case {
        const char* what;
        bool byReceive;
    } cases[] = {{"the search at start", false}, {"a search of Receive", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h(onAlsa());
        // With no Identify reply, the start-up search keeps polling, so it is still under way when
        // the cable is pulled.
        h.fcb->setIdentifyReply(std::nullopt); // a unit that stays silent
        auto* w = h.open();
        ASSERT_TRUE(w->link->connectTimer->isActive());
        if (c.byReceive)
            w->butReceive_Action();
        // The checks below expect bank 3 and lit foot button 5 for preset 35; any load during the
        // search would move them.
        h.showPreset(35);
        h.tick();
        pull(h);
        // Further ticks after the pull; no search may continue, show anything or give up during
        // them.
        for (int tick = 0; tick < 8; ++tick)
            h.tick();
        expectGoneState(w);
        EXPECT_EQ(introWND::existing(), nullptr);
        EXPECT_FALSE(w->ProgressWheel1->isVisible());
        // Nothing was loaded over what the user looks at.
        EXPECT_EQ(w->bankNumber, 3);
        EXPECT_EQ(w->litFootButton, 5);

        // Back: no search gave up, so Send and Sync are as they were.
        h.plugInterface(24);
        h.settle();
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
        EXPECT_TRUE(w->butSendSysex->isEnabled());
        // No box at all across the whole case: neither the pull nor the return may ask or report
        // anything.
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
    }
}

TEST(LinkStatusShown, GoneFromTheStartAfterThePreferencesAndWithOnlyTheInputMissing)
{
    struct Case {
        const char* what;
        // prepare runs on the kernel model before the window opens; afterOpen is optional and its
        // emptiness is checked before calling it.
        std::function<void(FakeSequencerKernel&)> prepare;
        QString savedIn, savedOut;
        std::function<void(VornHarness&)> afterOpen;
    } cases[] = {
        {"the saved interface missing at start", [](FakeSequencerKernel& k) { k.unplug(20); }, kUsb, kUsb, {}},
        {"Preferences OK with only the device number changed", {}, {}, {},
         [](VornHarness& h) {
             identifyAndReceive(h);
             pull(h);
             // Preferences OK with only the device number changed must not bring the link back
             // from gone.
             preferencesOk(h, nextDeviceNumber);
         }},
        {"only the chosen input pulled",
         [](FakeSequencerKernel& k) { k.plugInterface("Other Interface", "Other MIDI 1", 21); }, kOther, kUsb,
         [](VornHarness& h) {
             // Only the input's client, 21, goes; the saved output, kUsb, stays plugged, yet the
             // state must still be gone.
             h.kernel->unplug(21);
             h.settle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h(onAlsa(true, c.prepare));
        // Written before open, so the window reads these ports at start as on a real launch.
        savePorts(c.savedIn, c.savedOut);
        auto* w = h.open();
        if (c.afterOpen)
            c.afterOpen(h);
        expectGoneState(w);
        // Becoming gone, or starting out gone, shows no box.
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));

        h.fcb->clearRecords();
        // A Receive while gone shows the gone box once and sends no Identify, even with ticks
        // given for a search to run.
        w->butReceive_Action();
        for (int tick = 0; tick < 8; ++tick)
            h.tick();
        h.settle();
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kGoneBox});
        EXPECT_EQ(h.fcb->requestCount(Request::Identify), 0);
        EXPECT_TRUE(h.kernel->throughBytes().isEmpty());
        expectGoneState(w);
    }
}

TEST(LinkStatusShown, PulledAndPutBackBeforeAnythingLookedIsBack)
{
    // Under a new number, and under its old one (as the kernel usually numbers it again).
    for (bool sameNumber : {false, true}) {
        SCOPED_TRACE(sameNumber ? "the same client number" : "a new client number");
        VornHarness h(onAlsa());
        auto* w = h.open();
        identifyAndReceive(h);
        // Unplug and replug happen before any settle, so the window first sees both changes
        // together.
        h.kernel->unplug(h.interfaceClient);
        h.plugInterface(sameNumber ? h.interfaceClient : 24);
        h.settle();
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
        // The lamp stays green because no new search threw away what the unit reported before.
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green) << "the unit's memory is still the one received";
        EXPECT_TRUE(w->butSendSysex->isEnabled());
    }
}

TEST(LinkStatusShown, APortPickedInThePreferencesAfterAnotherAppearedIsTheOnePicked)
{
    // A second interface on client 22 exists from the start.
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.plugInterface("Other Interface", "Other MIDI 1", 22); }));
    auto* w = h.open();
    identifyAndReceive(h);
    // Listed between ours and the one the user picks, while the dialog shows the lists of before.
    preferencesOk(h, [&h](prefsWND& p) {
        // A third interface, on client 21, appears while the dialog is open; settle updates the
        // main window's lists, but the dialog still shows the lists from when it opened.
        h.kernel->plugInterface("Early Interface", "Early MIDI 1", 21);
        h.settle();
        // Picked by text, so the port must be resolved by its name and not by a row index that
        // shifted in the main window.
        p.midiOutPortPU->setCurrentIndex(p.midiOutPortPU->findText(kOther));
    });
    EXPECT_EQ(w->midiOutPortPU->currentText(), kOther);
    EXPECT_EQ(w->midiOutChoice(), kOther);
    EXPECT_EQ(w->midiInPortPU->currentText(), kUsb);
    // A new output restarts the search.
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("Polling MIDI devices..."));
}

TEST(LinkStatusShown, AHeldSimNoteEndsWhenTheInterfaceIsBackWithoutABoxMeanwhile)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    // Zeroing the global block puts every channel byte at 0 for the sim note.
    GLOBAL_VARS::gFCBGlobal.fill(0);
    // Preset 0 plays only its note, 60.
    RecordBytes r{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 0x80, 0, 0x80, 0, 127, 0x80, 0, 127, 60};
    setPresetRecord(0, r);
    w->BUTSymMode->click();
    ASSERT_TRUE(w->simMode);
    const QByteArray noteOn("\x90\x3C\x64", 3);
    const QByteArray noteOff("\x80\x3C\x00", 3);
    // Pressing foot button 0 in sim mode plays preset 0's note out of client 20.
    w->footButton_MouseDown(0);
    h.settle();
    ASSERT_TRUE(h.kernel->wireOut(20).endsWith(noteOn));

    // Pulling ends sim mode, and the later mouse up, while the link is gone, must show no box.
    pull(h); // with the foot button held
    EXPECT_FALSE(w->simMode);
    w->footButton_MouseUp(0);
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));

    h.plugInterface(24);
    h.settle();
    // After the return under client 24, the whole wire output there is one note off: the held note
    // is ended once the link is back.
    EXPECT_EQ(h.kernel->wireOut(24), noteOff);
    EXPECT_FALSE(w->inSendStatus);
    // A second mouse up must add nothing, so the note is not ended twice.
    w->footButton_MouseUp(0);
    h.settle();
    EXPECT_EQ(h.kernel->wireOut(24), noteOff) << "the note ended once";
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
}

TEST(LinkStatusShown, WithoutAnInputPortNothingIsAsked)
{
    // This harness uses the virtual MIDI service, where creating the input port fails with -51.
    VornHarness h({.withFcb = true, .prepare = [](VirtualMidiService& net) { net.failInputPort(-51); }});
    auto* w = h.open();
    EXPECT_EQ(h.ui.boxTexts(), QStringList{QStringLiteral("There was an error: -51")});
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("No MIDI sources found"));
    EXPECT_FALSE(w->link->connectTimer->isActive());
    for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync, w->BUTSymMode})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
    // Asked anyway: a click on its way, the device number changed in the Preferences.
    w->butReceive_Action();
    preferencesOk(h, nextDeviceNumber);
    for (int tick = 0; tick < 8; ++tick)
        h.tick();
    h.deliver();
    EXPECT_TRUE(h.net->sysexSends().empty());
    EXPECT_EQ(h.fcb->requestCount(Request::Identify), 0);
    // Still only the error box from opening.
    EXPECT_EQ(h.ui.boxes.size(), 1u) << qPrintable(h.ui.boxTexts().join('|'));
}

TEST(LinkStatusShown, ALoopbackSendThatOutlivesItsWindowHoldsTheWire)
{
    MidiEndpointRef other = 0;
    // An extra destination, "Other" on device "Box", gives the Preferences a second output to
    // pick.
    VornHarness h({.withFcb = true, .prepare = [&](VirtualMidiService& net) {
                       other = net.addDestination(QStringLiteral("Other"), QStringLiteral("Box"));
                   }});
    auto* w = h.open();
    // One tick and one delivery finish the identification, so Send is enabled before the loopback
    // test.
    h.tick();
    h.deliver();
    ASSERT_TRUE(w->butSendSysex->isEnabled());
    const MidiEndpointRef chosen = w->currentDest;
    const QString chosenText = w->midiOutChoice();
    // A send in blocks with pauses keeps running after the loopback dialog closes.
    GLOBAL_VARS::gSYSEXSendStyle = 1; // blocks with pauses: the send outlives the window
    h.ui.dialogAnswers.push_back([](QDialog* d) {
        auto* lw = qobject_cast<loopbackWND*>(d);
        EXPECT_NE(lw, nullptr);
        if (lw)
            lw->sendBTN->click();
        return 0;
    });
    w->_HelpLoopBackTest_Action();
    // The send holds the wire after its window is gone, so Receive, Send and Sync stay disabled.
    ASSERT_TRUE(w->link->sendRunning());
    for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync})
        EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());

    bool portsOffered = true;
    preferencesOk(h, [&portsOffered](prefsWND& p) {
        // Notes whether either port popup was offered, then tries to pick "Box:Other" anyway;
        // neither the choice nor currentDest may change while the send runs.
        portsOffered = p.midiOutPortPU->isEnabled() || p.midiInPortPU->isEnabled();
        p.midiOutPortPU->setCurrentIndex(p.midiOutPortPU->findText(QStringLiteral("Box:Other")));
    });
    EXPECT_FALSE(portsOffered);
    EXPECT_EQ(w->midiOutChoice(), chosenText);
    EXPECT_EQ(w->currentDest, chosen);
    EXPECT_NE(w->currentDest, other);

    h.finishSend();
    // Once the send finishes, the three buttons come back.
    for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync})
        EXPECT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
}
