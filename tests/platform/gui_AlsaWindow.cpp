// The main window on the real ALSA backend over a model of the kernel's sequencer: a USB
// interface (client 20) cabled to the emulated FCB1010, and "Midi Through".

#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "app/prefsWND.h"
#include "loopback/loopbackWND.h"
#include "tests/platform/AlsaWindowRig.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>

using Request = FcbProtocol::Request;

namespace {

QByteArray bytesOf(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

} // namespace

TEST(AlsaWindow, IdentifyReceiveAndAChannelMessage)
{
    VornHarness h(onAlsa());
    h.fcb->fillMemory(11);
    auto* w = h.open();
    EXPECT_EQ(w->midiOutPortPU->currentText(), QStringLiteral("USB MIDI Interface:USB MIDI Interface MIDI 1"));
    EXPECT_EQ(w->midiInPortPU->currentText(), QStringLiteral("USB MIDI Interface:USB MIDI Interface MIDI 1"));
    identifyAndReceive(h);
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
    EXPECT_EQ(h.fcb->requestCount(Request::Identify), 1);
    EXPECT_EQ(h.fcb->requestCount(Request::Dump), 1);
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    EXPECT_TRUE(w->butSendSysex->isEnabled());
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
    EXPECT_EQ(GLOBAL_VARS::gFCBGlobal, h.fcb->channels());

    const QByteArray before = h.kernel->wireOut(h.interfaceClient);
    w->sendProgramChange(2, 9);
    h.settle();
    EXPECT_EQ(h.kernel->wireOut(h.interfaceClient).mid(before.size()), QByteArray::fromHex("c209"));
    EXPECT_TRUE(h.ui.boxes.empty());
}

TEST(AlsaWindow, EachSendStyleDeliversTheWholeDumpAndBackToBackFastSendsLoseNothing)
{
    struct Case {
        int style;
        int sends;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", sends " << c.sends);
        VornHarness h(onAlsa());
        h.fcb->fillMemory(5);
        auto* w = h.open();
        identifyAndReceive(h);
        h.fcb->clearRecords();
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        for (int k = 0; k < c.sends; ++k) {
            h.ui.boxAnswers.push_back(0); // "Send"
            w->butSendSysex_Action();
            // The next send starts as soon as this one is over: the clock moves only 10 ms a step.
            for (SendSteps steps; w->link->sendRunning() && steps.more();) {
                h.kernel->advance(10'000);
                stepSend(*w->link);
                h.alsa->readPending();
            }
            ASSERT_FALSE(w->link->sendRunning());
        }
        h.settle();
        ASSERT_EQ(h.ui.boxes.size(), static_cast<std::size_t>(c.sends)) << qPrintable(h.ui.boxTexts().join('|'));
        EXPECT_EQ(h.kernel->droppedBytes(h.interfaceClient), 0);
        w->buildSysex();
        ASSERT_EQ(h.fcb->receivedDumps().size(), static_cast<std::size_t>(c.sends));
        for (const QByteArray& got : h.fcb->receivedDumps())
            EXPECT_EQ(got, bytesOf(std::vector<std::uint8_t>(w->sysexFCB.begin(), w->sysexFCB.end())));
    }
}

TEST(AlsaWindow, AFastSendIsOverOnceItsLastByteHasSurelyLeftAndNoLater)
{
    VornHarness h(onAlsa());
    h.fcb->fillMemory(8);
    auto* w = h.open();
    identifyAndReceive(h);
    h.fcb->clearRecords();
    GLOBAL_VARS::gSYSEXSendStyle = 0;
    // The model's clock moves a millisecond between two looks of the link's timers, and only then.
    h.kernel->setStepPerReading(0);
    h.ui.boxAnswers.push_back(0); // "Send"
    const std::int64_t start = h.kernel->now();
    w->butSendSysex_Action();
    for (SendSteps steps; w->link->sendRunning() && steps.more();) {
        h.kernel->advance(1000);
        stepSend(*w->link);
    }
    const std::int64_t took = h.kernel->now() - start;
    // The wire time of the whole dump, and the slack of an interface that starts late.
    const std::int64_t wire = 2352 * AlsaMidiService::kMicrosPerByte + AlsaMidiService::kWireSlackMicros;
    EXPECT_FALSE(w->link->sendRunning());
    EXPECT_GE(took, wire) << "told done while bytes may still have been on the wire";
    EXPECT_LE(took, wire + 2000) << "the paced send crawls";
    EXPECT_EQ(h.kernel->buffered(h.interfaceClient), 0);
    h.settle();
    EXPECT_EQ(h.fcb->receivedDumps().size(), 1u);
}

TEST(AlsaWindow, LoopbackTestOverMidiThroughInEveryStyle)
{
    for (int style = 0; style < 4; ++style) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        // Only "Midi Through" is left: it is input and output.
        VornHarness h(onAlsa(false, [](FakeSequencerKernel& k) { k.unplug(20); }));
        auto* w = h.open();
        ASSERT_EQ(w->midiOutPortPU->currentText(), QStringLiteral("Midi Through:Midi Through Port-0"));
        GLOBAL_VARS::gSYSEXSendStyle = style;
        std::array<loopbackWND::Result, 6> results{};
        h.ui.dialogAnswers.push_back([&](QDialog* d) {
            auto* lw = qobject_cast<loopbackWND*>(d);
            EXPECT_NE(lw, nullptr);
            if (!lw)
                return 0;
            lw->sendBTN->click();
            h.settle();
            EXPECT_FALSE(lw->SYSEXTIMEOUT->isActive()) << "the echo came back";
            if (lw->recvTimer->isActive())
                lw->recvTimer_Action();
            for (int step = 0; step < 6 && lw->verifyTimer->isActive(); ++step)
                lw->verifyTimer_Action();
            for (int n = 0; n < 6; ++n)
                results[static_cast<std::size_t>(n)] = lw->result(n);
            return 0;
        });
        w->Event_EnableMenuItems();
        QAction* item = w->menuBar1->item(QStringLiteral("HelpLoopBackTest"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        for (loopbackWND::Result r : results)
            EXPECT_EQ(r, loopbackWND::Result::Same);
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
    }
}

TEST(AlsaWindow, AnInterfaceUnpluggedAndPluggedBackIsUsedAgain)
{
    // Another interface stays plugged in: with ours away it becomes the first row, and ours
    // comes back after it in the kernel's order, so only its name finds it again.
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.plugInterface("Other Interface", "Other MIDI 1", 21); }));
    h.fcb->fillMemory(3);
    auto* w = h.open();
    identifyAndReceive(h);
    ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    const QString chosen = w->midiOutPortPU->currentText();
    ASSERT_EQ(chosen, QStringLiteral("USB MIDI Interface:USB MIDI Interface MIDI 1"));
    w->midiCHPU->setCurrentIndex(4);

    h.kernel->unplug(h.interfaceClient);
    h.settle();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
    EXPECT_EQ(w->midiOutChoice(), chosen) << "the choice is kept while the interface is away";

    // Back under another client number: found by its name, input and output connected again.
    h.plugInterface(24);
    h.settle();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
    EXPECT_EQ(w->midiOutPortPU->currentText(), chosen);
    EXPECT_EQ(w->midiInPortPU->currentText(), chosen);
    EXPECT_EQ(w->midiCHPU->currentIndex(), 4) << "the device number stays as chosen";
    h.fcb->clearRecords();
    h.fcb->fillMemory(8);
    w->butReceive_Action();
    identifyAndReceive(h);
    EXPECT_EQ(h.fcb->requestCount(Request::Identify), 1);
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
}

