// The loopback cable of the virtual network: what reaches its destination comes back from
// its source at flush(), whole or cut, changed or not at all.

#include "platform/VirtualMidiService.h"
#include "tests/support/SysexWait.h"

#include <gtest/gtest.h>

namespace {

// net is declared before cable, so it is already constructed when cable's initializer calls
// addLoopback on it. Swapping these two members would call into an unconstructed service.
struct Rig {
    VirtualMidiService net;
    VirtualLoopback& cable = net.addLoopback(QStringLiteral("Loop"));
    std::vector<std::vector<std::uint8_t>> packets;
    MidiPortRef in = 0;
    MidiPortRef out = 0;

    // The input port stores each packet's bytes as a separate entry and is connected only to the
    // cable's source, so only the cable's echoes are recorded.
    Rig()
    {
        net.createClient(QStringLiteral("test"));
        in = net.createInputPort(QStringLiteral("in"), [this](MidiEndpointRef, const MidiPacketList& list) {
            for (const MidiPacket& p : list)
                packets.push_back(p.data);
        });
        out = net.createOutputPort(QStringLiteral("out"));
        net.connectSource(in, cable.source());
    }
    // Sends the bytes as consecutive sysex requests of at most piece bytes, waiting for each to
    // complete. For example, 13 bytes with piece 4 go out as 4, 4, 4 and 1.
    void sendSysex(const QByteArray& bytes, int piece)
    {
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            SysexSendRequest r = SysexSendRequest::whole(cable.destination(), bytes.mid(at, piece));
            net.sendSysex(r);
            waitForCompletion(net, r);
        }
    }
    // Concatenates every recorded packet, so a cut echo can be compared with one message.
    QByteArray received() const
    {
        QByteArray all;
        for (const auto& p : packets)
            all.append(reinterpret_cast<const char*>(p.data()), static_cast<qsizetype>(p.size()));
        return all;
    }
};

const QByteArray kMessage = QByteArray::fromHex("f000567d010c0f1122334455f7");

} // namespace

TEST(VirtualLoopback, ComesBackOnlyAtFlushWhateverTheSendsCut)
{
    Rig rig;
    EXPECT_EQ(rig.net.stringProperty(rig.cable.source(), MidiProperty::Name), QStringLiteral("Loop"));
    EXPECT_EQ(rig.net.stringProperty(rig.cable.destination(), MidiProperty::Name), QStringLiteral("Loop"));
    // Thirteen one-byte sends still come back as a single packet holding the whole message, and
    // only once flush() runs.
    rig.sendSysex(kMessage, 1);
    EXPECT_TRUE(rig.packets.empty());
    EXPECT_EQ(rig.cable.flush(), 1);
    ASSERT_EQ(rig.packets.size(), 1u);
    EXPECT_EQ(rig.received(), kMessage);
    EXPECT_EQ(rig.cable.messages(), std::vector<QByteArray>{kMessage});

    // Channel messages come back as they went.
    rig.packets.clear();
    // A two-byte program change sent as a packet list returns unchanged after flush.
    rig.net.send(rig.out, rig.cable.destination(), {{0, {0xC0, 0x05}}});
    rig.cable.flush();
    ASSERT_EQ(rig.packets.size(), 1u);
    EXPECT_EQ(rig.packets[0], (std::vector<std::uint8_t>{0xC0, 0x05}));
}

TEST(VirtualLoopback, EchoShapes)
{
    // As the cases use them, the Echo fields are a piece size (0 keeps the echo in one packet),
    // silence, the length to cut at, and the index of a byte to change. A cut at 9 returns the
    // first 9 bytes plus F7, 10 in all. Index 8 turns 0x22 into 0x23.
    struct Case {
        const char* what;
        VirtualLoopback::Echo echo;
        std::vector<int> packetSizes;
        QByteArray bytes;
    } cases[] = {
        {"in pieces of 4", {4, false, {}, {}}, {4, 4, 4, 1}, kMessage},
        {"byte by byte", {1, false, {}, {}}, std::vector<int>(13, 1), kMessage},
        {"truncated", {0, false, 9, {}}, {10}, QByteArray::fromHex("f000567d010c0f1122f7")},
        {"one byte changed", {0, false, {}, 8}, {13}, QByteArray::fromHex("f000567d010c0f1123334455f7")},
        {"silent", {0, true, {}, {}}, {}, QByteArray()},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.cable.setEcho(c.echo);
        rig.sendSysex(kMessage, 256);
        rig.cable.flush();
        std::vector<int> sizes;
        for (const auto& p : rig.packets)
            sizes.push_back(static_cast<int>(p.size()));
        EXPECT_EQ(sizes, c.packetSizes) << c.what;
        EXPECT_EQ(rig.received(), c.bytes) << c.what;
        // Whatever shape the echo takes, the cable records the message as it arrived.
        EXPECT_EQ(rig.cable.messages(), std::vector<QByteArray>{kMessage}) << c.what;
    }
}
