// What the input port does with what arrives, seen from the window: the numbered debug files
// (a dump while Shift is down, a refused reply) and their running number, and the box about a
// message too long for the interface. (A half-received message dropped before each request:
// gui_LinkAlone.)

#include "app/GLOBAL_VARS.h"
#include "device/MyMidiPort.h"
#include "tests/support/VornHarness.h"

#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using Request = FcbProtocol::Request;

namespace {

bool memoryIsTheUnits(EmulatedFcb1010& fcb)
{
    return std::equal(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), fcb.presets().begin());
}

QString debugFile(const VornHarness& h, int n)
{
    return h.debugFolder() + QStringLiteral("/Debug_Midi_Sysex_") + QString::number(n);
}

const QString kOverflowText = QStringLiteral(
    "There appears to be a problem with the Midi interface. I am receiving incorrect amounts of data!");

} // namespace

TEST(LinkInput, ShiftWritesEachReceivedDumpToTheNextNumberedDebugFile)
{
    VornHarness h;
    h.fcb->setFirmware(0x050D); // firmware 1.0: refused, and its reply is written as number 0
    auto* w = h.open();
    h.tick();
    h.deliver();
    ASSERT_EQ(w->midiPort->debugCounter, 1);
    EXPECT_EQ(readFile(debugFile(h, 0)), bytesOf(h.fcb->replyWithCode(0x050D)));

    // Without Shift a dump is taken and nothing is written.
    h.fcb->fillMemory(1);
    h.fcb->pushDump();
    h.deliver();
    EXPECT_TRUE(memoryIsTheUnits(*h.fcb));
    EXPECT_FALSE(QFile::exists(debugFile(h, 1)));
    EXPECT_EQ(w->midiPort->debugCounter, 1);

    // With Shift down: each dump, whole, under the next number, and still taken.
    h.ui.modifiers = Qt::ShiftModifier;
    for (int n = 1; n <= 2; ++n) {
        h.fcb->fillMemory(10u + static_cast<unsigned>(n));
        h.fcb->pushDump();
        h.deliver(); // the dump, then the preset reply it asks for (not written)
        EXPECT_EQ(readFile(debugFile(h, n)), bytesOf(h.fcb->dump())) << n;
        EXPECT_EQ(w->midiPort->debugCounter, n + 1);
        EXPECT_TRUE(memoryIsTheUnits(*h.fcb)) << n;
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
    }
    // Nor is a polling run's reply while Shift is down.
    w->butReceive_Action();
    h.fcb->setFirmware(0x1E0D);
    h.tick();
    h.fcb->setAnswersDumpRequest(false);
    h.deliver();
    EXPECT_EQ(h.fcb->requestCount(Request::Dump), 1);
    EXPECT_EQ(w->midiPort->debugCounter, 3);
    EXPECT_FALSE(QFile::exists(debugFile(h, 3)));
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
}

TEST(LinkInput, ARefusedReplyAfterShiftDumpsTakesTheNextNumberAndTheNumbersStartAgainEachRun)
{
    for (int run = 0; run < 2; ++run) {
        VornHarness h;
        h.fcb->setFirmware(0x000E); // UnO: refused
        h.ui.modifiers = Qt::ShiftModifier;
        auto* w = h.open();
        h.fcb->pushDump(); // unrequested, while the run polls
        h.fcb->flush();
        EXPECT_EQ(readFile(debugFile(h, 0)), bytesOf(h.fcb->dump())) << run;
        w->butReceive_Action();
        h.tick();
        h.deliver();
        EXPECT_EQ(readFile(debugFile(h, 1)), bytesOf(h.fcb->replyWithCode(0x000E))) << run;
        EXPECT_EQ(w->midiPort->debugCounter, 2) << run;
    }
}

TEST(LinkInput, AMessageTooLongForTheBufferShowsTheBoxOnceAndTheLinkGoesOn)
{
    struct Case {
        const char* what;
        int packetSize;
    } cases[] = {{"in one packet", 10000}, {"in packets of 1000", 1000}, {"in packets of 7", 7}};
    for (const Case& c : cases) {
        VornHarness h;
        h.fcb->fillMemory(9);
        auto* w = h.open();
        h.tick();
        h.deliver();
        const auto before = GLOBAL_VARS::gFCB;
        // A dump header, then data until the closing F7 would be the 10,000th byte.
        std::vector<std::uint8_t> message = {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x0F};
        message.resize(9999, 0x15);
        message.push_back(0xF7);
        MidiPacketList list;
        for (std::size_t at = 0; at < message.size(); at += static_cast<std::size_t>(c.packetSize)) {
            const auto end = std::min(message.size(), at + static_cast<std::size_t>(c.packetSize));
            list.push_back({0, std::vector<std::uint8_t>(message.begin() + static_cast<std::ptrdiff_t>(at),
                                                         message.begin() + static_cast<std::ptrdiff_t>(end))});
        }
        h.fcb->sendFromPedal(list);
        h.deliver();
        EXPECT_EQ(h.ui.boxTexts(), QStringList{kOverflowText}) << c.what;
        EXPECT_FALSE(w->midiPort->assembler().collecting()) << c.what;
        EXPECT_EQ(GLOBAL_VARS::gFCB, before) << c.what;

        // What comes next is read afresh.
        h.fcb->setCurrentPreset(4, 2);
        w->butSync_Action();
        h.deliver();
        EXPECT_EQ(w->presetNumber, 42) << c.what;
        EXPECT_EQ(h.ui.boxes.size(), 1u) << c.what;
    }
}

TEST(LinkInput, TheLongestMessageThatFitsBringsNoBox)
{
    VornHarness h;
    auto* w = h.open();
    h.tick();
    h.deliver();
    std::vector<std::uint8_t> message = {0xF0, 0x43, 0x10}; // another maker's: ignored once whole
    message.resize(9998, 0x15);
    message.push_back(0xF7);
    h.fcb->sendFromPedal({{0, message}});
    h.deliver();
    EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
    EXPECT_FALSE(w->midiPort->assembler().collecting());
    EXPECT_EQ(w->StaticText2[1]->text(), QStringLiteral("9999"));
}
