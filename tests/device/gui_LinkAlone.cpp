// DeviceLink on its own against the emulated FCB1010: how sends are cut and paced, what is
// dropped from the input before a request, and the dump request's time-out. Time is driven
// by calling the timer handlers.

#include "tests/device/LinkRig.h"

#include <gtest/gtest.h>
#include <functional>
#include <utility>

using Request = FcbProtocol::Request;
using Lamp = DeviceLink::Lamp;

namespace {

// A polling run answered by the unit's identify reply: its dump request has gone out.
void pollAndAnswer(LinkRig& rig)
{
    ASSERT_TRUE(rig.link.startPolling());
    rig.link.connectTimer_Action();
    rig.deliver();
}

// A dump to send: the unit's own memory, made from seed.
QByteArray dumpToSend(LinkRig& rig, unsigned seed)
{
    rig.fcb->fillMemory(seed);
    return rig.unitDump();
}

} // namespace

TEST(LinkAlone, EachSendStyleCutsTheDumpAndWaitsBetweenItsBlocks)
{
    struct Case {
        int style;
        std::vector<int> sizes; // request sizes, in order
        std::vector<int> waits; // ms before each next block (and after the last, for "Block-S")
        int page;               // of the progress shown; 0: none
        int maximum;
    } cases[] = {
        {0, {2352}, {}, 0, 0},
        {1, {255, 255, 255, 255, 255, 255, 255, 255, 255, 57}, std::vector<int>(9, 500), 1, 10},
        {2, std::vector<int>(2352, 1), std::vector<int>(2351, 0), 2, 2352},
        {3, std::vector<int>(784, 3), std::vector<int>(784, 500), 1, 784},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        LinkRig rig;
        const QByteArray dump = dumpToSend(rig, 7);
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        rig.link.SendSysexToFCB(dump);
        // Each block shows its number while it goes out.
        std::vector<LinkRig::Progress> expected;
        const auto waits = runSend(rig.link, [&] {
            EXPECT_TRUE(rig.link.sending());
            EXPECT_EQ(rig.link.send(), DeviceLink::Send::Pausing);
            EXPECT_FALSE(rig.link.wireTimer->isActive());
        });
        EXPECT_EQ(waits, c.waits);
        EXPECT_FALSE(rig.link.sending());
        std::vector<int> sizes;
        for (const auto& s : rig.net->sysexSends())
            sizes.push_back(static_cast<int>(s.data.size()));
        EXPECT_EQ(sizes, c.sizes);
        ASSERT_EQ(rig.fcb->receivedDumps().size(), 1u);
        EXPECT_EQ(rig.fcb->receivedDumps()[0], dump);
        if (c.page != 0) {
            for (int k = 1; k <= c.maximum; ++k)
                expected.push_back({c.page, k, c.maximum});
            expected.push_back({0, c.page, 0});
        }
        EXPECT_EQ(rig.progress, expected);
        EXPECT_TRUE(rig.ui.boxes.empty());
    }
}

