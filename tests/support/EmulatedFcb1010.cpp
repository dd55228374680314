/*
 * Emulates the pedalboard on a VirtualMidiService. The constructor adds a source and a destination
 * and installs receive() as the destination's peer. Bytes sent to the device are reassembled into
 * SysEx messages there, sorted by handle() into requests, dumps or other messages, and answered by
 * answer(). Every outgoing list passes through out(), which delivers it at once or queues it for
 * flush(). Dumps come from dump(), which returns either a loaded recording or one built from the
 * preset, channel and switch arrays. pushDump() cuts that dump into packets of m_chunkSize bytes.
 */
#include "tests/support/EmulatedFcb1010.h"

#include <algorithm>

namespace {
// Reads byte i as unsigned so that it compares correctly with values above 0x7F; it does no bounds
// check of its own.
std::uint8_t at(const QByteArray& message, int i) { return static_cast<std::uint8_t>(message[i]); }
} // namespace

// Delegates with the default endpoint names and model from Setup.
EmulatedFcb1010::EmulatedFcb1010(VirtualMidiService& network)
    : EmulatedFcb1010(network, Setup{})
{
}

EmulatedFcb1010::EmulatedFcb1010(VirtualMidiService& network, const Setup& setup)
    : m_network(network)
{
    m_source = network.addSource(setup.sourceName, setup.model);
    m_destination = network.addDestination(setup.destinationName, setup.model);
    // The lambda captures this, which is why the destructor must replace the peer before the
    // object goes away.
    network.setPeer(m_destination, [this](const QByteArray& bytes) { receive(bytes); });
    // The identify reply is built from m_deviceByte as it is now, so a later setDeviceByte leaves
    // it unchanged unless setFirmware is called again.
    setFirmware(0x1E0D);
    // A memory that no fresh program state looks like, with bit 7 set here and there,
    // so that a dump read wrongly shows.
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i] = static_cast<std::uint8_t>((i * 37 + 11) & 0xFF);
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        m_channels[i] = static_cast<std::uint8_t>(i);
    // Switch i gets i*5 cut to 7 bits, so index 21 holds 105.
    for (std::size_t i = 0; i < m_switches.size(); ++i)
        m_switches[i] = static_cast<std::uint8_t>((i * 5) & 0x7F);
}

EmulatedFcb1010::~EmulatedFcb1010() { m_network.setPeer(m_destination, {}); }

EmulatedFcb1010::Reply EmulatedFcb1010::replyWithCode(std::uint16_t code) const
{
    // Nine bytes: SysEx start, the three manufacturer bytes, its own device byte, the model byte,
    // the code's high byte then its low byte, and the end byte; code 0x0203 gives 02 03.
    return {0xF0,     FcbProtocol::kBehringer[0],
            FcbProtocol::kBehringer[1], FcbProtocol::kBehringer[2],
            m_deviceByte, FcbProtocol::kFcb1010,
            static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF),
            0xF7};
}

DumpCodec::Dump EmulatedFcb1010::dump() const
{
    // A loaded recording takes precedence; otherwise a fresh dump is built on every call, so edits
    // made through presets() show in the next one.
    if (m_recorded)
        return *m_recorded;
    DumpCodec::Dump d{};
    DumpCodec::build(d, m_presets, m_channels, m_switches, m_deviceByte);
    return d;
}

void EmulatedFcb1010::setCurrentPreset(int bank, int button)
{
    m_bank = bank;
    m_button = button;
}

void EmulatedFcb1010::pushDump()
{
    const DumpCodec::Dump d = dump();
    MidiPacketList all;
    // The last packet may be shorter: with a 256-byte chunk size, a 2352-byte dump gives nine
    // packets of 256 and one of 48.
    for (std::size_t start = 0; start < d.size(); start += static_cast<std::size_t>(m_chunkSize)) {
        const std::size_t end = std::min(d.size(), start + static_cast<std::size_t>(m_chunkSize));
        MidiPacket chunk{0, std::vector<std::uint8_t>(d.begin() + static_cast<std::ptrdiff_t>(start),
                                                      d.begin() + static_cast<std::ptrdiff_t>(end))};
        // ListPerChunk takes one queue entry per packet; OneList gathers all the packets into one
        // list, sent after the loop.
        if (m_dumpPackets == DumpPackets::ListPerChunk)
            out({std::move(chunk)});
        else
            all.push_back(std::move(chunk));
    }
    // The list is empty only in ListPerChunk mode or for an empty dump, where nothing is left to
    // send.
    if (!all.empty())
        out(std::move(all));
}

