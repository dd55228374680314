// Simulation mode end to end: the real main window on the virtual network, with the exact
// bytes that reach the output read back from the network.

#include "app/GLOBAL_VARS.h"
#include "floorboard/butWND.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A window that has read the emulated pedalboard's memory, with Sim on and the records cleared.
struct SimRun {
    VornHarness h;
    mainWND* w = nullptr;

    // Opening, ticking and delivering lets the window read the pedalboard's memory. The records of
    // both the network and the emulated pedalboard are cleared last, so each test sees only its
    // own traffic.
    explicit SimRun(bool simOn = true)
    {
        w = h.open();
        h.tick();
        h.deliver();
        for (std::size_t i = 0; i < 10; ++i)
            GLOBAL_VARS::gFCBGlobal[i] = static_cast<std::uint8_t>(i + 1); // channels 2-11
        if (simOn)
            w->BUTSymMode->click();
        h.net->clearRecords();
        h.fcb->clearRecords();
    }

    // Every channel message sent to the chosen output since the last call.
    std::vector<Bytes> sent()
    {
        // Only packets to the chosen output count, and the records are cleared, so each call
        // returns what came after the previous one.
        std::vector<Bytes> out;
        for (const auto& rec : h.net->packetSends())
            if (rec.destination == w->currentDest)
                for (const MidiPacket& p : rec.list)
                    out.push_back(p.data);
        h.net->clearRecords();
        return out;
    }

    static void setRecord(int preset, std::array<std::uint8_t, 16> bytes)
    {
        // Writes a 16-byte record into gFCB at preset * 16; preset must lie where gFCB has room.
        std::copy(bytes.begin(), bytes.end(), GLOBAL_VARS::gFCB.begin() + preset * 16);
    }
};

// Bit 7 of a field byte marks that field off. In kSilent the two control-change values and the
// pedal ranges stay plain numbers.
constexpr std::uint8_t kOff = 0x80;
// Everything off: what a record starts from in these tests.
constexpr std::array<std::uint8_t, 16> kSilent{kOff, kOff, kOff, kOff, kOff, kOff, 0, kOff, 0, kOff, 0, 127, kOff, 0, 127, kOff};

} // namespace

TEST(Simulation, APresetPlaysInThePedalboardsOrder)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, 16> record;
        std::vector<Bytes> expected;
    };
    // Preset 23 is bank 2 button 3. The first case shows the order: program changes 1 to 4, CC1,
    // CC2, program change 5, then the note. Each goes on the channel from gFCBGlobal, where entry
    // i holds i+1, so PC1 goes out as 0xC1. Bit 7 in CC1's value byte is a switch and is stripped,
    // so 0x80 | 64 sends 64.
    const std::vector<Case> cases{
        {"everything on, switch 1 set in the CC1 value byte",
         {10, 11, 12, 13, 14, 20, 0x80 | 64, 21, 5, 7, 0, 127, 8, 0, 127, 60},
         {{0xC1, 10}, {0xC2, 11}, {0xC3, 12}, {0xC4, 13}, {0xB6, 20, 64}, {0xB7, 21, 5}, {0xC5, 14}, {0x9A, 60, 100}}},
        {"only PC5 and CC2", {kOff, kOff, kOff, kOff, 3, kOff, 0, 9, 0x80 | 1, kOff, 0, 0, kOff, 0, 0, kOff},
         {{0xB7, 9, 1}, {0xC5, 3}}},
        {"everything off", kSilent, {}},
    };
    for (const Case& c : cases) {
        SimRun run;
        SimRun::setRecord(23, c.record);
        run.w->bankNumber = 2;
        run.w->footButton_MouseDown(3);
        EXPECT_EQ(run.sent(), c.expected) << c.what;
        // inSendStatus follows whether the record's note byte is on, that is, whether a note-off
        // is still due.
        EXPECT_EQ(run.w->inSendStatus, c.record[15] < 0x80) << c.what;
    }

    // Outside simulation mode a press sends nothing.
    SimRun off(false);
    SimRun::setRecord(5, cases[0].record);
    off.w->footButton_MouseDown(5);
    off.w->footButton_MouseUp(5);
    EXPECT_TRUE(off.sent().empty());
}

