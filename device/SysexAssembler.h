#pragma once
// Gathers SysEx messages that span several packets and watches channel messages.
//
// One buffer of 10,000 bytes, allocated once; no byte is ever written at or beyond its end.
// A complete message is handed on as a private copy, so a handler that opens a message box
// (and so runs a nested event loop) cannot see the assembly buffer change under it.
// Packet lists that arrive while a handler is running are queued and handled, in order,
// when it returns. Single-threaded: everything runs on the event-loop thread.

#include "platform/MidiPacket.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>

class SysexAssembler {
public:
    static constexpr int kBufferSize = 10000;

    struct Handlers {
        std::function<void(const std::uint8_t* message, int length)> message; // F0 .. F7, length counts the F7
        std::function<void()> overflow;                   // a message did not fit and was dropped
        std::function<bool()> followChannelMessages;      // true once a dump has been received
        std::function<void()> startRequestTimer;
        std::function<void(const MidiPacket&)> controlChange; // packet begins with a whole control change
    };

    SysexAssembler();
    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    // The read callback: walks the list packet by packet.
    void read(const MidiPacketList& list);
    // Drops a half-received message; the next packet is looked at afresh.
    void empty();

    bool collecting() const { return m_grab; }
    int offset() const { return m_offset; }
    // Size of the largest packet so far that began a SysEx message.
    int largestSysexStart() const { return m_largestStart; }
    void setLargestSysexStart(int size) { m_largestStart = size; }
    bool busy() const { return m_busy; }

private:
    void readPacket(const MidiPacket& packet);
    void startMessage(const MidiPacket& packet);
    void collect(const std::uint8_t* data, int size);
    void channelMessage(const MidiPacket& packet);
    void deliver(int length);
    void drop();

    Handlers m_handlers;
    std::unique_ptr<std::array<std::uint8_t, kBufferSize>> m_buffer;
    std::unique_ptr<std::array<std::uint8_t, kBufferSize>> m_delivered;
    int m_offset = 0;
    bool m_grab = false;
    int m_largestStart = 0;
    bool m_busy = false;
    std::deque<MidiPacketList> m_pending;
};
