/*
 * Tests the emulated FCB1010 pedalboard on the virtual MIDI network, seen from the program's side.
 * The fixture creates a client and an input port connected to the emulator's source. Each arriving
 * packet list is kept raw in lists and also fed to a SysexAssembler, whose handler collects whole
 * sysex messages in messages. Requests go out through sendSysex, which waits for completion and
 * asserts success. The emulator queues its replies until flush() releases them, unless delivery is
 * Immediate, so tests look at messages both before and after flush.
 */
#include "device/SysexAssembler.h"
#include "tests/support/SysexWait.h"
#include "tests/support/EmulatedFcb1010.h"

#include <gtest/gtest.h>

namespace {

// Copies any container that has data() and size() into a QByteArray. The size is cast because
// QByteArray takes a signed qsizetype length.
QByteArray asBytes(const auto& container)
{
    return QByteArray(reinterpret_cast<const char*>(container.data()), static_cast<qsizetype>(container.size()));
}

// The program's side: client, connected input port whose lists are kept and assembled.
class EmulatedFcb1010Test : public ::testing::Test {
protected:
    // The client must exist before the port: without one, createInputPort returns 0 (see the
    // VirtualMidiService tests). Each delivered list is kept whole in lists and also assembled, so
    // tests can check both how a reply was cut and what it adds up to.
    void SetUp() override
    {
        ASSERT_EQ(net.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        in = net.createInputPort(QStringLiteral("FCBin"), [this](MidiEndpointRef, const MidiPacketList& list) {
            lists.push_back(list);
            assembler.read(list);
        });
        // Without this connection nothing from the emulator reaches the port, as the disconnect at
        // the end of PushesAnUnrequestedDump shows.
        ASSERT_EQ(net.connectSource(in, fcb.source()), MidiError::NoError);
        // Only the first handler records anything: each assembled message arrives as a pointer and
        // a length and is copied. The other handlers are left empty, except the third, which
        // returns false.
        assembler.setHandlers({[this](const std::uint8_t* m, int length) {
                                   messages.push_back(QByteArray(reinterpret_cast<const char*>(m), length));
                               },
                               {}, [] { return false; }, {}, {}});
    }

    // Returns only once the send has completed, and fails the test unless the result is NoError.
    // The emulator then has the bytes, but its reply may still be queued.
    void sendSysex(const QByteArray& data)
    {
        SysexSendRequest r = SysexSendRequest::whole(fcb.destination(), data);
        net.sendSysex(r);
        waitForCompletion(net, r);
        ASSERT_EQ(r.result, MidiError::NoError);
    }
    void request(FcbProtocol::Request which, int midiChannel)
    {
        sendSysex(asBytes(FcbProtocol::request(which, midiChannel)));
    }

    VirtualMidiService net;
    EmulatedFcb1010 fcb{net};
    MidiPortRef in = 0;
    SysexAssembler assembler;
    // lists holds packet lists exactly as delivered, for checks on chunking; messages holds the
    // whole sysex messages the assembler built from them.
    std::vector<MidiPacketList> lists;
    std::vector<QByteArray> messages;
};

} // namespace

TEST_F(EmulatedFcb1010Test, IsListedWithItsModel)
{
    // Only the emulator's endpoints are counted here; the fixture's own input port is not listed
    // as a source.
    ASSERT_EQ(net.sourceCount(), 1);
    ASSERT_EQ(net.destinationCount(), 1);
    EXPECT_EQ(net.stringProperty(fcb.source(), MidiProperty::Name), QStringLiteral("FCB1010 Out"));
    EXPECT_EQ(net.stringProperty(fcb.destination(), MidiProperty::Name), QStringLiteral("FCB1010 In"));
    EXPECT_EQ(net.stringProperty(fcb.destination(), MidiProperty::Model), QStringLiteral("Emulated FCB1010"));
}

TEST_F(EmulatedFcb1010Test, AnswersEachRequestFromAnyDeviceByteWithItsOwn)
{
    // The CurrentPreset reply code packs these two values into its high and low byte, 3 and 7
    // giving 0x0307. Later, setCurrentPreset(9, 9) gives 0x0909 the same way.
    fcb.setCurrentPreset(3, 7);
    const QByteArray dump = asBytes(fcb.dump());
    const struct {
        FcbProtocol::Request request;
        QByteArray answer;
    } cases[] = {
        {FcbProtocol::Request::Identify, asBytes(fcb.replyWithCode(0x1E0D))},
        {FcbProtocol::Request::CurrentPreset, asBytes(fcb.replyWithCode(0x0307))},
        {FcbProtocol::Request::Dump, dump},
    };
    for (const auto& c : cases) {
        // Channels 0, 4 and 15 cover both ends of the 16 MIDI channels and one value between them.
        for (int channel : {0, 4, 15}) {
            // Packs the request's enum value times 100 plus the channel into one trace number, so
            // a failure names both.
            SCOPED_TRACE(static_cast<int>(c.request) * 100 + channel);
            messages.clear();
            fcb.clearRecords();
            request(c.request, channel);
            // The reply is queued, so nothing has arrived yet. flush() then releases it and
            // returns a positive count.
            EXPECT_TRUE(messages.empty()); // queued until the test lets it go
            EXPECT_GT(fcb.flush(), 0);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.answer);
            ASSERT_GT(messages[0].size(), 4);
            // Byte 4 of every reply is 0x01, whatever channel the request used. The recorded
            // request, in contrast, carries deviceByte = channel + 1, for example 16 for channel
            // 15.
            EXPECT_EQ(static_cast<std::uint8_t>(messages[0][4]), 0x01);
            ASSERT_EQ(fcb.requests().size(), 1u);
            EXPECT_EQ(fcb.requests()[0].request, c.request);
            EXPECT_EQ(fcb.requests()[0].deviceByte, channel + 1);
        }
    }
    // The dump has kDumpSize bytes, and the program's own classifier recognises it as a Dump.
    EXPECT_EQ(dump.size(), DumpCodec::kDumpSize);
    EXPECT_EQ(FcbProtocol::classify(reinterpret_cast<const std::uint8_t*>(dump.constData()), dump.size()).kind,
              FcbProtocol::MessageKind::Dump);
}