// When CC1 and CC2 share a controller, plays of that preset alternate between them, starting with
// CC1. A preset without such a pair keeps the turn. Another paired preset, coming back, or Sim off
// and on all start it over.
TEST(Simulation, EqualControllersGoByTurns)
{
    SimRun run;
    // Presets 0 and 2 share controller 7 in both control changes; preset 1 has no such pair.
    auto pair = kSilent;
    // CC2's value byte carries the switch bit, so it sends 2, as cc2 below shows.
    pair[5] = 7, pair[6] = 1, pair[7] = 7, pair[8] = 0x80 | 2; // CC2's value carries switch 2
    SimRun::setRecord(0, pair);
    SimRun::setRecord(2, pair);
    auto single = kSilent;
    single[5] = 7, single[6] = 9;
    SimRun::setRecord(1, single);

    const Bytes cc1{0xB6, 7, 1}, cc2{0xB7, 7, 2}, other{0xB6, 7, 9};
    struct Step {
        const char* what;
        std::function<void()> act;
        Bytes expected;
    };
    mainWND* w = run.w;
    // Each step holds a closure, so the press runs only when the loop reaches it, between calls to
    // run.sent().
    auto press = [w](int button) { return [w, button] { w->footButton_MouseDown(button); }; };
    auto toggleSim = [w] { return [w] { w->BUTSymMode->click(); w->BUTSymMode->click(); }; };
    const std::vector<Step> steps{
        {"first play", press(0), cc1},
        {"second play", press(0), cc2},
        {"third play", press(0), cc1},
        {"a preset without a pair", press(1), other},
        {"keeps the turn", press(0), cc2},
        {"another pair starts afresh", press(2), cc1},
        {"and so does coming back", press(0), cc1},
        {"Sim off and on", toggleSim(), {}},
        {"starts with CC1 again", press(0), cc1},
    };
    for (const Step& s : steps) {
        s.act();
        const auto got = run.sent();
        if (s.expected.empty())
            EXPECT_TRUE(got.empty()) << s.what;
        else
            EXPECT_EQ(got, std::vector<Bytes>{s.expected}) << s.what;
    }
}

TEST(Simulation, AReleaseEndsThePendingNoteOnce)
{
    SimRun run;
    mainWND* w = run.w;
    auto noteOnly = [](std::uint8_t note) {
        auto r = kSilent;
        r[15] = note;
        return r;
    };
    SimRun::setRecord(0, noteOnly(60));
    SimRun::setRecord(1, noteOnly(62));
    SimRun::setRecord(2, kSilent);

    w->footButton_MouseDown(0);
    w->footButton_MouseUp(0);
    // With gFCBGlobal[9] at 10, the note goes out as 0x9A with velocity 100 at the press and ends
    // as 0x8A with velocity 0 at the release.
    EXPECT_EQ(run.sent(), (std::vector<Bytes>{{0x9A, 60, 100}, {0x8A, 60, 0}}));
    w->footButton_MouseUp(0); // nothing pending
    w->footButton_MouseDown(2);
    w->footButton_MouseUp(2);
    EXPECT_TRUE(run.sent().empty());

    // A note from a matrix row has no release of its own; the next note-on ends it first.
    w->setFootButton(0);
    // This plays preset 0 with no release of its own. The press of button 1 first ends note 60 on
    // its old channel (0x8A), though the note channel has since moved, then plays note 62 on the
    // new one (0x94).
    w->handleSymSend();
    GLOBAL_VARS::gFCBGlobal[9] = 4; // the next note on another channel
    w->footButton_MouseDown(1);
    w->footButton_MouseUp(1);
    EXPECT_EQ(run.sent(), (std::vector<Bytes>{{0x9A, 60, 100}, {0x8A, 60, 0}, {0x94, 62, 100}, {0x84, 62, 0}}));

    // A pending note survives Sim going off, and the next release still ends it.
    w->footButton_MouseDown(1);
    w->BUTSymMode->click();
    // Discards what turning Sim off sent, so only the release's note-off is checked.
    run.sent();
    w->footButton_MouseUp(1);
    EXPECT_EQ(run.sent(), (std::vector<Bytes>{{0x84, 62, 0}}));
}

