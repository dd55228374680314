/*
 * Tests the ALSA sequencer MIDI service against a second sequencer client opened in the same
 * process, which plays an external interface. The fixture creates the service's client, an input
 * port and an output port, and checks that the peer opened. The input port's callback collects
 * each packet with its source endpoint into `received`. Tests then pump the Qt event loop until
 * enough bytes arrive, or read what the peer's input port decoded. Tests that need a sequencer
 * skip themselves when none can be opened, and two tests run the service with no client or no
 * sequencer at all.
 */
#include "platform/AlsaMidiService.h"
#include "tests/support/SysexWait.h"
#include "platform/VirtualMidiService.h"

#include <QTest>

#include <alsa/asoundlib.h>
#include <poll.h>

#include <gtest/gtest.h>

namespace {

bool sequencerOpens() { return MidiServices::sequencerAvailable(); }

constexpr const char* kNoSequencer = "no ALSA sequencer here (/dev/snd/seq cannot be opened)";

// Builds a sysex message of `size` bytes: F0, data bytes counting up masked to 7 bits so none
// looks like a status byte, then F7; longSysex(5) gives F0 01 02 03 F7.
QByteArray longSysex(int size)
{
    QByteArray b(size, '\0');
    b[0] = static_cast<char>(0xF0);
    for (int i = 1; i < size - 1; ++i)
        b[i] = static_cast<char>(i & 0x7F);
    b[size - 1] = static_cast<char>(0xF7);
    return b;
}

// Another sequencer client standing in for an interface: "peer out" is a source, "peer in" a destination.
class SequencerPeer {
public:
    // Any failed open returns early and leaves members at their defaults, so ok() reports false
    // rather than the constructor throwing.
    SequencerPeer()
    {
        snd_seq_t* raw = nullptr;
        if (snd_seq_open(&raw, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            return;
        m_seq.reset(raw);
        snd_seq_set_client_name(raw, "Vorn Test Peer");
        m_client = snd_seq_client_id(raw);
        m_out = snd_seq_create_simple_port(raw, "peer out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        m_in = snd_seq_create_simple_port(raw, "peer in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        snd_midi_event_t* coder = nullptr;
        if (snd_midi_event_new(256, &coder) >= 0) {
            m_decoder.reset(coder);
            // Turns running status off in the decoder, so every decoded message carries its own
            // status byte; the send test relies on this when it expects "c5 03 99 3c 64" with both
            // status bytes.
            snd_midi_event_no_status(coder, 1);
        }
    }
    // True only when the sequencer, both ports and the decoder were all created.
    bool ok() const { return m_seq && m_client >= 0 && m_out >= 0 && m_in >= 0 && m_decoder; }
    int client() const { return m_client; }
    int out() const { return m_out; }
    int in() const { return m_in; }

    // Takes the event by value, then stamps it to come from "peer out" and go to every subscriber
    // at once, skipping any queue and the output buffer.
    int sendToSubscribers(snd_seq_event_t ev)
    {
        snd_seq_ev_set_source(&ev, m_out);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        return snd_seq_event_output_direct(m_seq.get(), &ev);
    }

    // The MIDI bytes that reach "peer in", waiting a bounded while for `want` of them.
    QByteArray receive(int want)
    {
        QByteArray got;
        // The vector keeps at least one slot even if ALSA reports no descriptors, so data() is
        // never taken from an empty vector.
        const int count = snd_seq_poll_descriptors_count(m_seq.get(), POLLIN);
        std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 1)));
        const int n = snd_seq_poll_descriptors(m_seq.get(), fds.data(), static_cast<unsigned int>(fds.size()), POLLIN);
        // At most 200 polls of 50 ms, so a missing reply ends after about ten seconds instead of
        // hanging.
        for (int round = 0; round < 200 && got.size() < want; ++round) {
            ::poll(fds.data(), static_cast<nfds_t>(std::max(n, 0)), 50);
            snd_seq_event_t* ev = nullptr;
            // The client is non-blocking, so input returns a negative code once no event is
            // pending, which ends this inner loop.
            while (snd_seq_event_input(m_seq.get(), &ev) >= 0 && ev != nullptr) {
                // Sysex events carry their bytes in an external buffer and are appended as they
                // are; every other event is turned back into raw MIDI bytes by the decoder.
                if (ev->type == SND_SEQ_EVENT_SYSEX) {
                    got.append(static_cast<const char*>(ev->data.ext.ptr), static_cast<qsizetype>(ev->data.ext.len));
                    continue;
                }
                unsigned char buffer[16];
                const long length = snd_midi_event_decode(m_decoder.get(), buffer, sizeof buffer, ev);
                if (length > 0)
                    got.append(reinterpret_cast<const char*>(buffer), length);
            }
        }
        return got;
    }

private:
    struct SeqCloser {
        void operator()(snd_seq_t* s) const { snd_seq_close(s); }
    };
    struct CoderFree {
        void operator()(snd_midi_event_t* c) const { snd_midi_event_free(c); }
    };
    std::unique_ptr<snd_seq_t, SeqCloser> m_seq;
    std::unique_ptr<snd_midi_event_t, CoderFree> m_decoder;
    int m_client = -1;
    int m_out = -1;
    int m_in = -1;
};

class AlsaMidiServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips before any port is made, so only the peer, built as a member before SetUp runs,
        // touches the sequencer on a machine without one.
        if (!sequencerOpens())
            GTEST_SKIP() << kNoSequencer;
        ASSERT_EQ(service.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        in = service.createInputPort(QStringLiteral("FCBin"), [this](MidiEndpointRef from, const MidiPacketList& list) {
            for (const MidiPacket& p : list)
                received.push_back({from, p.data});
        });
        out = service.createOutputPort(QStringLiteral("FCBout"));
        ASSERT_NE(in, 0u);
        ASSERT_NE(out, 0u);
        ASSERT_TRUE(peer.ok());
    }

