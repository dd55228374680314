#include "device/SysexAssembler.h"

#include <algorithm>
#include <cstring>

SysexAssembler::SysexAssembler()
    : m_buffer(std::make_unique<std::array<std::uint8_t, kBufferSize>>())
    , m_delivered(std::make_unique<std::array<std::uint8_t, kBufferSize>>())
{
}

void SysexAssembler::read(const MidiPacketList& list)
{
    if (m_busy) {
        // A handler of ours is running (perhaps a message box with its own event loop):
        // keep the list for when it returns.
        m_pending.push_back(list);
        return;
    }
    m_busy = true;
    for (const MidiPacket& p : list)
        readPacket(p);
    while (!m_pending.empty()) {
        const MidiPacketList next = std::move(m_pending.front());
        m_pending.pop_front();
        for (const MidiPacket& p : next)
            readPacket(p);
    }
    m_busy = false;
}

void SysexAssembler::empty()
{
    m_offset = 0;
    m_grab = false;
}

namespace {
// MIDI lets real-time bytes (clock, start, stop, active sensing, reset) appear anywhere,
// even inside a SysEx message; they belong to no other message.
constexpr bool realTime(std::uint8_t byte) { return byte >= 0xF8; }
} // namespace

void SysexAssembler::readPacket(const MidiPacket& packet)
{
    if (packet.data.empty())
        return;
    if (!m_grab) {
        // Real-time bytes ahead of a message stand on their own and are not ours to follow.
        if (realTime(packet.data[0])) {
            const auto first = std::find_if_not(packet.data.begin(), packet.data.end(), realTime);
            if (first == packet.data.end())
                return;
            readPacket(MidiPacket{packet.timeStamp, std::vector<std::uint8_t>(first, packet.data.end())});
            return;
        }
        if (packet.data[0] == 0xF0)
            startMessage(packet);
        else
            channelMessage(packet);
        return;
    }
    collect(packet.data.data(), static_cast<int>(std::min<std::size_t>(packet.data.size(), INT32_MAX)));
}

void SysexAssembler::collect(const std::uint8_t* data, int size)
{
    // Every byte belongs to the message until its F7 (status bytes, even another F0),
    // except real-time bytes, which are not part of it and do not end it.
    for (int j = 0; j < size; ++j) {
        const std::uint8_t byte = data[j];
        if (realTime(byte))
            continue;
        (*m_buffer)[static_cast<std::size_t>(m_offset++)] = byte;
        if (m_offset >= kBufferSize) {
            drop();
            return;
        }
        if (byte == 0xF7) {
            // Bytes after the F7 in this packet are not looked at.
            deliver(m_offset);
            return;
        }
    }
}

void SysexAssembler::startMessage(const MidiPacket& packet)
{
    const int size = static_cast<int>(std::min<std::size_t>(packet.data.size(), INT32_MAX));
    m_largestStart = std::max(m_largestStart, size);
    if (size >= kBufferSize) {
        drop();
        return;
    }
    m_grab = true;
    m_offset = 0;
    collect(packet.data.data(), size);
}

void SysexAssembler::channelMessage(const MidiPacket& packet)
{
    // Only the packet's first message counts, on any channel, and only once a dump has come.
    const std::uint8_t status = packet.data[0] & 0xF0;
    if (status != 0x90 && status != 0xB0 && status != 0xC0)
        return;
    if (!m_handlers.followChannelMessages || !m_handlers.followChannelMessages())
        return;
    switch (status) {
    case 0x90: // a note-on with velocity 0; a packet too short to carry a velocity is not one
        if (packet.data.size() >= 3 && packet.data[2] == 0 && m_handlers.startRequestTimer)
            m_handlers.startRequestTimer();
        break;
    case 0xB0:
        if (m_handlers.startRequestTimer)
            m_handlers.startRequestTimer();
        if (packet.data.size() >= 3 && m_handlers.controlChange)
            m_handlers.controlChange(packet);
        break;
    case 0xC0:
        if (m_handlers.startRequestTimer)
            m_handlers.startRequestTimer();
        break;
    }
}

void SysexAssembler::deliver(int length)
{
    m_grab = false;
    m_offset = 0;
    std::memcpy(m_delivered->data(), m_buffer->data(), static_cast<std::size_t>(length));
    if (m_handlers.message)
        m_handlers.message(m_delivered->data(), length);
}

void SysexAssembler::drop()
{
    m_offset = 0;
    m_grab = false;
    if (m_handlers.overflow)
        m_handlers.overflow();
}