TEST(Simulation, NoCurrentPresetSendsNothing)
{
    SimRun run;
    auto r = kSilent;
    r[0] = 5, r[9] = 7, r[15] = 60;
    // All 100 records play something, so any send would show. After the bank step no preset is
    // current, and neither a matrix play, a pedal call nor a pedal movement sends.
    for (int p = 0; p < 100; ++p)
        SimRun::setRecord(p, r);
    run.w->footButtonUP_Action();
    ASSERT_EQ(run.w->presetNumber, PresetRecord::kNoPreset);
    run.w->handleSymSend();
    run.w->handleSymSlider(0, 40);
    run.w->expressSlider[0]->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(run.sent().empty());
    EXPECT_FALSE(run.w->inSendStatus);
}

TEST(Simulation, PedalsSendTheirRangeWhileOn)
{
    struct Case {
        const char* what;
        int pedal;
        std::uint8_t controller; // bit 7: off
        std::uint8_t minimum, maximum;
        QAbstractSlider::SliderAction move;
        std::vector<Bytes> expected;
        bool simOn = true;
    };
    // Pedal A sends on gFCBGlobal[7] (0xB8) and pedal B on the next entry (0xB9). A 200 to 255
    // range read from a dump still sends at most 127. Nothing goes out with the controller's bit 7
    // set or with Sim off.
    const std::vector<Case> cases{
        {"A at the bottom", 0, 11, 20, 100, QAbstractSlider::SliderToMinimum, {{0xB8, 11, 20}}},
        {"A at the top", 0, 11, 20, 100, QAbstractSlider::SliderToMaximum, {{0xB8, 11, 100}}},
        {"A off", 0, kOff | 11, 20, 100, QAbstractSlider::SliderToMaximum, {}},
        {"B one step up, on its own channel", 1, 74, 0, 127, QAbstractSlider::SliderSingleStepAdd,
         {{0xB9, 74, 1}}},
        {"a minimum above 127 from a dump", 0, 11, 200, 255, QAbstractSlider::SliderToMaximum, {{0xB8, 11, 127}}},
        {"A while Sim is off", 0, 11, 20, 100, QAbstractSlider::SliderToMaximum, {}, false},
        {"B while Sim is off", 1, 74, 0, 127, QAbstractSlider::SliderSingleStepAdd, {}, false},
    };
    for (const Case& c : cases) {
        SimRun run(c.simOn);
        auto r = kSilent;
        const std::size_t k = static_cast<std::size_t>(c.pedal);
        // Pedal A's controller, minimum and maximum are record bytes 9 to 11; pedal B's are 12 to
        // 14.
        r[k == 0 ? 9 : 12] = c.controller;
        r[k == 0 ? 10 : 13] = c.minimum;
        r[k == 0 ? 11 : 14] = c.maximum;
        SimRun::setRecord(0, r);
        run.w->footButton_MouseDown(0);
        invertSlider* pedal = run.w->expressSlider[k];
        // The editor gave the pedal the preset's range, sending nothing.
        EXPECT_EQ(pedal->minimum(), c.minimum);
        EXPECT_EQ(pedal->maximum(), c.maximum);
        EXPECT_TRUE(run.sent().empty()) << c.what;
        pedal->setValQuietly(c.move == QAbstractSlider::SliderToMinimum ? 10 : 0);
        // Drops anything recorded so far, so only the movement's message is checked.
        run.sent();
        pedal->triggerAction(c.move);
        EXPECT_EQ(run.sent(), c.expected) << c.what;
    }
}

TEST(Simulation, APedalDragShowsAFailingOutputOnce)
{
    SimRun run;
    auto r = kSilent;
    r[9] = 11;
    SimRun::setRecord(0, r);
    run.w->footButton_MouseDown(0);
    // Makes sends to the chosen output fail from here on.
    run.h.net->failSendTo(run.w->currentDest, -1);
    invertSlider* pedal = run.w->expressSlider[0];
    // Thirty moves within one held drag bring up one message box. Releasing and pressing the
    // slider again starts a new drag, which brings up a second.
    pedal->setSliderDown(true);
    for (int v = 1; v <= 30; ++v)
        pedal->setSliderPosition(v);
    pedal->setSliderDown(false);
    EXPECT_EQ(run.h.ui.boxTexts(), QStringList{QStringLiteral("Unable to Send CTRL Change.")});
    // The next drag is a movement of its own.
    pedal->setSliderDown(true);
    pedal->setSliderPosition(50);
    pedal->setSliderPosition(60);
    pedal->setSliderDown(false);
    EXPECT_EQ(run.h.ui.boxes.size(), 2u);
}