TEST(AlsaWindow, PreferencesListThePortsPresentWhenTheyOpen)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    h.kernel->plugInterface("Late Interface", "Late MIDI 1");
    h.settle();
    QStringList listed;
    h.ui.dialogAnswers.push_back([&listed](QDialog* d) {
        auto* prefs = qobject_cast<prefsWND*>(d);
        EXPECT_NE(prefs, nullptr);
        if (prefs)
            for (int row = 0; row < prefs->midiOutPortPU->count(); ++row)
                listed << prefs->midiOutPortPU->itemText(row);
        return 0;
    });
    w->_FilePreferences_Action();
    EXPECT_TRUE(listed.contains(QStringLiteral("Late Interface:Late MIDI 1"))) << qPrintable(listed.join('|'));
    EXPECT_EQ(w->midiOutPortPU->currentText(), QStringLiteral("USB MIDI Interface:USB MIDI Interface MIDI 1"))
        << "a new port does not change the choice";
}

TEST(AlsaWindow, APermissionFailureIsNamed)
{
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.setOpenError(-EACCES); }));
    auto* w = h.open();
    ASSERT_GE(h.ui.boxes.size(), 1u);
    EXPECT_EQ(h.ui.boxes[0].text,
              QStringLiteral("MidiClient Init failed: -13 (Permission denied)\nno access to the ALSA sequencer: is the user in the audio group?"));
    EXPECT_FALSE(w->midiUsable());
}

TEST(AlsaWindow, ChoosingAnotherOutputMovesTheSubscriptionAtOnce)
{
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.plugInterface("Other Interface", "Other MIDI 1", 21); }));
    auto* w = h.open();
    identifyAndReceive(h);
    const FakeSequencerKernel::Addr out{h.alsa->clientId(), 1};
    ASSERT_TRUE(h.kernel->subscribed(out, {h.interfaceClient, 0}));
    const int other = w->midiOutPortPU->findText(QStringLiteral("Other Interface:Other MIDI 1"));
    ASSERT_GE(other, 0);
    // The device behind the new choice is opened from the choice on, not at the first send,
    // and the old one is let go.
    w->midiOutPortPU->setCurrentIndex(other);
    EXPECT_TRUE(h.kernel->subscribed(out, {21, 0}));
    EXPECT_FALSE(h.kernel->subscribed(out, {h.interfaceClient, 0}));
}