    // Returns the index of the endpoint for (client, port) in the source list or the destination
    // list, or nullopt if that list lacks it.
    std::optional<int> indexOf(bool sources, int client, int port) const
    {
        const int count = sources ? service.sourceCount() : service.destinationCount();
        for (int i = 0; i < count; ++i)
            if ((sources ? service.source(i) : service.destination(i)) == AlsaMidiService::refOf(client, port))
                return i;
        return std::nullopt;
    }

    // Lets the event loop run, a bounded number of rounds, until `bytes` bytes have come in.
    void waitForInput(std::size_t bytes)
    {
        // Up to 1000 waits of 10 ms; qWait runs the event loop, which lets the input callback
        // deliver packets.
        for (int round = 0; round < 1000 && receivedBytes() < bytes; ++round)
            QTest::qWait(10);
    }
    std::size_t receivedBytes() const
    {
        std::size_t n = 0;
        for (const auto& r : received)
            n += r.second.size();
        return n;
    }

    AlsaMidiService service;
    SequencerPeer peer;
    MidiPortRef in = 0;
    MidiPortRef out = 0;
    // Each entry is one packet delivered to the input port, paired with the endpoint it came from.
    std::vector<std::pair<MidiEndpointRef, std::vector<std::uint8_t>>> received;
};

} // namespace

// Without createClient, port creation returns 0 and records InvalidClient, queries return empty
// results, and sends fail with NotReady.
TEST(AlsaMidiServiceWithoutClient, EveryCallFailsWithoutHarm)
{
    AlsaMidiService service;
    EXPECT_EQ(service.createInputPort(QStringLiteral("FCBin"), {}), 0u);
    EXPECT_EQ(service.clientError(), MidiError::InvalidClient);
    EXPECT_EQ(service.sourceCount(), 0);
    EXPECT_EQ(service.destinationCount(), 0);
    EXPECT_EQ(service.findObject(AlsaMidiService::uniqueIdOf(14, 0)), 0u);
    EXPECT_FALSE(service.stringProperty(AlsaMidiService::refOf(14, 0), MidiProperty::Name).has_value());
    EXPECT_EQ(service.connectSource(1, AlsaMidiService::refOf(14, 0)), MidiError::NotReady);
    EXPECT_EQ(service.send(1, AlsaMidiService::refOf(14, 0), {{0, {0xB0, 0x07, 0x7F}}}), MidiError::NotReady);
    SysexSendRequest r = SysexSendRequest::whole(AlsaMidiService::refOf(14, 0), QByteArray::fromHex("f07df7"));
    // A request that cannot start is still marked complete, so a caller waiting on it does not
    // wait forever.
    service.sendSysex(r);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.result, MidiError::NotReady);
}

TEST(MidiServices, WithoutASequencerTheDefaultServiceIsUnusable)
{
    // Only runs where no sequencer exists, so createDefault yields a service that cannot create a
    // client.
    if (MidiServices::sequencerPresent())
        GTEST_SKIP() << "an ALSA sequencer is present";
    const auto service = MidiServices::createDefault();
    EXPECT_EQ(service->createClient(QStringLiteral("DUDEZI")), MidiError::NotReady);
    EXPECT_EQ(service->clientError(), MidiError::NotReady);
    EXPECT_EQ(service->createInputPort(QStringLiteral("FCBin"), {}), 0u);
    EXPECT_EQ(service->sourceCount(), 0);
    EXPECT_EQ(service->destinationCount(), 0);
    EXPECT_EQ(service->connectSource(1, 1), MidiError::NotReady);
    SysexSendRequest r = SysexSendRequest::whole(1, QByteArray::fromHex("f07df7"));
    // Called before sendSysex, on a request never started; it must return at once.
    waitForCompletion(*service, r); // never started: must not spin
    EXPECT_EQ(service->sendSysex(r), MidiError::NotReady);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.result, MidiError::NotReady);
}

