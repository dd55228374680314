// The ALSA backend's conversions, run without a sequencer: bytes to events and back, and
// which ports are offered. (Linked with the window tests because it needs alsa-lib.)

#include "platform/AlsaEventCoding.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace coding = AlsaEventCoding;

// An event in a form a table can hold: its kind and numbers, or the SysEx bytes' length,
// first and last byte.
std::string describe(const coding::OutEvent& e)
{
    // Only the union member that belongs to the event's type is read: note events through
    // data.note, controller and program change through data.control; a SysEx is described from
    // e.sysex, the bytes the OutEvent itself holds.
    const snd_seq_event_t& ev = e.event;
    switch (ev.type) {
    case SND_SEQ_EVENT_NOTEON:
        return "noteon " + std::to_string(ev.data.note.channel) + " " + std::to_string(ev.data.note.note) + " "
               + std::to_string(ev.data.note.velocity);
    case SND_SEQ_EVENT_NOTEOFF:
        return "noteoff " + std::to_string(ev.data.note.channel) + " " + std::to_string(ev.data.note.note) + " "
               + std::to_string(ev.data.note.velocity);
    case SND_SEQ_EVENT_CONTROLLER:
        return "cc " + std::to_string(ev.data.control.channel) + " " + std::to_string(ev.data.control.param) + " "
               + std::to_string(ev.data.control.value);
    case SND_SEQ_EVENT_PGMCHANGE:
        // A program change keeps its number in value, so param is left out of its description.
        return "pc " + std::to_string(ev.data.control.channel) + " " + std::to_string(ev.data.control.value);
    case SND_SEQ_EVENT_CLOCK:
        return "clock";
    case SND_SEQ_EVENT_SYSEX:
        // An empty SysEx vector has no front or back to read, so it gets its own text.
        if (e.sysex.empty())
            return "sysex empty";
        return "sysex " + std::to_string(e.sysex.size()) + " " + std::to_string(e.sysex.front()) + ".."
               + std::to_string(e.sysex.back());
    default:
        // Any other type shows its number, so an unexpected event still fails the comparison with
        // a readable line.
        return "type " + std::to_string(ev.type);
    }
}

// A SysEx message of the given length: F0, counting data bytes, F7.
Bytes sysex(std::size_t length)
{
    // Byte i is i % 128, so every data byte stays below 0x80 and a byte's value tells where it
    // sat; in sysex(300) index 255 holds 127 and index 256 holds 0, which gives the expected
    // "240..127" and "0..247" for the two chunks.
    Bytes b(length);
    for (std::size_t i = 0; i < length; ++i)
        b[i] = static_cast<std::uint8_t>(i % 128);
    // The ends are written last, over the counted bytes; length must be at least 1 for front and
    // back to exist.
    b.front() = 0xF0;
    b.back() = 0xF7;
    return b;
}

// The byte is inserted, not written over, so the SysEx keeps all its own bytes and grows by one;
// at 4 in sysex(9) the 0xF8 lands between data bytes 3 and 4.
Bytes withByteAt(Bytes b, std::size_t at, std::uint8_t value)
{
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), value);
    return b;
}

} // namespace

TEST(AlsaEventCoding, OutgoingBytesBecomeEventsInOrder)
{
    struct Case {
        const char* what;
        MidiPacketList list;
        std::vector<std::string> events;
    };
    // 300 bytes are more than one 256-byte chunk, so this message comes out as 256 + 44 whether it
    // arrives whole or split at 100.
    const Bytes longSysex = sysex(300);
    const std::vector<Case> cases = {
        {"program change", {{0, {0xC3, 0x05}}}, {"pc 3 5"}},
        {"control change", {{0, {0xB0, 0x07, 0x64}}}, {"cc 0 7 100"}},
        {"note-on with velocity 0 stays a note-on", {{0, {0x90, 0x3C, 0x00}}}, {"noteon 0 60 0"}},
        {"note-off", {{0, {0x81, 0x3C, 0x40}}}, {"noteoff 1 60 64"}},
        {"running status", {{0, {0xB0, 0x07, 0x64, 0x08, 0x10}}}, {"cc 0 7 100", "cc 0 8 16"}},
        {"running status across the packets of one list", {{0, {0xC2, 0x01}}, {0, {0x02}}}, {"pc 2 1", "pc 2 2"}},
        {"two messages in one packet", {{0, {0xC0, 0x01, 0x90, 0x40, 0x64}}}, {"pc 0 1", "noteon 0 64 100"}},
        {"short SysEx whole", {{0, sysex(9)}}, {"sysex 9 240..247"}},
        {"SysEx split over two packets", {{0, Bytes(longSysex.begin(), longSysex.begin() + 100)},
                                           {0, Bytes(longSysex.begin() + 100, longSysex.end())}},
         {"sysex 256 240..127", "sysex 44 0..247"}},
        {"long SysEx in chunks", {{0, longSysex}}, {"sysex 256 240..127", "sysex 44 0..247"}},
        {"real-time byte inside a short SysEx goes out at once", {{0, withByteAt(sysex(9), 4, 0xF8)}},
         {"clock", "sysex 9 240..247"}},
        {"real-time byte between SysEx chunks", {{0, withByteAt(longSysex, 270, 0xF8)}},
         {"sysex 256 240..127", "clock", "sysex 44 0..247"}},
        {"stray data bytes without a status give nothing", {{0, {0x10, 0x20}}}, {}},
        {"an empty packet gives nothing", {{0, {}}}, {}},
    };
    // One Coder serves every case; each case must still stand alone, which the test of nothing
    // carrying over between lists checks.
    coding::Coder coder;
    ASSERT_TRUE(coder.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const coding::Encoded got = coder.eventsOf(c.list);
        // Error 0 is expected for every case, also those that give no events: stray bytes and
        // empty packets are dropped, not reported.
        EXPECT_EQ(got.error, 0);
        std::vector<std::string> described;
        for (const auto& e : got.events)
            described.push_back(describe(e));
        EXPECT_EQ(described, c.events);
    }
}