TEST_F(EmulatedFcb1010Test, IdentifyGetsTheChosenReplyOrNone)
{
    const struct {
        std::optional<std::uint16_t> code;
        FcbProtocol::MessageKind kind;
    } cases[] = {
        {0x0D0D, FcbProtocol::MessageKind::Identify},
        {0x000E, FcbProtocol::MessageKind::Identify},
        {0x00A0, FcbProtocol::MessageKind::InterfaceError},
        {0x0A00, FcbProtocol::MessageKind::Unrecognised},
        {std::nullopt, FcbProtocol::MessageKind::Ignored},
    };
    for (const auto& c : cases) {
        // The no-reply case appears as 0xFFFF in the trace.
        SCOPED_TRACE(c.code.value_or(0xFFFF));
        messages.clear();
        // setFirmware picks the code the Identify reply carries. setIdentifyReply(std::nullopt)
        // suppresses the reply, so after flush messages stays empty.
        if (c.code)
            fcb.setFirmware(*c.code);
        else
            fcb.setIdentifyReply(std::nullopt);
        request(FcbProtocol::Request::Identify, 0);
        fcb.flush();
        if (!c.code) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u);
        // The reply is judged by the program's classifier, which must sort each firmware code into
        // the kind listed for it.
        const auto kind = FcbProtocol::classify(reinterpret_cast<const std::uint8_t*>(messages[0].constData()),
                                                static_cast<int>(messages[0].size()))
                              .kind;
        EXPECT_EQ(kind, c.kind);
    }
}