TEST(LinkAlone, ARefusedBlockStopsTheSendWithOneBoxUnderTheLock)
{
    struct Case {
        int style;
        std::size_t refusedAt; // the request the output refuses
        const char* box;
    } cases[] = {
        {0, 0, "Unable to identify midi device\nError : -5 (Input/output error)"},
        {1, 1, "Unable to send SYSEX\nError : -5 (Input/output error)"},
        {2, 1, "Unable to send SYSEX\nError : -5 (Input/output error)"}, // one box, not one per refused byte
        {3, 1, "Unable to send SYSEX\nError : -5 (Input/output error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        LinkRig rig;
        GLOBAL_VARS::gSYSEXSendStyle = c.style;
        if (c.refusedAt == 0)
            rig.net->failSysexTo(rig.fcb->destination(), -5);
        bool lockedInBox = false;
        bool boxSeen = false;
        rig.ui.onBox = [&](const ScriptedInteraction::Box&) {
            if (std::exchange(boxSeen, true))
                return;
            lockedInBox = rig.link.sending();
            rig.net->failSysexTo(rig.fcb->destination(), 0);
            rig.link.sendGetCurrentPreset(); // waits for the end of the send
        };
        rig.link.SendSysexToFCB(dumpToSend(rig, 1));
        runSend(rig.link, [&] {
            if (rig.net->sysexSends().size() == c.refusedAt)
                rig.net->failSysexTo(rig.fcb->destination(), -5);
        });
        EXPECT_FALSE(rig.link.sending());
        EXPECT_EQ(rig.ui.boxTexts(), QStringList{QString::fromLatin1(c.box)});
        EXPECT_TRUE(lockedInBox);
        ASSERT_EQ(rig.net->sysexSends().size(), c.refusedAt + 2) << "the sends up to the refused one, then the request";
        EXPECT_EQ(rig.net->sysexSends().back().data.size(), 8);
        EXPECT_TRUE(rig.fcb->receivedDumps().empty());
        if (c.style != 0) {
            ASSERT_GE(rig.progress.size(), 2u);
            EXPECT_EQ(rig.progress.back(), (LinkRig::Progress{0, c.style == 2 ? 2 : 1, 0}));
        }
    }
}

TEST(LinkAlone, ABlockOnASlowWireIsPolledWhileInputIsRead)
{
    LinkRig rig;
    rig.net->setSysexPolls(3);
    GLOBAL_VARS::gSYSEXSendStyle = 0;
    const QByteArray dump = dumpToSend(rig, 2);
    rig.link.SendSysexToFCB(dump);
    ASSERT_TRUE(rig.link.sending());
    ASSERT_TRUE(rig.link.wireTimer->isActive());
    EXPECT_TRUE(rig.fcb->receivedDumps().empty());
    // Between two polls the event loop runs: a program change from the pedalboard is read.
    rig.fcb->sendFromPedal({{0, {0xC0, 0x03}}});
    rig.deliver();
    EXPECT_TRUE(rig.link.requestTimer->isActive());
    rig.link.requestTimer_Action(); // held back: nothing goes out inside the send
    EXPECT_EQ(rig.net->sysexSends().size(), 1u);
    completeWire(rig.link);
    EXPECT_FALSE(rig.link.sending());
    ASSERT_EQ(rig.fcb->receivedDumps().size(), 1u);
    EXPECT_EQ(rig.fcb->receivedDumps()[0], dump);
    // The held request follows the send, on the same slow wire.
    completeWire(rig.link);
    EXPECT_EQ(rig.requests(Request::CurrentPreset), 1);
}

TEST(LinkAlone, AHalfReceivedMessageIsDroppedBeforeEachRequestAndAtTheGiveUp)
{
    struct Case {
        const char* what;
        std::function<void(LinkRig&)> run; // ends with the input emptied and the unit's dump on its way
    } cases[] = {
        {"before each identify request",
         [](LinkRig& rig) {
             rig.fcb->setIdentifyReply(std::nullopt);
             ASSERT_TRUE(rig.link.startPolling());
             for (int tick = 1; tick <= 4; ++tick) {
                 rig.halfADumpArrives();
                 if (tick == 4)
                     rig.fcb->setFirmware(0x1E0D); // answers this time
                 rig.link.connectTimer_Action();
                 EXPECT_FALSE(rig.port.assembler().collecting()) << tick;
             }
         }},
        {"before the dump request",
         [](LinkRig& rig) {
             rig.halfADumpArrives();
             rig.link.getFCBPresetsALL();
             EXPECT_FALSE(rig.port.assembler().collecting());
         }},
        {"before the dump request that waited for the end of a send",
         [](LinkRig& rig) {
             GLOBAL_VARS::gSYSEXSendStyle = 1;
             rig.link.SendSysexToFCB(dumpToSend(rig, 4));
             bool first = true;
             runSend(rig.link, [&] {
                 if (!std::exchange(first, false))
                     return;
                 rig.link.getFCBPresetsALL(); // held back until the send has ended
                 rig.halfADumpArrives();
             });
             EXPECT_FALSE(rig.port.assembler().collecting());
         }},
        {"when polling gives up",
         [](LinkRig& rig) {
             rig.fcb->setIdentifyReply(std::nullopt);
             ASSERT_TRUE(rig.link.startPolling());
             for (int tick = 1; tick <= DeviceLink::kPollingTicks; ++tick)
                 rig.link.connectTimer_Action();
             rig.halfADumpArrives();
             rig.link.connectTimer_Action();
             EXPECT_EQ(rig.status, QStringLiteral("No FCB1010 found"));
             EXPECT_FALSE(rig.port.assembler().collecting());
             rig.fcb->pushDump(); // the user sends it from the pedalboard
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LinkRig rig;
        rig.fcb->fillMemory(4);
        c.run(rig);
        rig.deliver();
        // The dump is read from its own start, not as the tail of the half one.
        ASSERT_FALSE(rig.dumps.empty());
        EXPECT_EQ(rig.dumps.back(), rig.unitDump());
        EXPECT_EQ(rig.lamp, Lamp::Green);
        EXPECT_TRUE(rig.ui.boxes.empty()) << qPrintable(rig.ui.boxTexts().join(QLatin1Char('|')));
    }
}

TEST(LinkAlone, AnEarlierDumpRequestsTimeOutDiesWithANewRunAndWithTheGiveUp)
{
    for (bool giveUp : {false, true}) {
        SCOPED_TRACE(giveUp ? "the give-up" : "a new run");
        LinkRig rig;
        rig.fcb->setAnswersDumpRequest(false);
        pollAndAnswer(rig);
        ASSERT_EQ(rig.requests(Request::Dump), 1);
        ASSERT_TRUE(rig.link.dumpTimer->isActive());
        // Receive a few seconds later, before the time-out came.
        rig.fcb->setIdentifyReply(std::nullopt);
        ASSERT_TRUE(rig.link.startPolling(DeviceLink::PollingStart::Receive));
        rig.link.connectTimer_Action();
        rig.halfADumpArrives();
        EXPECT_FALSE(rig.link.dumpTimer->isActive());
        if (giveUp) {
            // A dump request from a run still looking for the unit arms no time-out inside the
            // run, and the give-up leaves none behind.
            rig.link.getFCBPresetsALL();
            EXPECT_FALSE(rig.link.dumpTimer->isActive());
            for (int tick = 0; tick < DeviceLink::kPollingTicks; ++tick)
                rig.link.connectTimer_Action();
            EXPECT_EQ(rig.status, QStringLiteral("No FCB1010 found"));
            EXPECT_FALSE(rig.link.dumpTimer->isActive());
            continue;
        }
        // The run goes on as a run: wheel turning, lamp not red, input not emptied.
        EXPECT_TRUE(rig.wheel);
        EXPECT_NE(rig.lamp, Lamp::Red);
        EXPECT_TRUE(rig.port.assembler().collecting());
        EXPECT_EQ(rig.link.run(), DeviceLink::Run::Polling);
    }
}

TEST(LinkAlone, ADumpRequestThatDidNotGoOutArmsNoTimeOut)
{
    LinkRig rig;
    ASSERT_TRUE(rig.link.startPolling());
    rig.link.connectTimer_Action();
    rig.net->failSysexTo(rig.fcb->destination(), -5);
    rig.deliver(); // the identify reply: the dump request is refused
    EXPECT_EQ(rig.ui.boxTexts(), QStringList{QStringLiteral("Unable to identify midi device\nError : -5 (Input/output error)")});
    EXPECT_FALSE(rig.link.dumpTimer->isActive());
    EXPECT_EQ(rig.link.run(), DeviceLink::Run::Idle);
    EXPECT_FALSE(rig.wheel);
    EXPECT_EQ(rig.lamp, Lamp::Red);

    // One that went out is waited for.
    rig.net->failSysexTo(rig.fcb->destination(), 0);
    rig.fcb->setAnswersDumpRequest(false);
    rig.link.getFCBPresetsALL();
    EXPECT_TRUE(rig.link.dumpTimer->isActive());
    EXPECT_EQ(rig.link.run(), DeviceLink::Run::WaitingForDump);
}

TEST(LinkAlone, ADumpStillArrivingWhenTheTimeRunsOutGetsAnotherPeriod)
{
    for (bool stalls : {false, true}) {
        SCOPED_TRACE(stalls ? "stalled" : "still arriving");
        LinkRig rig;
        rig.fcb->fillMemory(5);
        rig.fcb->setAnswersDumpRequest(false);
        pollAndAnswer(rig);
        ASSERT_TRUE(rig.link.dumpTimer->isActive());
        const auto d = rig.fcb->dump();
        rig.halfADumpArrives(1000);
        rig.link.dumpTimer_Action();
        EXPECT_TRUE(rig.link.dumpTimer->isActive());
        EXPECT_TRUE(rig.port.assembler().collecting());
        EXPECT_TRUE(rig.wheel);
        if (stalls) {
            // Nothing more came in that period: the dump is given up.
            rig.link.dumpTimer_Action();
            EXPECT_FALSE(rig.link.dumpTimer->isActive());
            EXPECT_FALSE(rig.port.assembler().collecting());
            EXPECT_EQ(rig.status, QStringLiteral("FCB1010 did not send its memory"));
            EXPECT_EQ(rig.lamp, Lamp::Red);
            EXPECT_FALSE(rig.wheel);
            continue;
        }
        rig.fcb->sendFromPedal({{0, std::vector<std::uint8_t>(d.begin() + 1000, d.end())}});
        rig.deliver();
        ASSERT_EQ(rig.dumps.size(), 1u);
        EXPECT_EQ(rig.dumps[0], rig.unitDump());
        EXPECT_FALSE(rig.link.dumpTimer->isActive());
        EXPECT_EQ(rig.lamp, Lamp::Green);
    }
}

TEST(LinkAlone, ALateDumpIsTakenOnlyWhenTheOwnerAgreesAndTheStripNamesTheFirmwareAgain)
{
    for (bool agrees : {true, false}) {
        SCOPED_TRACE(agrees ? "agrees" : "keeps its memory");
        LinkRig rig;
        rig.fcb->fillMemory(6);
        rig.fcb->setAnswersDumpRequest(false);
        pollAndAnswer(rig);
        const QString firmware = rig.status;
        ASSERT_FALSE(firmware.isEmpty());
        rig.link.dumpTimer_Action();
        ASSERT_EQ(rig.status, QStringLiteral("FCB1010 did not send its memory"));
        rig.takeDumps = agrees;
        rig.fcb->pushDump();
        rig.deliver();
        EXPECT_EQ(rig.dumps.size(), agrees ? 1u : 0u);
        EXPECT_EQ(rig.status, agrees ? firmware : QStringLiteral("FCB1010 did not send its memory"));
        EXPECT_EQ(rig.lamp, agrees ? Lamp::Green : Lamp::Red);
        EXPECT_EQ(rig.requests(Request::CurrentPreset), agrees ? 1 : 0);
    }
}

// The save question a dump asks may stay open for seconds: the dump has come, so its time-out
// must not run out behind the box (the strip would say the unit sent nothing).
TEST(LinkAlone, ADumpsTimeOutIsOverBeforeItsQuestionOpens)
{
    LinkRig rig;
    rig.fcb->setAnswersDumpRequest(false);
    pollAndAnswer(rig);
    ASSERT_TRUE(rig.link.dumpTimer->isActive());
    bool armedDuringQuestion = true;
    rig.link.mayReplaceMemory = [&] {
        armedDuringQuestion = rig.link.dumpTimer->isActive();
        return false;
    };
    rig.fcb->pushDump();
    rig.deliver();
    EXPECT_FALSE(armedDuringQuestion);
    EXPECT_FALSE(rig.link.dumpTimer->isActive());
}

TEST(LinkAlone, PiecesSentWithoutTheLockAreNeverSplitByARequest)
{
    // The loopback test's message: no send lock, but its blocks still go out back to back.
    LinkRig rig;
    const QByteArray message(300, '\x11');
    int result = 1;
    ASSERT_TRUE(rig.link.sendBlocks(message, {{0, 128, true}, {128, 128, true}, {256, 44, false}}, 200,
                                    QStringLiteral("Unable to send SYSEX"), [&](const DeviceLink::SendOutcome& o) { result = o.result; }));
    EXPECT_FALSE(rig.link.sending()) << "no lock: the window's buttons stay as they are";
    EXPECT_FALSE(rig.link.sendBlocks(message, {{0, 300, false}}, 0, QString(), {})) << "one send at a time";
    const auto waits = runSend(rig.link, [&] { rig.link.sendGetCurrentPreset(); });
    EXPECT_EQ(waits, (std::vector<int>{200, 200}));
    EXPECT_EQ(result, MidiError::NoError);
    std::vector<int> sizes;
    for (const auto& s : rig.net->sysexSends())
        sizes.push_back(static_cast<int>(s.data.size()));
    EXPECT_EQ(sizes, (std::vector<int>{128, 128, 44, 8, 8})); // the two requests after the message
}

TEST(LinkAlone, ThePollingTickWaitsWhileALinkBoxIsOpen)
{
    LinkRig rig;
    std::vector<int> shown; // the Connecting window's progress
    QObject::connect(&rig.link, &DeviceLink::pollingProgress, [&](int value) { shown.push_back(value); });
    rig.net->failSysexTo(rig.fcb->destination(), -5);
    int ticksInsideBoxes = 0;
    rig.ui.onBox = [&](const ScriptedInteraction::Box&) {
        // The timer goes on firing while the box is open.
        for (int i = 0; i < 6; ++i, ++ticksInsideBoxes)
            rig.link.connectTimer_Action();
        EXPECT_NE(rig.status, QStringLiteral("No FCB1010 found"));
    };
    ASSERT_TRUE(rig.link.startPolling());
    rig.link.connectTimer_Action();
    EXPECT_EQ(rig.ui.boxes.size(), 1u);
    EXPECT_EQ(shown, std::vector<int>{1});
    for (int tick = 2; tick <= 6; ++tick)
        rig.link.connectTimer_Action();
    EXPECT_EQ(ticksInsideBoxes, 30);
    EXPECT_EQ(rig.ui.boxes.size(), 5u); // one per request, one after the other
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rig.status, QStringLiteral("No FCB1010 found"));
    rig.ui.onBox = nullptr;
}

TEST(LinkAlone, RequestsAskedBeforeASendGoOutBeforeItsFirstBlockAndNoneUnderIt)
{
    LinkRig rig;
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    rig.net->setSysexPolls(3); // a request stays on the wire a while
    rig.link.sendGetCurrentPreset(); // on the wire when the send starts
    rig.link.sendIdentifyFirmware(); // waiting behind it
    rig.link.SendSysexToFCB(dumpToSend(rig, 2));
    bool asked = false;
    runSend(rig.link, [&] {
        // Asked once the send's blocks go out: after the last of them.
        if (rig.net->sysexSends().back().data.size() == 255 && !std::exchange(asked, true))
            rig.link.sendIdentifyFirmware();
    });
    completeWire(rig.link);
    std::vector<int> sizes;
    for (const auto& s : rig.net->sysexSends())
        sizes.push_back(static_cast<int>(s.data.size()));
    EXPECT_EQ(sizes, (std::vector<int>{8, 8, 255, 255, 255, 255, 255, 255, 255, 255, 255, 57, 8}));
}

TEST(LinkAlone, RequestsAskedBeforeASendReachTheUnitAndAreAnswered)
{
    LinkRig rig;
    rig.net->setSysexPolls(3); // the first request is still on the wire when the send starts
    std::vector<std::pair<int, int>> presets;
    QObject::connect(&rig.link, &DeviceLink::currentPresetReceived,
                     [&presets](int bank, int button) { presets.emplace_back(bank, button); });
    rig.fcb->setCurrentPreset(4, 7);
    rig.link.sendGetCurrentPreset();
    rig.link.sendIdentifyFirmware();
    GLOBAL_VARS::gSYSEXSendStyle = 0;
    rig.link.SendSysexToFCB(dumpToSend(rig, 3));
    runSend(rig.link);
    completeWire(rig.link);
    rig.deliver();
    // Both reached the unit, in the order asked, and their answers were read.
    const auto& reached = rig.fcb->requests();
    ASSERT_GE(reached.size(), 2u);
    EXPECT_EQ(reached[0].request, Request::CurrentPreset);
    EXPECT_EQ(reached[1].request, Request::Identify);
    EXPECT_EQ(rig.fcb->receivedDumps().size(), 1u);
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(presets.front(), std::make_pair(4, 7));
    EXPECT_EQ(rig.status, QStringLiteral("Behringer FCB1010 - 2.5.1E"));
    EXPECT_TRUE(rig.ui.boxes.empty()) << qPrintable(rig.ui.boxTexts().join('|'));
}

TEST(LinkAlone, ADumpEqualToOursIsOurEchoForFiveSecondsAfterTheSendThenTheUnits)
{
    LinkRig rig;
    GLOBAL_VARS::gSYSEXSendStyle = 0;
    rig.link.SendSysexToFCB(dumpToSend(rig, 6)); // the unit's own memory, so its dump equals ours
    runSend(rig.link);
    ASSERT_FALSE(rig.link.sendRunning());
    // The window opens at the end of the send and lasts 5 s: 4.9 s on it is open, 5.1 s on it
    // is over (its timer has fired).
    ASSERT_TRUE(rig.link.echoTimer->isActive());
    EXPECT_TRUE(rig.link.echoTimer->isSingleShot());
    EXPECT_EQ(rig.link.echoTimer->interval(), 5000);
    rig.fcb->pushDump();
    rig.deliver();
    EXPECT_TRUE(rig.dumps.empty()) << "our own dump come back was taken for the unit's";
    rig.link.echoTimer_Action();
    rig.fcb->pushDump();
    rig.deliver();
    EXPECT_EQ(rig.dumps.size(), 1u);
}

TEST(LinkAlone, ARequestedDumpEqualToOneBeingSentIsTheUnitsAnswer)
{
    LinkRig rig;
    const QByteArray dump = dumpToSend(rig, 6); // the unit's memory: its answer equals what is sent
    rig.link.getFCBPresetsALL();                // Receive
    completeWire(rig.link);
    ASSERT_EQ(rig.link.run(), DeviceLink::Run::WaitingForDump);
    GLOBAL_VARS::gSYSEXSendStyle = 1;
    rig.link.SendSysexToFCB(dump); // Send, before the unit's answer came
    ASSERT_TRUE(rig.link.sending());
    bool arrived = false;
    runSend(rig.link, [&] {
        if (!std::exchange(arrived, true))
            rig.deliver(); // the answer arrives in the first pause of the send
    });
    ASSERT_TRUE(arrived);
    ASSERT_EQ(rig.dumps.size(), 1u) << "the answer was taken for our own echo";
    EXPECT_EQ(rig.dumps.front(), dump);
    EXPECT_FALSE(rig.link.dumpTimer->isActive());
    EXPECT_EQ(rig.link.run(), DeviceLink::Run::Idle);
    EXPECT_NE(rig.status, QStringLiteral("FCB1010 did not send its memory"));
}