void EmulatedFcb1010::sendFromPedal(MidiPacketList list) { out(std::move(list)); }

int EmulatedFcb1010::flush() { return m_network.deliverQueue(m_source, m_queue); }

void EmulatedFcb1010::clearRecords()
{
    m_requests.clear();
    m_dumps.clear();
    m_other.clear();
}

void EmulatedFcb1010::out(MidiPacketList list)
{
    // In Immediate mode the network can call back into receive() before this returns.
    if (m_delivery == Delivery::Immediate)
        m_network.deliver(m_source, list);
    else
        m_queue.push_back(std::move(list));
}

void EmulatedFcb1010::receive(const QByteArray& bytes)
{
    // Gather complete messages first and handle them after: an immediate reply can make the
    // program send again, which comes back in here.
    std::vector<QByteArray> complete;
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // A new F0 throws away any unfinished message and starts again.
        if (byte == 0xF0) {
            m_incoming = QByteArray(1, c);
            m_collecting = true;
        } else if (!m_collecting || byte >= 0xF8) {
            // Outside a message, or a real-time byte, which MIDI lets through a SysEx message.
        } else if (byte == 0xF7) {
            m_incoming.append(c);
            complete.push_back(std::move(m_incoming));
            m_incoming.clear();
            m_collecting = false;
        } else if (byte & 0x80) {
            // Any other status byte ends a SysEx message that has lost its F7.
            m_incoming.clear();
            m_collecting = false;
        } else {
            // m_incoming persists across calls, so a message split over several sends is joined.
            m_incoming.append(c);
        }
    }
    // By this point the parse state is settled, so any re-entrant receive() from a reply starts
    // from a consistent buffer.
    for (const QByteArray& message : complete)
        handle(message);
}

void EmulatedFcb1010::handle(const QByteArray& message)
{
    // Only the manufacturer bytes at 1 to 3 and the model byte at 5 are checked. The device byte
    // at 4 is not, so requests addressed to any device are answered.
    const bool ours = message.size() >= FcbProtocol::kMinMessage && at(message, 1) == FcbProtocol::kBehringer[0] &&
                      at(message, 2) == FcbProtocol::kBehringer[1] && at(message, 3) == FcbProtocol::kBehringer[2] &&
                      at(message, 5) == FcbProtocol::kFcb1010;
    // Dump data is recorded and never answered, whatever its length.
    if (ours && at(message, 6) == FcbProtocol::kDumpCommand) {
        m_dumps.push_back(message);
        return;
    }
    // A request is exactly F0, three manufacturer bytes, device, model, command and F7.
    if (ours && message.size() == 8) {
        const auto command = static_cast<FcbProtocol::Request>(at(message, 6));
        if (command == FcbProtocol::Request::Identify || command == FcbProtocol::Request::Dump ||
            command == FcbProtocol::Request::CurrentPreset) {
            // Records the device byte the sender used, not this device's own byte.
            m_requests.push_back({command, at(message, 4)});
            answer(command);
            return;
        }
    }
    // This also catches messages of ours that have an unknown command or the wrong length.
    m_other.push_back(message);
}

void EmulatedFcb1010::answer(FcbProtocol::Request request)
{
    switch (request) {
    case FcbProtocol::Request::Identify:
        // A nullopt reply still counts as a received request, but nothing is sent.
        if (m_identifyReply)
            out({{0, std::vector<std::uint8_t>(m_identifyReply->begin(), m_identifyReply->end())}});
        break;
    case FcbProtocol::Request::Dump:
        if (m_answersDump)
            pushDump();
        break;
    case FcbProtocol::Request::CurrentPreset:
        if (m_answersPreset) {
            // The bank goes in the high byte and the button in the low byte, each cut to 8 bits;
            // bank 3 and button 7 give 0x0307.
            const Reply r = replyWithCode(static_cast<std::uint16_t>(((m_bank & 0xFF) << 8) | (m_button & 0xFF)));
            out({{0, std::vector<std::uint8_t>(r.begin(), r.end())}});
        }
        break;
    }
}

void EmulatedFcb1010::fillMemory(unsigned seed)
{
    std::uint32_t x = seed;
    for (auto& b : m_presets)
        b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    // With seed 20, the channels run 4, 5 and so on up to 13.
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        m_channels[i] = static_cast<std::uint8_t>((seed + i) % 16);
    m_switches[5] = 0x04; // switch 1 latches
}