TEST_F(EmulatedFcb1010Test, DumpArrivesInChunksThatReassembleToTheBuiltDump)
{
    // Each case sets the chunk size, how the chunks are put into lists, and how many packet lists
    // must arrive.
    const struct {
        int chunk;
        EmulatedFcb1010::DumpPackets packets;
        std::size_t lists;
    } cases[] = {
        {256, EmulatedFcb1010::DumpPackets::OneList, 1},
        {256, EmulatedFcb1010::DumpPackets::ListPerChunk, 10}, // 9 x 256 + 48
        {1000, EmulatedFcb1010::DumpPackets::ListPerChunk, 3},
        {3000, EmulatedFcb1010::DumpPackets::OneList, 1},
    };
    // Two bytes are changed before the dump is built, so the comparison covers memory other than
    // the initial contents.
    fcb.presets()[0] = 0xFF;
    fcb.switches()[5] = 0x04;
    const QByteArray dump = asBytes(fcb.dump());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        lists.clear();
        messages.clear();
        fcb.setDumpChunkSize(c.chunk);
        fcb.setDumpPackets(c.packets);
        request(FcbProtocol::Request::Dump, 0);
        fcb.flush();
        // OneList puts every chunk packet into a single list, and ListPerChunk sends one list per
        // chunk. For example, 2352 bytes in 1000-byte chunks arrive as 1000, 1000 and 352, which
        // is three lists.
        EXPECT_EQ(lists.size(), c.lists);

        std::vector<MidiPacket> packets;
        for (const auto& list : lists)
            packets.insert(packets.end(), list.begin(), list.end());
        ASSERT_FALSE(packets.empty());
        for (std::size_t i = 0; i < packets.size(); ++i) {
            const auto& data = packets[i].data;
            const bool last = i + 1 == packets.size();
            // Every packet but the last is a full chunk. The last holds (kDumpSize - 1) % chunk +
            // 1 bytes: for chunk 256 that is 2351 % 256 + 1 = 48, and for chunk 3000 it is the
            // whole 2352. The -1/+1 make a size that divides evenly end on a full chunk rather
            // than on zero.
            EXPECT_EQ(data.size(), static_cast<std::size_t>(last ? (DumpCodec::kDumpSize - 1) % c.chunk + 1 : c.chunk));
            ASSERT_FALSE(data.empty()) << i;
            // Only the first packet starts with F0 and only the last ends with F7, so the packets
            // are plain cuts of one message. The assembler therefore joins them into exactly one
            // message.
            EXPECT_EQ(data.front() == 0xF0, i == 0);
            EXPECT_EQ(data.back() == 0xF7, last);
        }
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], dump);
    }
}

TEST_F(EmulatedFcb1010Test, PushesAnUnrequestedDumpAndDeliversAtOnceWhenImmediate)
{
    // An unrequested dump is queued like a reply, and flush() reports the one message it released.
    fcb.pushDump();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(fcb.flush(), 1);
    ASSERT_EQ(messages.size(), 1u);

    // With Immediate delivery the reply arrives during request() itself, so nothing is left
    // pending.
    fcb.setDelivery(EmulatedFcb1010::Delivery::Immediate);
    fcb.setCurrentPreset(9, 9);
    request(FcbProtocol::Request::CurrentPreset, 0);
    EXPECT_EQ(fcb.pending(), 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], asBytes(fcb.replyWithCode(0x0909)));

    // Nothing reaches a program whose input is not connected to the pedalboard.
    ASSERT_EQ(net.disconnectSource(in, fcb.source()), MidiError::NoError);
    // After the disconnect, a pushed dump adds nothing to messages.
    fcb.pushDump();
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(EmulatedFcb1010Test, RecordsADumpHoweverTheSendsCutIt)
{
    // The program's own memory, unlike the pedalboard's.
    std::array<std::uint8_t, 1600> presets{};
    presets.fill(0x80);
    const std::array<std::uint8_t, 10> channels{};
    const std::array<std::uint8_t, 22> switches{};
    DumpCodec::Dump ours{};
    DumpCodec::build(ours, presets, channels, switches, 0x01);
    const QByteArray sent = asBytes(ours);

    // The dump is sent whole, then in 255-byte and 3-byte pieces, then one byte per sysex send.
    // Every cut must produce exactly one recorded dump equal to the bytes sent.
    for (int block : {DumpCodec::kDumpSize, 255, 3, 1}) {
        SCOPED_TRACE(block);
        // Clearing the records for each block size ensures the check sees only the dump of this
        // pass.
        fcb.clearRecords();
        for (qsizetype at = 0; at < sent.size(); at += block)
            sendSysex(sent.mid(at, block));
        ASSERT_EQ(fcb.receivedDumps().size(), 1u);
        EXPECT_EQ(fcb.receivedDumps()[0], sent);
        // A dump that was sent is recorded as a dump and is never counted as a request.
        EXPECT_TRUE(fcb.requests().empty());
        EXPECT_EQ(fcb.pending(), 0); // a dump is not answered
    }
}

TEST_F(EmulatedFcb1010Test, KeepsMessagesThatAreNeitherRequestNorDump)
{
    // Neither message is taken as a request or as a dump. Both are kept in otherMessages in the
    // order they were sent. Since nothing is queued for them, flush() returns 0.
    const QByteArray loopback = QByteArray::fromHex("f07d564e010c0f0102f7");
    const QByteArray wrongLength = QByteArray::fromHex("f0002032010c4000f7");
    sendSysex(loopback);
    sendSysex(wrongLength);
    EXPECT_TRUE(fcb.requests().empty());
    EXPECT_TRUE(fcb.receivedDumps().empty());
    EXPECT_EQ(fcb.otherMessages(), (std::vector<QByteArray>{loopback, wrongLength}));
    EXPECT_EQ(fcb.flush(), 0);
}
