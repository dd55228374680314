/*
 * Checks the in-memory MIDI network VirtualMidiService. It covers endpoint listing and properties,
 * lookup by unique id with its big-endian id encoding, source connections, injected failures, and
 * the recording and delivery of packet and sysex sends. Program plays the application's side with
 * a client, an input port whose callback records each source and packet list, and an output port.
 * Endpoints added with addSource and addDestination act as devices, and setPeer callbacks show
 * what reaches a destination. Sysex sends complete only through polling, so tests wait with
 * waitForCompletion.
 */
#include "platform/VirtualMidiService.h"
#include "tests/support/SysexWait.h"

#include <gtest/gtest.h>

namespace {

// Each int is narrowed to one char, so values such as 0xFF stay single bytes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// The program's side of the network: client, input port recording what arrives, output port.
struct Program {
    // The client is created first because port creation fails without one; in and out stay 0 if a
    // port cannot be made.
    explicit Program(VirtualMidiService& net)
        : net(net)
    {
        EXPECT_EQ(net.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        in = net.createInputPort(QStringLiteral("FCBin"), [this](MidiEndpointRef from, const MidiPacketList& list) {
            received.push_back({from, list});
        });
        out = net.createOutputPort(QStringLiteral("FCBout"));
    }
    VirtualMidiService& net;
    MidiPortRef in = 0;
    MidiPortRef out = 0;
    // Each entry pairs the endpoint a list came from with the list itself, so tests can check
    // which source delivered.
    std::vector<std::pair<MidiEndpointRef, MidiPacketList>> received;
};

} // namespace

TEST(VirtualMidiService, ListsEndpointsInOrderWithTheirPropertiesButNotOurPorts)
{
    VirtualMidiService net;
    // The third argument is the unique id, as findObject(77) in the next test shows for a source
    // made the same way.
    const auto a = net.addSource(QStringLiteral("Port 1"), QStringLiteral("UM-ONE"), 11);
    const auto b = net.addSource(QStringLiteral("Port 2"));
    const auto d = net.addDestination(std::nullopt, QStringLiteral("UM-ONE"));
    Program program(net);
    ASSERT_NE(program.in, 0u);
    ASSERT_NE(program.out, 0u);

    ASSERT_EQ(net.sourceCount(), 2);
    EXPECT_EQ(net.source(0), a);
    EXPECT_EQ(net.source(1), b);
    // Out-of-range indices such as 2 and -1 give 0 rather than an endpoint.
    EXPECT_EQ(net.source(2), 0u);
    EXPECT_EQ(net.source(-1), 0u);
    ASSERT_EQ(net.destinationCount(), 1);
    EXPECT_EQ(net.destination(0), d);

    EXPECT_EQ(net.stringProperty(a, MidiProperty::Model), QStringLiteral("UM-ONE"));
    EXPECT_EQ(net.stringProperty(b, MidiProperty::Name), QStringLiteral("Port 2"));
    // A property that was never set, or was set to std::nullopt, has no value; endpoint 0 has none
    // either.
    EXPECT_FALSE(net.stringProperty(b, MidiProperty::Model).has_value());
    EXPECT_FALSE(net.stringProperty(d, MidiProperty::Name).has_value());
    EXPECT_FALSE(net.stringProperty(0, MidiProperty::Name).has_value());
    EXPECT_EQ(net.clientName(), QStringLiteral("DUDEZI"));
    // The program's input port has a name but is not counted among the sources.
    EXPECT_EQ(net.stringProperty(program.in, MidiProperty::Name), QStringLiteral("FCBin"));
}

TEST(VirtualMidiService, FindsObjectsByUniqueIdAndKeepsConnectionIdsBigEndian)
{
    VirtualMidiService net;
    const MidiUniqueId ids[] = {0, 0x01020304, -2};
    const QByteArray data = MidiUniqueIdData::encode(ids);
    // Each id becomes four big-endian bytes. -2 is written as its two's complement, FF FF FF FE.
    EXPECT_EQ(data, bytes({0, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFE}));
    EXPECT_EQ(MidiUniqueIdData::decode(data), std::vector<MidiUniqueId>(std::begin(ids), std::end(ids)));
    // Seven bytes hold one whole id plus three stray bytes, and the stray bytes are dropped.
    EXPECT_EQ(MidiUniqueIdData::decode(data.left(7)).size(), 1u); // a part id is no id

    const auto device = net.addObject(QStringLiteral("FCB1010"), 0x01020304);
    const auto src = net.addSource(QStringLiteral("In"), std::nullopt, 77, data);
    const auto plain = net.addSource(QStringLiteral("Other"));

    // findObject finds plain objects and sources alike by unique id, and returns 0 for an unknown
    // id such as 78.
    EXPECT_EQ(net.findObject(0x01020304), device);
    EXPECT_EQ(net.findObject(77), src);
    EXPECT_EQ(net.findObject(78), 0u);
    EXPECT_EQ(net.stringProperty(device, MidiProperty::Name), QStringLiteral("FCB1010"));
    EXPECT_EQ(net.connectionUniqueIds(src), data);
    EXPECT_FALSE(net.connectionUniqueIds(plain).has_value());
}

TEST(VirtualMidiService, DeliversOnlyFromTheConnectedSource)
{
    VirtualMidiService net;
    const auto a = net.addSource(QStringLiteral("A"));
    const auto b = net.addSource(QStringLiteral("B"));
    const auto dest = net.addDestination(QStringLiteral("D"));
    Program program(net);
    const MidiPacketList cc = {{0, {0xB0, 0x07, 0x7F}}};

    // With nothing connected, deliver reports false and records nothing. Once connected, only the
    // connected source gets through.
    EXPECT_FALSE(net.deliver(a, cc));
    EXPECT_EQ(net.connectSource(program.in, a), MidiError::NoError);
    EXPECT_TRUE(net.deliver(a, cc));
    EXPECT_FALSE(net.deliver(b, cc));
    ASSERT_EQ(program.received.size(), 1u);
    EXPECT_EQ(program.received[0].first, a);
    ASSERT_FALSE(program.received[0].second.empty());
    EXPECT_EQ(program.received[0].second[0].data, cc[0].data);

    // Moving the connection from A to B changes which source delivers; the count grows to two.
    EXPECT_EQ(net.disconnectSource(program.in, a), MidiError::NoError);
    EXPECT_EQ(net.connectSource(program.in, b), MidiError::NoError);
    EXPECT_FALSE(net.deliver(a, cc));
    EXPECT_TRUE(net.deliver(b, cc));
    EXPECT_EQ(program.received.size(), 2u);

    // Only input ports can connect, and only to sources: an output port gives InvalidPort and a
    // destination gives UnknownEndpoint.
    EXPECT_EQ(net.connectSource(program.out, a), MidiError::InvalidPort);
    EXPECT_EQ(net.connectSource(program.in, dest), MidiError::UnknownEndpoint);
    EXPECT_FALSE(net.isConnected(dest));
}

TEST(VirtualMidiService, ClientAndInputPortFailuresAreInjected)
{
    VirtualMidiService failingClient;
    // The injected code comes back from createClient and from clientError, and with no client both
    // port kinds return 0.
    failingClient.failCreateClient(-50);
    EXPECT_EQ(failingClient.createClient(QStringLiteral("DUDEZI")), -50);
    EXPECT_EQ(failingClient.clientError(), -50);
    EXPECT_EQ(failingClient.createInputPort(QStringLiteral("FCBin"), {}), 0u);
    EXPECT_EQ(failingClient.createOutputPort(QStringLiteral("FCBout")), 0u);

    VirtualMidiService failingPort;
    // An input-port failure leaves the client usable: clientError reports -7, yet the output port
    // is still created.
    failingPort.failInputPort(-7);
    EXPECT_EQ(failingPort.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
    EXPECT_EQ(failingPort.createInputPort(QStringLiteral("FCBin"), {}), 0u);
    EXPECT_EQ(failingPort.clientError(), -7);
    EXPECT_NE(failingPort.createOutputPort(QStringLiteral("FCBout")), 0u);

    VirtualMidiService noClient;
    EXPECT_EQ(noClient.createInputPort(QStringLiteral("FCBin"), {}), 0u);
    // Creating a port before any client reports InvalidClient.
    EXPECT_EQ(noClient.clientError(), MidiError::InvalidClient);
}

TEST(VirtualMidiService, SysexRequestsAreRecordedAndReachThePeerUnlessTheyFail)
{
    VirtualMidiService net;
    const auto good = net.addDestination(QStringLiteral("Good"));
    const auto bad = net.addDestination(QStringLiteral("Bad"));
    std::vector<QByteArray> reached;
    for (auto d : {good, bad})
        net.setPeer(d, [&reached](const QByteArray& b) { reached.push_back(b); });
    net.failSysexTo(bad, -4);
    const QByteArray message = bytes({0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x40, 0xF7});

    struct Case {
        MidiEndpointRef destination;
        int bytesToSend;
        int result;
        QByteArray reaches;
    };
    // The cases are a full send, a partial send of bytesToSend = 3 that delivers only the first
    // three bytes, a destination with an injected failure, and the null destination 0.
    const Case cases[] = {
        {good, 8, MidiError::NoError, message},
        {good, 3, MidiError::NoError, message.left(3)}, // only the bytes asked for go out
        {bad, 8, -4, {}},
        {0, 8, MidiError::UnknownEndpoint, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytesToSend);
        reached.clear();
        // Records are cleared for each case, so the single recorded send is this one, and failed
        // sends are recorded along with their result.
        net.clearRecords();
        SysexSendRequest r = SysexSendRequest::whole(c.destination, message);
        r.bytesToSend = c.bytesToSend;
        net.sendSysex(r);
        waitForCompletion(net, r);
        EXPECT_EQ(r.result, c.result);
        ASSERT_EQ(net.sysexSends().size(), 1u);
        EXPECT_EQ(net.sysexSends()[0].destination, c.destination);
        EXPECT_EQ(net.sysexSends()[0].result, c.result);
        if (c.reaches.isEmpty()) {
            EXPECT_TRUE(reached.empty());
        } else {
            ASSERT_EQ(reached.size(), 1u);
            EXPECT_EQ(reached[0], c.reaches);
            EXPECT_EQ(net.sysexSends()[0].data, c.reaches);
        }
    }
}

TEST(VirtualMidiService, SysexCompletesOnlyAfterTheSetNumberOfPolls)
{
    VirtualMidiService net;
    const auto dest = net.addDestination(QStringLiteral("D"));
    int reached = 0;
    net.setPeer(dest, [&reached](const QByteArray&) { ++reached; });
    // With three polls the send completes on the third: the loop polls twice, and the peer sees
    // nothing until the last poll.
    net.setSysexPolls(3);

    SysexSendRequest r = SysexSendRequest::whole(dest, bytes({0xF0, 0x7D, 0xF7}));
    EXPECT_EQ(net.sendSysex(r), MidiError::NoError);
    for (int poll = 1; poll < 3; ++poll) {
        EXPECT_FALSE(r.complete);
        net.pollSysex(r);
    }
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(reached, 0);
    net.pollSysex(r);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.result, MidiError::NoError);
    // On completion, bytesToSend has been counted down to 0 and no sysex is left pending.
    EXPECT_EQ(r.bytesToSend, 0);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(net.pendingSysex(), 0);

    // A request that was never started does not keep its waiter spinning.
    SysexSendRequest never = SysexSendRequest::whole(dest, bytes({0xF0, 0xF7}));
    // This request was never passed to sendSysex, so its result never becomes NoError.
    waitForCompletion(net, never);
    EXPECT_NE(never.result, MidiError::NoError);
}

TEST(VirtualMidiService, PacketListsAreRecordedAndEachPacketReachesThePeer)
{
    VirtualMidiService net;
    const auto dest = net.addDestination(QStringLiteral("D"));
    const auto refusing = net.addDestination(QStringLiteral("R"));
    std::vector<QByteArray> reached;
    net.setPeer(dest, [&reached](const QByteArray& b) { reached.push_back(b); });
    net.setPeer(refusing, [&reached](const QByteArray& b) { reached.push_back(b); });
    net.failSendTo(refusing, -9);
    Program program(net);
    const MidiPacketList list = {{0, {0xC5, 0x03}}, {0, {0x99, 0x3C, 0x64}}};

    EXPECT_EQ(net.send(program.out, dest, list), MidiError::NoError);
    // Each packet of the list reaches the peer as its own QByteArray, in order.
    EXPECT_EQ(reached, (std::vector<QByteArray>{bytes({0xC5, 0x03}), bytes({0x99, 0x3C, 0x64})}));
    EXPECT_EQ(net.send(program.out, refusing, list), -9);
    EXPECT_EQ(net.send(program.in, dest, list), MidiError::InvalidPort);
    EXPECT_EQ(net.send(program.out, 0, list), MidiError::UnknownEndpoint);
    // None of the three failing sends reaches a peer, so only the first send's two packets
    // arrived.
    EXPECT_EQ(reached.size(), 2u);

    // All four sends are recorded, including the failing ones. Entry 1 is the refused send, with
    // its injected -9.
    ASSERT_EQ(net.packetSends().size(), 4u);
    EXPECT_EQ(net.packetSends()[0].destination, dest);
    EXPECT_EQ(net.packetSends()[0].port, program.out);
    EXPECT_EQ(net.packetSends()[0].list.size(), 2u);
    EXPECT_EQ(net.packetSends()[1].result, -9);
}