TEST(Simulation, IncomingControlChangesMoveThePedalAndEchoNothing)
{
    // Runs under both values of gPortNumberEXP. Under each, the combo index set below is the
    // controller matched against incoming control changes.
    for (int base : {0, 1}) {
        SimRun run;
        mainWND* w = run.w;
        GLOBAL_VARS::gPortNumberEXP = base;
        w->buildRangeEXP(0);
        w->buildRangeEXP(1);
        struct Case {
            int controllerA, controllerB;
            int incoming, value;
            int movedPedal; // -1: none
        };
        // Traced: with A on 7 and B on 11, controller 11 at 90 moves pedal B and controller 7
        // moves pedal A. With both on 7 only pedal A moves, and controller 12 moves neither.
        for (const Case c : {Case{7, 11, 11, 90, 1}, Case{7, 11, 7, 33, 0}, Case{7, 7, 7, 45, 0}, Case{7, 11, 12, 50, -1}}) {
            w->epPU[0]->setCurrentIndex(c.controllerA);
            w->epPU[1]->setCurrentIndex(c.controllerB);
            for (invertSlider* s : w->expressSlider) {
                s->setRangeQuietly(0, 127);
                s->setValQuietly(0);
            }
            run.sent();
            // A control change from the emulated pedalboard, handed to the window by deliver.
            run.h.fcb->sendFromPedal({{0, {static_cast<std::uint8_t>(0xB3), static_cast<std::uint8_t>(c.incoming),
                                           static_cast<std::uint8_t>(c.value)}}});
            run.h.deliver();
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(w->expressSlider[static_cast<std::size_t>(k)]->value(), k == c.movedPedal ? c.value : 0)
                    << "base " << base << " incoming " << c.incoming << " pedal " << k;
            // A pedal moved from input sends nothing back out.
            EXPECT_TRUE(run.sent().empty());
        }
    }
}

TEST(Simulation, SimOffAsksForTheCurrentPresetUnlessTheLampIsRed)
{
    // Turning Sim off starts the link's request timer unless the lamp is red. The test fires the
    // timer by hand and expects exactly one current-preset request.
    for (auto lamp : {mainWND::PowerLamp::Green, mainWND::PowerLamp::None, mainWND::PowerLamp::Red}) {
        SimRun run;
        run.w->setPowerLamp(lamp);
        run.w->BUTSymMode->click();
        const bool asks = lamp != mainWND::PowerLamp::Red;
        EXPECT_EQ(run.w->link->requestTimer->isActive(), asks);
        if (asks)
            run.w->link->requestTimer_Action();
        int requests = 0;
        for (const auto& q : run.h.fcb->requests())
            requests += q.request == FcbProtocol::Request::CurrentPreset;
        EXPECT_EQ(requests, asks ? 1 : 0);
    }
}

TEST(Simulation, DuringASendSimPlaysNothingAndThePendingNoteOffFollowsTheSend)
{
    SimRun run;
    mainWND* w = run.w;
    auto r = kSilent;
    r[0] = 5, r[9] = 7, r[15] = 60; // a program change, pedal A's controller and a note
    SimRun::setRecord(0, r);
    r[15] = 62;
    SimRun::setRecord(1, r);
    w->footButton_MouseDown(0);
    ASSERT_TRUE(w->inSendStatus);
    run.sent();

    GLOBAL_VARS::gSYSEXSendStyle = 1; // blocks with waits, in which the user plays on
    run.h.ui.boxAnswers.push_back(0);  // "Send"
    // The queued answer confirms the send, which keeps running through the steps below.
    w->butSendSysex_Action();
    ASSERT_TRUE(w->link->sending());
    w->footButton_MouseUp(0);   // the note-off waits for the end of the send
    w->footButton_MouseDown(1); // a press plays nothing, and leaves note 60 the pending one
    w->handleSymSlider(0, 40);  // nor does a pedal
    EXPECT_TRUE(run.sent().empty());
    EXPECT_TRUE(w->inSendStatus);

    // Finishing the send puts out the deferred note-off for 60 and clears inSendStatus. Note 62
    // never played, so its release has nothing to end.
    run.h.finishSend();
    EXPECT_EQ(run.sent(), (std::vector<Bytes>{{0x8A, 60, 0}}));
    EXPECT_FALSE(w->inSendStatus);
    w->footButton_MouseUp(1);
    EXPECT_TRUE(run.sent().empty()) << "the note ended once";
}
