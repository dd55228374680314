// Interfaces plugged in and pulled out while Vorn runs, on the real ALSA backend over a model
// of the kernel's sequencer: a USB interface (client 20) cabled to the emulated FCB1010, and
// "Midi Through" (client 14), which echoes whatever reaches it.

#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "app/PreferencesFile.h"
#include "app/prefsWND.h"
#include "loopback/loopbackWND.h"
#include "tests/platform/AlsaWindowRig.h"
#include "tests/support/PreferencesAnswer.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <sstream>

using Request = FcbProtocol::Request;

namespace {

// Our input port on the model.
FakeSequencerKernel::Addr ourInput(const VornHarness& h) { return {h.alsa->clientId(), 0}; }

// Whether our output port holds a subscription to the interface's port.
bool outputHoldsInterface(const VornHarness& h)
{
    const auto port = static_cast<int>((h.w->outport - 1) % 256);
    return h.kernel->subscribed({h.alsa->clientId(), port}, {h.interfaceClient, 0});
}

// Bytes that have reached the interface's port so far.
int atInterface(const VornHarness& h)
{
    return static_cast<int>(h.kernel->wireOut(h.interfaceClient).size()) + h.kernel->buffered(h.interfaceClient);
}

// Bytes that have left on the interface's wire so far.
int onWire(const VornHarness& h) { return static_cast<int>(h.kernel->wireOut(h.interfaceClient).size()); }

// How the interface is pulled out during a send.
struct Pull {
    int at;    // bytes handed to the interface (on its wire or in its buffer) when it goes
    bool back; // plugged back under its number before Vorn reads the announcements: exit and start in one batch
    // It goes this long after those bytes were handed over; the send's own looks at the wire that
    // fall due meanwhile are taken.
    std::int64_t laterMicros = 0;
    // What reads the exit announcement first: the input's notifier; the poll of the block on the
    // wire, before the ports-changed news arrives; or a look at the ports from elsewhere, with the
    // loss dealt with only 30 ms later.
    enum class Reader { Notifier, WirePoll, EarlyLook } reader = Reader::Notifier;
    // Nothing of Vorn runs for this long after the unplug (a busy desktop keeps it off the CPU).
    std::int64_t readLateMicros = 0;
};

// Where a send stood when its interface went.
struct Cut {
    int wentOut = -1; // bytes of the send that had left on the interface's wire; -1: the send ended before
    int seen = -1;    // those that had left when Vorn last read its input before
};

// Bytes on the interface's wire before a send starts; its buffer is empty then.
int wireBeforeSend(const VornHarness& h)
{
    EXPECT_EQ(h.kernel->buffered(h.interfaceClient), 0);
    return onWire(h);
}

// Runs the send under way, pulling the interface out as `pull` says; `before` is what
// wireBeforeSend gave. Time passes as the send's timers say (its pauses too), at least 10 ms a
// step. What left on the wire when the interface went (its buffer goes with it) is exact: the
// clock stands still while Vorn reads.
Cut sendUntilUnplugged(VornHarness& h, int before, Pull pull)
{
    DeviceLink& link = *h.w->link;
    Cut cut;
    for (SendSteps steps; link.sendRunning() && steps.more();) {
        const int waitMs = link.sendTimer->isActive() ? link.sendTimer->interval() : 0;
        h.kernel->advance(std::max(10, waitMs) * 1000);
        stepSend(link);
        h.alsa->readPending();
        if (cut.wentOut < 0 && atInterface(h) - before >= pull.at) {
            h.kernel->setStepPerReading(0);
            cut.seen = onWire(h) - before;
            std::int64_t left = pull.laterMicros;
            while (link.drainTimer->isActive() && link.drainTimer->interval() * 1000LL <= left) {
                h.kernel->advance(link.drainTimer->interval() * 1000LL);
                left -= link.drainTimer->interval() * 1000LL;
                link.drainTimer_Action();
                cut.seen = onWire(h) - before;
            }
            h.kernel->advance(left);
            cut.wentOut = onWire(h) - before;
            h.kernel->unplug(h.interfaceClient);
            if (pull.back)
                h.plugInterface(h.interfaceClient);
            h.kernel->advance(pull.readLateMicros);
            switch (pull.reader) {
            case Pull::Reader::Notifier:
                h.alsa->readPending();
                break;
            case Pull::Reader::WirePoll:
                EXPECT_TRUE(link.wireTimer->isActive()) << "no block was on the wire";
                stepSend(link);
                break;
            case Pull::Reader::EarlyLook:
                h.alsa->departures(AlsaMidiService::refOf(h.interfaceClient, 0));
                h.kernel->advance(30'000);
                h.alsa->readPending();
                break;
            }
            h.kernel->setStepPerReading(100);
        }
    }
    return cut;
}

// What the box says went out, read back from its text: the count (-1 when it says something
// else) and whether it is exact or only what at least went out.
struct BoxCount {
    int count = -1;
    bool exact = false;
};
BoxCount countInBox(const QString& text, const QString& during)
{
    static const QRegularExpression count(QStringLiteral(
        "^The MIDI interface was unplugged during the (\\w+): (at least )?(\\d+) of 2352 bytes went out\\."));
    const QRegularExpressionMatch m = count.match(text);
    if (!m.hasMatch() || m.captured(1) != during)
        return {};
    return {m.captured(3).toInt(), !m.hasCaptured(2) || m.captured(2).isEmpty()};
}

// Bytes of our sends on a wire, once the link's own short requests are taken out: a port plugged
// back is the user's interface again and may be asked who is there.
QByteArray sendBytesOn(QByteArray wire)
{
    for (Request r : {Request::Identify, Request::Dump, Request::CurrentPreset})
        for (int channel = 0; channel < 16; ++channel) {
            const auto bytes = FcbProtocol::request(r, channel);
            wire.replace(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                         QByteArray());
        }
    return wire;
}

// Bytes the wire's slack stands for: a count of what went out may fall short by that much.
constexpr int kSlackBytes = static_cast<int>(
    (AlsaMidiService::kWireSlackMicros + AlsaMidiService::kMicrosPerByte - 1) / AlsaMidiService::kMicrosPerByte);

// Where a send or a test is cut, in each style: halfway; and once everything was handed over
// while its last bytes are still on the wire. Each as a plain unplug and as the same interface
// back under its number in the same batch. Then cut in a pause between blocks, where the count
// is exact, and with the exit read first by the wire poll or by an early look at the ports.
// Then read late, as on a busy desktop: the interface may have gone any time since Vorn last
// looked, so only what had left by then is counted, and the box says it is a bound.
struct CutCase {
    int style;
    Pull pull;
    bool exact = false; // no byte was on the wire: the count is exact
    bool done = false;  // every byte had surely left on the wire: the send was complete
};
std::vector<CutCase> cutCases()
{
    std::vector<CutCase> cases;
    for (bool back : {false, true}) {
        for (int style = 0; style < 4; ++style)
            cases.push_back({style, {style == 3 ? 300 : 1000, back}});
        for (int style = 0; style < 3; ++style)
            cases.push_back({style, {2352, back}});
        // In the pause after a block, once its wire time and the slack have passed.
        cases.push_back({1, {1000, back, 100'000}, true});
        cases.push_back({3, {300, back, 20'000}, true});
    }
    cases.push_back({0, {1000, false, 0, Pull::Reader::WirePoll}});
    cases.push_back({0, {1000, true, 0, Pull::Reader::WirePoll}});
    cases.push_back({0, {1000, false, 0, Pull::Reader::EarlyLook}});
    using R = Pull::Reader;
    cases.push_back({0, {2352, false, 130'000, R::Notifier, 40'000}}); // 100 bytes still in the interface
    cases.push_back({0, {2352, true, 145'000, R::Notifier, 40'000}});
    cases.push_back({1, {2352, false, 1'000, R::Notifier, 40'000}});
    cases.push_back({2, {1000, false, 0, R::Notifier, 37'000}});
    cases.push_back({0, {1000, false, 0, R::WirePoll, 40'000}});
    cases.push_back({0, {1000, false, 0, R::EarlyLook, 40'000}});
    return cases;
}

std::string describe(const CutCase& c)
{
    static const char* readers[] = {"", ", read by the wire poll", ", read early and dealt with later"};
    std::ostringstream out;
    out << "style " << c.style << ", pulled at " << c.pull.at << " +" << c.pull.laterMicros << " us"
        << (c.pull.back ? ", back in the same batch" : "") << readers[static_cast<int>(c.pull.reader)];
    if (c.pull.readLateMicros > 0)
        out << ", read " << c.pull.readLateMicros << " us late";
    return out.str();
}

// The box's count is never above what reached the unit, and exact when every byte handed over
// had left while Vorn still saw the interface; otherwise it says the count is a bound, short of
// what had left when Vorn last looked by no more than the wire's slack.
void expectCount(const CutCase& c, BoxCount box, const Cut& cut)
{
    ASSERT_GE(box.count, 0) << "no box that counts the bytes";
    EXPECT_LE(box.count, cut.wentOut) << "counted more than reached the unit";
    EXPECT_EQ(box.exact, c.exact) << "the box says the count is " << (box.exact ? "exact" : "a bound");
    if (c.exact)
        EXPECT_EQ(box.count, cut.wentOut);
    else
        EXPECT_GE(box.count, cut.seen - kSlackBytes - 2);
}

bool menuItemEnabled(mainWND* w, const char* name)
{
    w->Event_EnableMenuItems();
    return w->menuBar1->item(QString::fromLatin1(name))->isEnabled();
}

// Runs one send cut as `c` says, on a kernel prepared by `prepare`, and checks what it showed.
void sendAndCut(const CutCase& c, const std::function<void(VornHarness&)>& prepare = {})
{
    VornHarness h(onAlsa());
    h.fcb->fillMemory(5);
    auto* w = h.open();
    identifyAndReceive(h);
    h.fcb->clearRecords();
    if (prepare)
        prepare(h);
    GLOBAL_VARS::gSYSEXSendStyle = c.style;
    h.ui.boxAnswers.push_back(0); // "Send"
    const int before = wireBeforeSend(h);
    w->butSendSysex_Action();
    const Cut cut = sendUntilUnplugged(h, before, c.pull);
    ASSERT_GE(cut.wentOut, 0) << "the send was over before its bytes had left";
    if (c.done)
        ASSERT_EQ(cut.wentOut, 2352);
    else
        ASSERT_LT(cut.wentOut, 2352);
    h.settle();

    EXPECT_FALSE(w->link->sendRunning());
    EXPECT_TRUE(h.kernel->throughBytes().isEmpty()) << "the rest went to Midi Through";
    EXPECT_TRUE(sendBytesOn(h.kernel->wireOut(h.interfaceClient)).isEmpty())
        << "the rest went to the interface plugged back";
    if (c.done) {
        EXPECT_EQ(h.fcb->receivedDumps().size(), 1u);
        EXPECT_EQ(h.ui.boxes.size(), 1u) << qPrintable(h.ui.boxTexts().join('|'));
    } else {
        EXPECT_TRUE(h.fcb->receivedDumps().empty());
        ASSERT_EQ(h.ui.boxes.size(), 2u) << qPrintable(h.ui.boxTexts().join('|'));
        const BoxCount box = countInBox(h.ui.boxes[1].text, QStringLiteral("send"));
        expectCount(c, box, cut);
        EXPECT_EQ(h.ui.boxes[1].text.toStdString(),
                  (DeviceLink::unpluggedText(QStringLiteral("send"), box.count, 2352, box.exact) +
                   (box.exact ? QStringLiteral("\nThe FCB1010 holds an incomplete dump until it is sent again.")
                              : QStringLiteral("\nThe FCB1010 may hold an incomplete dump until it is sent again.")))
                      .toStdString());
    }
    EXPECT_EQ(w->PagePanel2->currentIndex(), 0);
    EXPECT_EQ(w->ProgressBar1->value(), 0);
    EXPECT_EQ(w->ProgressBar2->value(), 0);
    if (c.pull.back) {
        // As for an interface back under a new number: the lamp is the unit's last answer.
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        EXPECT_TRUE(w->butSendSysex->isEnabled());
    } else {
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
        EXPECT_FALSE(w->butSendSysex->isEnabled());
    }
}

} // namespace

TEST(InterfacesComeAndGo, AnUnplugDuringASendStopsItThereAndSaysHowFarItGot)
{
    std::vector<CutCase> cases = cutCases();
    // "Block-S" pauses after its last block: pulled in that pause, once its last bytes' wire
    // time and the slack have passed, the unit has the whole dump.
    for (bool back : {false, true})
        cases.push_back({3, {2352, back, 20'000}, false, true});
    for (const CutCase& c : cases) {
        SCOPED_TRACE(describe(c));
        sendAndCut(c);
    }
}

TEST(InterfacesComeAndGo, ASendIsDoneOnlyOnceItsLastByteHasSurelyLeft)
{
    // "Block-L" sends its last 57 bytes (18.2 ms of wire) after a pause, on an empty wire.
    struct Case {
        const char* what;
        std::int64_t outputMicros;  // how long the kernel takes over each hand-over
        std::int64_t latencyMicros; // how late the interface starts on what it was given
        std::int64_t pulledAfter;   // from the hand-over of the last block to the unplug
    } cases[] = {
        {"a hand-over the kernel takes 12 ms over (a busy machine)", 12'000, 0, 16'300},
        {"an interface 4 ms late, pulled as the estimate says the wire is done", 0, 4'000, 19'000},
        {"an interface 4 ms late, pulled 2 ms before the estimate's end", 0, 4'000, 16'300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sendAndCut({1, {2352, false, k.pulledAfter}}, [&k](VornHarness& h) {
            h.kernel->setOutputMicros(k.outputMicros);
            h.kernel->setWireLatency(h.interfaceClient, k.latencyMicros);
        });
    }
}

TEST(InterfacesComeAndGo, AnInterfacePluggedBackBetweenAnyTwoReadsGetsNothingOfTheSend)
{
    // However Vorn's reads and the system's announcements interleave on a loaded machine, the
    // device plugged back under the old number gets no byte of a send begun before it came, and
    // Vorn's output is left holding nothing of it. Gone and back just before the nth read after a
    // pause; or, for 0, as the send's first block subscribes to the interface: the output let it
    // go when it bounced once already before the send, as a loose cable does.
    for (int nth = 0; nth <= 12; ++nth) {
        const bool atSubscription = nth == 0;
        SCOPED_TRACE(atSubscription
                         ? testing::Message() << "gone and back as the first block subscribes"
                         : testing::Message() << "gone and back just before read " << nth << " after a pause");
        VornHarness h(onAlsa());
        h.fcb->fillMemory(5);
        auto* w = h.open();
        identifyAndReceive(h);
        h.fcb->clearRecords();
        GLOBAL_VARS::gSYSEXSendStyle = 1; // "Block-L": 255 bytes, then a pause
        h.ui.boxAnswers.push_back(0);     // "Send"
        if (atSubscription) {
            h.kernel->unplug(h.interfaceClient);
            h.plugInterface(h.interfaceClient);
            h.settle();
            ASSERT_FALSE(outputHoldsInterface(h)) << "still held: the send would not subscribe";
        }
        const int before = wireBeforeSend(h);
        int wentOut = -1;
        const auto goneAndBack = [&] {
            wentOut = onWire(h) - before;
            h.kernel->unplug(h.interfaceClient);
            h.plugInterface(h.interfaceClient);
        };
        if (atSubscription)
            h.kernel->beforeSubscribing(1, goneAndBack);
        w->butSendSysex_Action();
        DeviceLink& link = *w->link;
        if (!atSubscription) {
            completeWire(link);
            ASSERT_EQ(link.send(), DeviceLink::Send::Pausing);
            // The pause runs its course; the first block has left and the interface was seen after.
            h.kernel->advance(500'000);
            if (link.drainTimer->isActive())
                link.drainTimer_Action();
            h.alsa->readPending();
            h.kernel->beforeReading(nth, goneAndBack);
        }
        link.sendTimer_Action();
        for (SendSteps steps; link.sendRunning() && steps.more();) {
            h.kernel->advance(10'000);
            stepSend(link);
            h.alsa->readPending();
        }
        h.settle();
        ASSERT_GE(wentOut, 0) << "it never went";
        EXPECT_FALSE(link.sendRunning());
        EXPECT_TRUE(sendBytesOn(h.kernel->wireOut(h.interfaceClient)).isEmpty())
            << "the send went on to the interface plugged back";
        EXPECT_TRUE(h.fcb->receivedDumps().empty());
        ASSERT_EQ(h.ui.boxes.size(), 2u) << qPrintable(h.ui.boxTexts().join('|'));
        const BoxCount box = countInBox(h.ui.boxes[1].text, QStringLiteral("send"));
        // Handed over before it went, the first block surely went out.
        ASSERT_GE(box.count, atSubscription ? 0 : 255) << "no box that counts the bytes, or a count too low";
        EXPECT_LE(box.count, wentOut);
        EXPECT_FALSE(outputHoldsInterface(h)) << "the output still holds the device plugged back";
    }
}

TEST(InterfacesComeAndGo, AnUnplugDuringALoopbackTestStopsIt)
{
    for (CutCase c : cutCases()) {
        SCOPED_TRACE(describe(c));
        // The test's style 3 sends 3-byte pieces without a pause: nothing looks at the wire
        // between them, so a count there is a bound.
        if (c.style == 3)
            c.exact = false;
        VornHarness h(onAlsa());
        auto* w = h.open();
        // The search at start is over: no tick of it falls into the test, however slowly it runs.
        identifyAndReceive(h);
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        Cut cut;
        h.ui.dialogAnswers.push_back([&](QDialog* d) {
            auto* lw = qobject_cast<loopbackWND*>(d);
            EXPECT_NE(lw, nullptr);
            if (lw) {
                const int before = wireBeforeSend(h);
                lw->sendBTN->click();
                cut = sendUntilUnplugged(h, before, c.pull);
                h.settle();
            }
            return 0;
        });
        ASSERT_TRUE(menuItemEnabled(w, "HelpLoopBackTest"));
        w->menuBar1->item(QStringLiteral("HelpLoopBackTest"))->trigger();
        ASSERT_GE(cut.wentOut, 0) << "the test's send was over before its bytes had left";
        ASSERT_LT(cut.wentOut, 2352);
        EXPECT_TRUE(h.kernel->throughBytes().isEmpty()) << "the rest went to Midi Through";
        EXPECT_TRUE(sendBytesOn(h.kernel->wireOut(h.interfaceClient)).isEmpty())
            << "the rest went to the interface plugged back";
        ASSERT_EQ(h.ui.boxes.size(), 1u) << qPrintable(h.ui.boxTexts().join('|'));
        const BoxCount box = countInBox(h.ui.boxes[0].text, QStringLiteral("test"));
        expectCount(c, box, cut);
        EXPECT_EQ(h.ui.boxes[0].text, DeviceLink::unpluggedText(QStringLiteral("test"), box.count, 2352, box.exact));
    }
}

TEST(InterfacesComeAndGo, WhileTheChosenInterfaceIsGoneNothingTalksToAnotherPort)
{
    struct Case {
        const char* what;
        std::function<void(mainWND*)> press;
    } cases[] = {
        {"Send", [](mainWND* w) { w->butSendSysex_Action(); }},
        {"Sync", [](mainWND* w) { w->butSync_Action(); }},
        {"Receive", [](mainWND* w) { w->butReceive_Action(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h(onAlsa());
        h.fcb->fillMemory(5);
        auto* w = h.open();
        identifyAndReceive(h);
        w->BUTSymMode->click();
        ASSERT_TRUE(w->simMode);

        h.kernel->unplug(h.interfaceClient);
        h.settle();
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
        EXPECT_FALSE(w->simMode) << "Sim plays to the port that went";
        for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync, w->BUTSymMode})
            EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());
        EXPECT_FALSE(menuItemEnabled(w, "HelpLoopBackTest"));
        EXPECT_EQ(w->midiOutChoice(), kUsb);

        // Pressed anyway (a click that was on its way): it says why and sends nothing.
        h.ui.boxAnswers.push_back(0);
        c.press(w);
        w->link->requestTimer_Action();
        h.settle();
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kGoneBox});
        EXPECT_TRUE(h.kernel->throughBytes().isEmpty());
        EXPECT_FALSE(w->link->sendRunning());
        EXPECT_FALSE(w->link->connectTimer->isActive());
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
    }
}

TEST(InterfacesComeAndGo, OurOwnDumpEchoedBackIsNotTheUnitsMemory)
{
    VornHarness h(onAlsa());
    h.fcb->fillMemory(5);
    auto* w = h.open();
    identifyAndReceive(h);
    // The user wires Vorn to Midi Through both ways: a search starts there, and what is sent comes back.
    preferencesOk(h, [](prefsWND& p) {
        p.midiInPortPU->setCurrentIndex(p.midiInPortPU->findText(kThrough));
        p.midiOutPortPU->setCurrentIndex(p.midiOutPortPU->findText(kThrough));
    });
    ASSERT_EQ(w->midiOutPortPU->currentText(), kThrough);
    ASSERT_EQ(w->productNameST->text(), QStringLiteral("Polling MIDI devices..."));
    GLOBAL_VARS::gFCB[0] ^= 0x01; // an edit, so the echo would ask about it
    GLOBAL_VARS::gSetWindowModified(w, true);
    h.ui.boxAnswers.push_back(0); // "Send"
    w->butSendSysex_Action();
    h.finishSend();
    h.settle();
    ASSERT_EQ(h.kernel->throughBytes().size(), 2352);
    EXPECT_EQ(h.ui.boxes.size(), 1u) << qPrintable(h.ui.boxTexts().join('|'));
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::None);
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("Polling MIDI devices..."));
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
}

TEST(InterfacesComeAndGo, AnInterfacePluggedInAfterTheStartIsTakenAndFound)
{
    struct Case {
        const char* what;
        std::function<void(FakeSequencerKernel&)> prepare;
        const char* stripAtStart;
    } cases[] = {
        {"only Midi Through", [](FakeSequencerKernel& k) { k.unplug(20); }, "No FCB1010 found"},
        {"no ports at all", [](FakeSequencerKernel& k) { k.unplug(20); k.unplug(FakeSequencerKernel::kThroughClient); },
         "No MIDI sources found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed before the interface comes: a port taken for want of another, or the placeholder
        // row, is not the user's choice and is not kept.
        {
            VornHarness h(onAlsa(true, c.prepare));
            h.open();
            for (int tick = 0; tick < 6; ++tick)
                h.tick();
            h.closeQuietly();
            const Preferences kept = readPreferences(preferencesPath());
            EXPECT_EQ(kept.midiIn, QString());
            EXPECT_EQ(kept.midiOut, QString());
        }
        VornHarness h(onAlsa(true, c.prepare));
        h.fcb->fillMemory(7);
        auto* w = h.open();
        for (int tick = 0; tick < 6; ++tick)
            h.tick();
        EXPECT_EQ(w->productNameST->text(), QString::fromLatin1(c.stripAtStart));
        EXPECT_EQ(h.fcb->requestCount(Request::Identify), 0);

        h.plugInterface(20);
        h.settle();
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface found"));
        EXPECT_NE(w->powerLamp, mainWND::PowerLamp::Green);
        EXPECT_EQ(w->midiOutPortPU->currentText(), kUsb);
        EXPECT_EQ(w->midiInPortPU->currentText(), kUsb);
        EXPECT_TRUE(h.kernel->subscribed({20, 0}, ourInput(h)));
        EXPECT_FALSE(h.kernel->subscribed({FakeSequencerKernel::kThroughClient, 0}, ourInput(h)));
        EXPECT_TRUE(w->butReceive->isEnabled());
        EXPECT_TRUE(w->BUTSymMode->isEnabled());
        EXPECT_TRUE(menuItemEnabled(w, "HelpLoopBackTest"));

        w->butReceive_Action();
        identifyAndReceive(h);
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
        EXPECT_TRUE(w->butSendSysex->isEnabled());
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
        h.closeQuietly();
        const Preferences kept = readPreferences(preferencesPath());
        EXPECT_EQ(kept.midiIn, kUsb);
        EXPECT_EQ(kept.midiOut, kUsb);
    }

    // Midi Through chosen by the user stays chosen when an interface comes.
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.unplug(20); }));
    Preferences p;
    p.midiIn = kThrough;
    p.midiOut = kThrough;
    ASSERT_TRUE(writePreferences(preferencesPath(), p));
    auto* w = h.open();
    h.plugInterface(20);
    h.settle();
    EXPECT_EQ(w->midiOutPortPU->currentText(), kThrough);
    EXPECT_EQ(w->midiInPortPU->currentText(), kThrough);
}

TEST(InterfacesComeAndGo, PreferencesComparePortsByNameNotByRow)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    ASSERT_EQ(w->midiOutPortPU->currentIndex(), 1);
    // An interface appears while the dialog is open, listed before ours; OK without a change.
    preferencesOk(h, [&h](prefsWND&) {
        h.kernel->plugInterface("Early Interface", "Early MIDI 1", 16);
        h.settle();
    });
    EXPECT_EQ(w->midiOutPortPU->currentText(), kUsb);
    EXPECT_EQ(w->midiInPortPU->currentText(), kUsb);
    EXPECT_FALSE(w->link->connectTimer->isActive()) << "nothing changed, so nothing is searched";
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);

    // A port picked in the dialog is found in the lists as they are now.
    preferencesOk(h, [](prefsWND& p) { p.midiOutPortPU->setCurrentIndex(p.midiOutPortPU->findText(kThrough)); });
    EXPECT_EQ(w->midiOutPortPU->currentText(), kThrough);
    EXPECT_EQ(w->midiInPortPU->currentText(), kUsb);
    EXPECT_TRUE(w->link->connectTimer->isActive());
    h.closeQuietly();
    const Preferences kept = readPreferences(preferencesPath());
    EXPECT_EQ(kept.midiIn, kUsb);
    EXPECT_EQ(kept.midiOut, kThrough);
}

TEST(InterfacesComeAndGo, AMissingChoiceIsNamedInThePreferencesAndKeptByOk)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    h.kernel->unplug(h.interfaceClient);
    h.settle();
    QString shownOut;
    preferencesOk(h, [&shownOut](prefsWND& p) {
        EXPECT_EQ(p.midiOutPortPU->currentIndex(), -1);
        shownOut = p.midiOutPortPU->placeholderText();
    });
    EXPECT_EQ(shownOut, kUsb + QStringLiteral(" (not connected)"));
    EXPECT_EQ(w->midiOutChoice(), kUsb);
    EXPECT_EQ(w->midiInChoice(), kUsb);
    EXPECT_FALSE(w->link->connectTimer->isActive());
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
}

TEST(InterfacesComeAndGo, APortAnnouncementLeavesAHoldingConnectionAlone)
{
    VornHarness h(onAlsa());
    auto* w = h.open();
    identifyAndReceive(h);
    const QString strip = w->productNameST->text();
    const int before = h.kernel->unsubscriptions();
    // Another program opens the sequencer and makes a port; another interface is plugged in.
    int error = 0;
    std::unique_ptr<AlsaSequencer> other = h.kernel->open(error);
    ASSERT_NE(other, nullptr);
    other->createPort("other in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    h.kernel->plugInterface("Other Interface", "Other MIDI 1", 21);
    h.settle();
    EXPECT_EQ(h.kernel->unsubscriptions(), before) << "the input was let go and taken again";
    EXPECT_TRUE(h.kernel->subscribed({h.interfaceClient, 0}, ourInput(h)));
    EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    EXPECT_EQ(w->productNameST->text(), strip);
    other.reset();
    h.settle();
}

TEST(InterfacesComeAndGo, WhileTheChosenInputIsGoneVornListensToNoOtherPortAndEachChangeIsSaidOnce)
{
    VornHarness h(onAlsa(true, [](FakeSequencerKernel& k) { k.plugInterface("Other Interface", "Other MIDI 1", 21); }));
    auto* w = h.open();
    identifyAndReceive(h);
    ASSERT_EQ(w->midiInChoice(), kUsb);
    // Every port our input can be connected to: Midi Through, the other interface, another program's port.
    int error = 0;
    std::unique_ptr<AlsaSequencer> program = h.kernel->open(error);
    ASSERT_NE(program, nullptr);
    const auto listensElsewhere = [&] {
        QStringList heard;
        for (FakeSequencerKernel::Addr a : {FakeSequencerKernel::Addr{FakeSequencerKernel::kThroughClient, 0},
                                            FakeSequencerKernel::Addr{21, 0}, FakeSequencerKernel::Addr{22, 0},
                                            FakeSequencerKernel::Addr{program->clientId(), 0}})
            if (h.kernel->subscribed(a, ourInput(h)))
                heard << QStringLiteral("%1:%2").arg(a.client).arg(a.port);
        return heard.join(QLatin1Char(' ')).toStdString();
    };

    h.kernel->unplug(h.interfaceClient);
    h.settle();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
    EXPECT_EQ(listensElsewhere(), "");
    EXPECT_EQ(w->connectedSource, 0u);
    w->productNameST->setText(QStringLiteral("x"));
    // Another program's port and another interface appear while it is gone.
    program->createPort("program out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    h.kernel->plugInterface("Third Interface", "Third MIDI 1", 22);
    h.settle();
    EXPECT_EQ(listensElsewhere(), "");
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("x")) << "said again at another port's change";
    EXPECT_EQ(w->midiInChoice(), kUsb) << "the choice is kept";

    h.plugInterface(24);
    h.settle();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
    EXPECT_TRUE(h.kernel->subscribed({24, 0}, ourInput(h)));
    EXPECT_EQ(listensElsewhere(), "");
    EXPECT_TRUE(w->butReceive->isEnabled());
    w->productNameST->setText(QStringLiteral("y"));
    h.kernel->unplug(22);
    h.settle();
    EXPECT_EQ(w->productNameST->text(), QStringLiteral("y"));
    program.reset();
    h.settle();
}

TEST(InterfacesComeAndGo, AQuitDuringASendThatIsThenUnpluggedClosesVorn)
{
    // Pulled with a block on the wire (Fast), and in a pause between blocks (Block-L).
    for (int style : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        VornHarness h(onAlsa());
        auto* w = h.open();
        identifyAndReceive(h);
        QPointer<mainWND> window(w);
        GLOBAL_VARS::gSYSEXSendStyle = style;
        h.ui.boxAnswers.push_back(0); // "Send"
        w->butSendSysex_Action();
        for (SendSteps steps; atInterface(h) < 600 && steps.more();) {
            h.kernel->advance(10'000);
            stepSend(*w->link);
        }
        ASSERT_TRUE(w->link->sendRunning());
        ASSERT_EQ(w->link->send(), style == 0 ? DeviceLink::Send::Sending : DeviceLink::Send::Pausing);
        w->close();
        ASSERT_TRUE(w->isVisible()) << "closed under a half-sent dump";
        h.kernel->unplug(h.interfaceClient);
        h.alsa->readPending();
        h.settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        ASSERT_EQ(h.ui.boxes.size(), 2u) << qPrintable(h.ui.boxTexts().join('|'));
        EXPECT_TRUE(h.ui.boxes[1].text.startsWith(QStringLiteral("The MIDI interface was unplugged during the send: ")));
    }
}

TEST(InterfacesComeAndGo, AnInputThatFailsShowsAsGoneAndIsTakenAgainWhenItReads)
{
    for (bool asError : {true, false}) {
        SCOPED_TRACE(asError ? "POLLERR" : "POLLHUP");
        VornHarness h(onAlsa());
        h.fcb->fillMemory(4);
        auto* w = h.open();
        identifyAndReceive(h);
        ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);

        h.kernel->failDescriptors(asError);
        h.alsa->readPending(); // the notifier wakes up for it
        h.settle();
        EXPECT_FALSE(h.alsa->inputWatched());
        EXPECT_TRUE(h.alsa->inputRetrying());
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Red);
        for (QPushButton* b : {w->butReceive, w->butSendSysex, w->butSync, w->BUTSymMode})
            EXPECT_FALSE(b->isEnabled()) << qPrintable(b->objectName());

        // Still failing at the next look: nothing changes.
        h.alsa->retryInput();
        EXPECT_TRUE(h.alsa->inputRetrying());
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface gone"));

        h.kernel->restoreDescriptors();
        h.alsa->retryInput();
        EXPECT_TRUE(h.alsa->inputWatched());
        EXPECT_FALSE(h.alsa->inputRetrying());
        EXPECT_EQ(w->productNameST->text(), QStringLiteral("MIDI interface back"));
        EXPECT_TRUE(h.kernel->subscribed({h.interfaceClient, 0}, ourInput(h)));
        EXPECT_TRUE(w->butReceive->isEnabled());

        // The unit is heard again.
        h.fcb->fillMemory(9);
        w->butReceive_Action();
        identifyAndReceive(h);
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        EXPECT_TRUE(std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), h.fcb->presets().begin()));
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join('|'));
    }
}