TEST(AlsaEventCoding, OutgoingSysexChunksCarryTheBytesInOrder)
{
    // 600 bytes make chunks of 256, 256 and 88.
    const Bytes message = sysex(600);
    coding::Coder coder;
    ASSERT_TRUE(coder.ok());
    const coding::Encoded got = coder.eventsOf({{0, message}});
    Bytes joined;
    for (const auto& e : got.events) {
        ASSERT_EQ(e.event.type, SND_SEQ_EVENT_SYSEX);
        // bound() gives an event whose ext pointer and length refer to the chunk's own bytes; its
        // length must match e.sysex, or the send would read past or short of the chunk.
        const snd_seq_event_t bound = e.bound();
        ASSERT_EQ(bound.data.ext.len, e.sysex.size());
        const auto* data = static_cast<const std::uint8_t*>(bound.data.ext.ptr);
        joined.insert(joined.end(), data, data + bound.data.ext.len);
    }
    // Joined, the chunks must be the message byte for byte: no byte dropped or repeated, and no F0
    // or F7 added at inner chunk edges.
    EXPECT_EQ(joined, message);
}

TEST(AlsaEventCoding, NothingCarriesOverFromOneListToTheNext)
{
    coding::Coder coder;
    ASSERT_TRUE(coder.ok());
    // A half message, then its missing byte in a later list; a SysEx left open likewise.
    EXPECT_TRUE(coder.eventsOf({{0, {0xB0, 0x07}}}).events.empty());
    EXPECT_TRUE(coder.eventsOf({{0, {0x64}}}).events.empty());
    EXPECT_TRUE(coder.eventsOf({{0, {0xF0, 0x01, 0x02}}}).events.empty());
    EXPECT_TRUE(coder.eventsOf({{0, {0x03, 0xF7}}}).events.empty());
    // After a half message and a SysEx left open, a whole program change must still give exactly
    // one event.
    const coding::Encoded after = coder.eventsOf({{0, {0xC0, 0x09}}});
    ASSERT_EQ(after.events.size(), 1u);
    EXPECT_EQ(describe(after.events[0]), "pc 0 9");
}

TEST(AlsaEventCoding, IncomingEventsBecomePackets)
{
    struct Case {
        const char* what;
        snd_seq_event_t event;
        std::vector<Bytes> packets;
    };
    // The event is cleared before the setter runs, so fields the setter does not touch are zero
    // and cannot leak into the packet.
    auto make = [](auto set) {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        set(ev);
        return ev;
    };
    const std::vector<Case> cases = {
        {"control change", make([](snd_seq_event_t& e) { snd_seq_ev_set_controller(&e, 2, 7, 100); }),
         {{0xB2, 0x07, 0x64}}},
        {"program change", make([](snd_seq_event_t& e) { snd_seq_ev_set_pgmchange(&e, 0, 5); }), {{0xC0, 0x05}}},
        {"note-on with velocity 0", make([](snd_seq_event_t& e) { snd_seq_ev_set_noteon(&e, 15, 60, 0); }),
         {{0x9F, 0x3C, 0x00}}},
        {"clock", make([](snd_seq_event_t& e) { e.type = SND_SEQ_EVENT_CLOCK; }), {{0xF8}}},
        {"a port announcement is no MIDI", make([](snd_seq_event_t& e) { e.type = SND_SEQ_EVENT_PORT_START; }), {}},
    };
    coding::Coder coder;
    ASSERT_TRUE(coder.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Bytes> got;
        for (const MidiPacket& p : coder.packetsOf(c.event))
            got.push_back(p.data);
        EXPECT_EQ(got, c.packets);
    }
    // Each message carries its own status byte, also right after one of the same kind.
    snd_seq_event_t again = cases[0].event;
    const MidiPacketList second = coder.packetsOf(again);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].data, (Bytes{0xB2, 0x07, 0x64}));
}