TEST(MidiServices, TheInstalledServiceIsTheOneInUse)
{
    auto owned = std::make_unique<VirtualMidiService>();
    const MidiService* installed = owned.get();
    // install takes ownership of the service, and instance() then returns it until a null install
    // replaces it.
    MidiServices::install(std::move(owned));
    EXPECT_EQ(&MidiServices::instance(), installed);
    MidiServices::install(nullptr);
    EXPECT_NE(&MidiServices::instance(), installed);
    MidiServices::install(nullptr);
}

TEST_F(AlsaMidiServiceTest, ListsOtherClientsPortsWithModelAndNameButNotItsOwn)
{
    const auto source = indexOf(true, peer.client(), peer.out());
    const auto destination = indexOf(false, peer.client(), peer.in());
    ASSERT_TRUE(source.has_value());
    ASSERT_TRUE(destination.has_value());
    // "peer in" has only write capabilities and "peer out" only read ones, so each shows up in
    // exactly one list.
    EXPECT_FALSE(indexOf(true, peer.client(), peer.in()).has_value());
    EXPECT_FALSE(indexOf(false, peer.client(), peer.out()).has_value());

    // No endpoint may have the model "DUDEZI", the service's own client name, so its own ports are
    // left out of both lists.
    for (int i = 0; i < service.sourceCount(); ++i)
        EXPECT_NE(service.stringProperty(service.source(i), MidiProperty::Model), QStringLiteral("DUDEZI"));
    for (int i = 0; i < service.destinationCount(); ++i)
        EXPECT_NE(service.stringProperty(service.destination(i), MidiProperty::Model), QStringLiteral("DUDEZI"));

    const MidiEndpointRef src = service.source(*source);
    // Model reports the owning client's name and Name the port's name.
    EXPECT_EQ(service.stringProperty(src, MidiProperty::Model), QStringLiteral("Vorn Test Peer"));
    EXPECT_EQ(service.stringProperty(src, MidiProperty::Name), QStringLiteral("peer out"));
    EXPECT_EQ(service.findObject(AlsaMidiService::uniqueIdOf(peer.client(), peer.out())), src);
    EXPECT_FALSE(service.connectionUniqueIds(src).has_value());
    EXPECT_EQ(service.stringProperty(in, MidiProperty::Name), QStringLiteral("FCBin"));
}

TEST_F(AlsaMidiServiceTest, ReadsChannelMessagesAndSysexChunksFromTheConnectedSource)
{
    const MidiEndpointRef src = AlsaMidiService::refOf(peer.client(), peer.out());
    ASSERT_EQ(service.connectSource(in, src), MidiError::NoError);

    snd_seq_event_t cc;
    snd_seq_ev_clear(&cc);
    // Controller 7 set to 127 on channel 0 must arrive as the three bytes B0 07 7F.
    snd_seq_ev_set_controller(&cc, 0, 7, 127);
    ASSERT_GE(peer.sendToSubscribers(cc), 0);
    waitForInput(3);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, src);
    EXPECT_EQ(received[0].second, (std::vector<std::uint8_t>{0xB0, 0x07, 0x7F}));

    received.clear();
    // 600 bytes is more than one 256-byte packet, so the sysex comes in several chunks.
    QByteArray sysex = longSysex(600);
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(sysex.size()), sysex.data());
    ASSERT_GE(peer.sendToSubscribers(ev), 0);
    waitForInput(600);
    QByteArray joined;
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto& data = received[i].second;
        EXPECT_LE(data.size(), 256u);
        ASSERT_FALSE(data.empty()) << i;
        // Only the first chunk starts with F0 and only the last ends with F7; joined in order they
        // must equal the sent message.
        EXPECT_EQ(data.front() == 0xF0, i == 0);
        EXPECT_EQ(data.back() == 0xF7, i + 1 == received.size());
        joined.append(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    }
    EXPECT_EQ(joined, sysex);

    ASSERT_EQ(service.disconnectSource(in, src), MidiError::NoError);
}

TEST_F(AlsaMidiServiceTest, SendsSysexAndChannelMessagesToADestination)
{
    const MidiEndpointRef dest = AlsaMidiService::refOf(peer.client(), peer.in());
    // 2352 bytes is large enough that the request cannot be done in a single step, so completion
    // is awaited before the peer is read.
    const QByteArray dump = longSysex(2352);
    SysexSendRequest r = SysexSendRequest::whole(dest, dump);
    service.sendSysex(r);
    waitForCompletion(service, r);
    EXPECT_EQ(r.result, MidiError::NoError);
    EXPECT_EQ(peer.receive(2352), dump);

    // A program change (2 bytes) and a note-on (3 bytes) in one packet list should reach the peer
    // as 5 bytes in order.
    EXPECT_EQ(service.send(out, dest, {{0, {0xC5, 0x03}}, {0, {0x99, 0x3C, 0x64}}}), MidiError::NoError);
    EXPECT_EQ(peer.receive(5), QByteArray::fromHex("c503993c64"));

    // Sending through the input port is refused, since only the output port may send.
    EXPECT_EQ(service.send(in, dest, {{0, {0xC5, 0x03}}}), MidiError::InvalidPort);
}