TEST(AlsaEventCoding, IncomingSysexIsCutIntoChunks)
{
    // 9 fits one chunk, 256 fills exactly one, 257 spills a single byte into a second, and 2352
    // needs 10.
    for (std::size_t length : {std::size_t{9}, std::size_t{256}, std::size_t{257}, std::size_t{2352}}) {
        SCOPED_TRACE(length);
        Bytes message = sysex(length);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(message.size()), message.data());
        coding::Coder coder;
        const MidiPacketList packets = coder.packetsOf(ev);
        // The packet count is the length divided by 256, rounded up.
        ASSERT_EQ(packets.size(), (length + 255) / 256);
        Bytes joined;
        for (const MidiPacket& p : packets) {
            EXPECT_LE(p.data.size(), 256u);
            joined.insert(joined.end(), p.data.begin(), p.data.end());
        }
        EXPECT_EQ(joined, message);
        // Both ends are checked non-empty before front() and back() are read.
        ASSERT_FALSE(packets.front().data.empty());
        ASSERT_FALSE(packets.back().data.empty());
        EXPECT_EQ(packets.front().data.front(), 0xF0);
        EXPECT_EQ(packets.back().data.back(), 0xF7);
    }
    snd_seq_event_t empty;
    snd_seq_ev_clear(&empty);
    // A SysEx of length 0 with no data gives no packet at all.
    snd_seq_ev_set_sysex(&empty, 0, nullptr);
    EXPECT_TRUE(coding::Coder().packetsOf(empty).empty());
}

TEST(AlsaEventCoding, SysexSenderChunks)
{
    const Bytes message = sysex(2352);
    // 2352 = 9 × 256 + 48, so 10 chunks with a last one of 48 bytes.
    const auto chunks = coding::sysexChunks(message.data(), message.size());
    ASSERT_EQ(chunks.size(), 10u);
    EXPECT_EQ(chunks.back().size(), 2352u - 9 * 256);
    std::size_t total = 0;
    for (const auto& c : chunks)
        total += c.size();
    EXPECT_EQ(total, message.size());
    EXPECT_TRUE(coding::sysexChunks(message.data(), 0).empty());
    // Both zero length and a null pointer give no chunks.
    EXPECT_TRUE(coding::sysexChunks(nullptr, 5).empty());
}

TEST(AlsaEventCoding, PortsOffered)
{
    // A source needs read and subscribe-read; a destination needs write and subscribe-write; a
    // port with only read and write cannot be subscribed and is not offered.
    constexpr unsigned kSource = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    constexpr unsigned kDestination = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    constexpr unsigned kBoth = kSource | kDestination;
    // Passed to offered as our own client number, so ports of that client are never listed.
    constexpr int kOwn = 128;
    struct Case {
        const char* what;
        coding::PortInfo port;
        bool asSource;
        bool asDestination;
    };
    const std::vector<Case> cases = {
        {"an interface port", {20, 0, kBoth, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE}, true, true},
        {"the system's Midi Through", {14, 0, kBoth, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE},
         true, true},
        {"another program's port", {129, 0, kBoth, SND_SEQ_PORT_TYPE_APPLICATION}, true, true},
        {"a synthesizer", {130, 0, kDestination, SND_SEQ_PORT_TYPE_SYNTH}, false, true},
        {"an output-only port", {20, 1, kSource, SND_SEQ_PORT_TYPE_MIDI_GENERIC}, true, false},
        {"the system timer and announcements", {SND_SEQ_CLIENT_SYSTEM, 1, kBoth, SND_SEQ_PORT_TYPE_SPECIFIC}, false,
         false},
        {"the system client even when it looks like MIDI", {SND_SEQ_CLIENT_SYSTEM, 0, kBoth,
                                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC}, false, false},
        {"our own input port", {kOwn, 0, kDestination, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION},
         false, false},
        {"our own output port", {kOwn, 1, kSource, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION},
         false, false},
        {"a port that cannot be subscribed", {20, 2, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC}, false, false},
        {"a port that asks not to be shown", {20, 3, kBoth | SND_SEQ_PORT_CAP_NO_EXPORT,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC}, false, false},
        {"a port that is no MIDI port", {20, 4, kBoth, SND_SEQ_PORT_TYPE_SPECIFIC}, false, false},
        {"a port the kernel marks inactive", {20, 5, kBoth | coding::kPortCapInactive,
                                              SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE}, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each port is checked against both capability masks, so one offered both ways must pass
        // both checks.
        EXPECT_EQ(coding::offered(c.port, kOwn, kSource), c.asSource);
        EXPECT_EQ(coding::offered(c.port, kOwn, kDestination), c.asDestination);
    }
}
