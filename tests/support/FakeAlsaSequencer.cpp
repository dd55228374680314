/*
 * Simulates the ALSA sequencer kernel in memory for tests. FakeSequencerKernel keeps clients by
 * number, their ports and an ordered list of sender/destination subscriptions. open() hands out
 * Client objects that implement AlsaSequencer against that state. Output goes through deliver() to
 * one address or to every subscriber of the sending port. It lands in a user client's input queue,
 * in Midi Through (which records the bytes and echoes the event), or in a hardware port's buffer.
 * Hardware buffers drain onto a recorded wire as simulated time advances. Client and port changes
 * are announced from the system announce port, and test hooks inject open, output, descriptor and
 * pool failures.
 */
#include "tests/support/FakeAlsaSequencer.h"

#include "platform/AlsaEventCoding.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>

namespace {

constexpr int kDefaultPool = 200; // the kernel's default input pool, in cells
constexpr int kMaxPool = 2000;    // the largest it allows
constexpr int kCellBytes = 28;    // one cell carries this much of a SysEx event's bytes
// Caps given to hardware and Midi Through ports: readable, writable, subscribable both ways and
// duplex.
constexpr unsigned kHardwareCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_READ |
                                   SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX;

struct CoderFree {
    void operator()(snd_midi_event_t* coder) const { snd_midi_event_free(coder); }
};
using Coder = std::unique_ptr<snd_midi_event_t, CoderFree>;

Coder makeCoder()
{
    snd_midi_event_t* raw = nullptr;
    // Returns null if the coder cannot be made; 256 is the size of its byte buffer.
    if (snd_midi_event_new(256, &raw) < 0)
        return nullptr;
    // Turns off running status, so every decoded message carries its own status byte.
    snd_midi_event_no_status(raw, 1);
    return Coder(raw);
}

// The bytes an event puts on the wire.
std::vector<std::uint8_t> bytesOf(const snd_seq_event_t& ev)
{
    if (ev.type == SND_SEQ_EVENT_SYSEX) {
        const auto* p = static_cast<const std::uint8_t*>(ev.data.ext.ptr);
        return {p, p + ev.data.ext.len};
    }
    // A single decoder is shared by all calls and reset before each one, so no state from an
    // earlier event carries over.
    static Coder decoder = makeCoder();
    unsigned char buffer[16];
    snd_midi_event_reset_decode(decoder.get());
    // A 16-byte buffer holds any non-SysEx message; an event the coder cannot turn into bytes
    // gives an empty vector.
    const long n = snd_midi_event_decode(decoder.get(), buffer, sizeof buffer, &ev);
    return n > 0 ? std::vector<std::uint8_t>(buffer, buffer + n) : std::vector<std::uint8_t>{};
}

} // namespace

// ---------------------------------------------------------------- a user client

class FakeSequencerKernel::Client final : public AlsaSequencer {
public:
    Client(FakeSequencerKernel& kernel, int number)
        : m_kernel(kernel)
        , m_number(number)
    {
        // The nonblocking pipe stands in for the poll descriptor: a byte in it means input is
        // waiting. If the pipe cannot be made, both ends stay -1 and signalling is skipped.
        if (::pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
            m_pipe[0] = m_pipe[1] = -1;
    }
    ~Client() override
    {
        // Unregistering first stops the kernel delivering to this object and announces its ports
        // and the client as gone.
        m_kernel.removeClient(m_number);
        for (int fd : m_pipe)
            if (fd >= 0)
                ::close(fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int clientId() override { return m_number; }
    int setClientName(const std::string& name) override
    {
        m_kernel.m_clients[m_number].name = name;
        m_kernel.announce(SND_SEQ_EVENT_CLIENT_CHANGE, {m_number, 0});
        return 0;
    }
    int setInputPool(int cells) override
    {
        // The kernel leaves the pool as it is for a size out of its range, and says nothing.
        if (cells >= 1 && cells <= kMaxPool)
            m_pool = cells;
        return 0;
    }
    int createPort(const std::string& name, unsigned int caps, unsigned int type) override
    {
        auto& ports = m_kernel.m_clients[m_number].ports;
        // The new port is one past the highest in use (the map is ordered), or 0 for the first.
        // Gaps are not reused: with ports 0 and 2, the next is 3.
        const int port = ports.empty() ? 0 : ports.rbegin()->first + 1;
        Port& p = ports[port];
        p.name = name;
        p.caps = caps;
        p.type = type;
        m_kernel.announce(SND_SEQ_EVENT_PORT_START, {m_number, port});
        return port;
    }
    int deletePort(int port) override
    {
        auto& ports = m_kernel.m_clients[m_number].ports;
        // An unknown port gives -EINVAL. Otherwise every subscription from or to the port is
        // removed before its exit is announced.
        if (ports.erase(port) == 0)
            return -EINVAL;
        std::erase_if(m_kernel.m_subscriptions, [&](const auto& s) {
            return s.first == Addr{m_number, port} || s.second == Addr{m_number, port};
        });
        m_kernel.announce(SND_SEQ_EVENT_PORT_EXIT, {m_number, port});
        return 0;
    }

    std::vector<AlsaPortEntry> ports() override
    {
        std::vector<AlsaPortEntry> all;
        // Lists every port of every client, including the system client, in client then port
        // order.
        for (const auto& [number, client] : m_kernel.m_clients)
            for (const auto& [id, p] : client.ports)
                all.push_back({number, id, p.caps, p.type, client.name, p.name});
        return all;
    }
    std::optional<AlsaPortEntry> port(int client, int port) override
    {
        Port* p = m_kernel.findPort({client, port});
        if (p == nullptr)
            return std::nullopt;
        return AlsaPortEntry{client, port, p->caps, p->type, m_kernel.m_clients[client].name, p->name};
    }

    int connectFrom(int ownPort, int client, int port) override
    {
        // "From" means the other port sends to this client's port; connectTo below is the reverse.
        return m_kernel.subscribe({client, port}, {m_number, ownPort});
    }
    int disconnectFrom(int ownPort, int client, int port) override
    {
        return m_kernel.unsubscribe({client, port}, {m_number, ownPort});
    }
    int connectTo(int ownPort, int client, int port) override
    {
        return m_kernel.subscribe({m_number, ownPort}, {client, port});
    }
    int disconnectTo(int ownPort, int client, int port) override
    {
        return m_kernel.unsubscribe({m_number, ownPort}, {client, port});
    }
    bool subscribedTo(int ownPort, int client, int port) override
    {
        return m_kernel.subscribed({m_number, ownPort}, {client, port});
    }

    int outputDirect(snd_seq_event_t& event) override
    {
        // A set output error fails the call before any time passes or anything is delivered.
        if (m_kernel.m_outputError != 0)
            return m_kernel.m_outputError;
        // The call takes its time before the kernel has the event.
        if (m_kernel.m_outputMicros > 0)
            m_kernel.advance(m_kernel.m_outputMicros);
        // Stamps the sending client; the source port stays as the caller set it.
        event.source.client = static_cast<unsigned char>(m_number);
        const int r = m_kernel.deliver({m_number, event.source.port}, event);
        // On success it returns the event's size; a negative delivery result is passed back
        // unchanged.
        return r < 0 ? r : static_cast<int>(sizeof event);
    }

    int input(snd_seq_event_t** event) override
    {
        // Counts this call toward any pending reading action, which may run before the queue is
        // looked at.
        m_kernel.reading();
        *event = nullptr;
        // An overflow is reported once, on the next read, ahead of any queued events.
        if (m_overflow) {
            m_overflow = false;
            return -ENOSPC;
        }
        // An empty queue also drains the pipe, so a poll no longer wakes.
        if (m_queue.empty()) {
            unsignal();
            return -EAGAIN;
        }
        // The event moves to m_current, so the returned pointer stays valid until the next
        // input(); a SysEx pointer is aimed at the bytes kept with it.
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        m_used -= m_current.cells;
        if (m_current.event.type == SND_SEQ_EVENT_SYSEX)
            m_current.event.data.ext.ptr = m_current.data.data();
        *event = &m_current.event;
        if (m_queue.empty())
            unsignal();
        // Returns the events left plus the one handed out, so 1 means none remain.
        return static_cast<int>(m_queue.size()) + 1;
    }

    int inputDescriptor() override { return m_pipe[0]; }
    std::int64_t nowMicros() override { return m_kernel.now(); }

    // The kernel hands an event to this client.
    int receive(const snd_seq_event_t& ev)
    {
        Stored s;
        s.event = ev;
        if (ev.type == SND_SEQ_EVENT_SYSEX) {
            const auto* p = static_cast<const std::uint8_t*>(ev.data.ext.ptr);
            s.data.assign(p, p + ev.data.ext.len);
            // The caller's buffer is not kept; input() points the event at the stored copy
            // instead.
            s.event.data.ext.ptr = nullptr;
            // A SysEx event costs one cell plus one per started 28 bytes: 60 bytes cost 1 + 3 = 4
            // cells. Any other event costs 1.
            s.cells = 1 + static_cast<int>((ev.data.ext.len + kCellBytes - 1) / kCellBytes);
        }
        // An event that does not fit is dropped. The sender gets -EAGAIN, and the next read gets
        // -ENOSPC.
        if (m_used + s.cells > m_pool) {
            m_overflow = true;
            return -EAGAIN;
        }
        m_used += s.cells;
        m_queue.push_back(std::move(s));
        signal();
        return 0;
    }

    void failDescriptor(bool asError)
    {
        // With the writing end gone the reading end reports a hang-up for ever.
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
        m_pipe[1] = -1;
        // Only error mode goes further, and it needs a reading end to replace.
        if (!asError || m_pipe[0] < 0)
            return;
        // The same number made the writing end of a pipe nobody reads: it reports an error for ever.
        int broken[2] = {-1, -1};
        if (::pipe2(broken, O_NONBLOCK | O_CLOEXEC) != 0)
            return;
        ::close(broken[0]);
        ::dup3(broken[1], m_pipe[0], O_CLOEXEC);
        ::close(broken[1]);
    }
    void restoreDescriptor()
    {
        // A fresh pipe under the same number: it reads again, and says so when input waits.
        int fresh[2] = {-1, -1};
        // Does nothing if there is no reading end or a new pipe cannot be made.
        if (m_pipe[0] < 0 || ::pipe2(fresh, O_NONBLOCK | O_CLOEXEC) != 0)
            return;
        ::dup3(fresh[0], m_pipe[0], O_CLOEXEC);
        ::close(fresh[0]);
        if (m_pipe[1] >= 0)
            ::close(m_pipe[1]);
        m_pipe[1] = fresh[1];
        // The new pipe is empty, so the flag is reset and events still queued are signalled again.
        m_signalled = false;
        if (!m_queue.empty())
            signal();
    }
    // Cells currently held by queued events.
    int poolUsed() const { return m_used; }

private:
    // An event with its own copy of any SysEx bytes and the number of pool cells it takes.
    struct Stored {
        snd_seq_event_t event{};
        std::vector<std::uint8_t> data;
        int cells = 1;
    };
    void signal()
    {
        // At most one byte sits in the pipe; m_signalled records whether it was written.
        if (m_signalled || m_pipe[1] < 0)
            return;
        const char byte = 1;
        m_signalled = ::write(m_pipe[1], &byte, 1) == 1;
    }
    void unsignal()
    {
        if (!m_signalled)
            return;
        char sink[16];
        // Reads until the nonblocking pipe returns nothing.
        while (::read(m_pipe[0], sink, sizeof sink) > 0) {
        }
        m_signalled = false;
    }

    FakeSequencerKernel& m_kernel;
    int m_number;
    int m_pipe[2] = {-1, -1};
    bool m_signalled = false;
    std::deque<Stored> m_queue;
    // The event last returned by input(), owned here until the next call.
    Stored m_current;
    int m_used = 0;
    int m_pool = kDefaultPool;
    bool m_overflow = false;
};

// ---------------------------------------------------------------- the kernel

FakeSequencerKernel::Port FakeSequencerKernel::portOf(const std::string& name, unsigned int caps, unsigned int type)
{
    Port p;
    p.name = name;
    p.caps = caps;
    p.type = type;
    return p;
}

FakeSequencerKernel::FakeSequencerKernel()
{
    // The system client's announce port is where every announcement comes from, so clients
    // subscribe to it to hear changes.
    ClientRecord& system = m_clients[SND_SEQ_CLIENT_SYSTEM];
    system.kind = Kind::System;
    system.name = "System";
    system.ports[SND_SEQ_PORT_SYSTEM_TIMER] = portOf("Timer",
                                                     SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE |
                                                         SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                                     0);
    system.ports[SND_SEQ_PORT_SYSTEM_ANNOUNCE] =
        portOf("Announce", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, 0);
}

FakeSequencerKernel::~FakeSequencerKernel() = default;

std::unique_ptr<AlsaSequencer> FakeSequencerKernel::open(int& error)
{
    // A set open error makes every open fail with that code and return no client.
    if (m_openError != 0) {
        error = m_openError;
        return nullptr;
    }
    // Each open takes the next number from m_nextUser.
    const int number = m_nextUser++;
    auto client = std::make_unique<Client>(*this, number);
    ClientRecord& record = m_clients[number];
    record.kind = Kind::User;
    record.name = "Client-" + std::to_string(number);
    // A raw pointer; the Client's destructor removes this record, so the pointer is not kept past
    // the object's life.
    record.user = client.get();
    // A client opened while descriptors are failed starts out failed the same way.
    if (m_descriptorsFailed)
        client->failDescriptor(m_descriptorsReportErrors);
    // Announced only once the record is complete, so a listener that looks it up finds the name.
    announce(SND_SEQ_EVENT_CLIENT_START, {number, 0});
    error = 0;
    return client;
}

std::int64_t FakeSequencerKernel::now()
{
    // With a step set, every reading of the clock moves time on by that step, which also drains
    // hardware buffers.
    if (m_step > 0)
        advance(m_step);
    return m_now;
}

void FakeSequencerKernel::advance(std::int64_t micros)
{
    m_now += micros;
    // Time moving on is what pushes buffered hardware bytes onto the wire.
    drain();
}

void FakeSequencerKernel::addMidiThrough()
{
    ClientRecord& through = m_clients[kThroughClient];
    through.kind = Kind::Through;
    through.name = "Midi Through";
    through.ports[0] =
        portOf("Midi Through Port-0", kHardwareCaps, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SOFTWARE);
    announce(SND_SEQ_EVENT_CLIENT_START, {kThroughClient, 0});
    announce(SND_SEQ_EVENT_PORT_START, {kThroughClient, 0});
}

int FakeSequencerKernel::plugInterface(const std::string& clientName, const std::string& portName, int client)
{
    // Client 0 asks for the first free number from 20 up: with 20 and 21 taken, the interface gets
    // 22. A given number replaces any ports that client had.
    if (client == 0) {
        client = 20;
        while (m_clients.contains(client))
            ++client;
    }
    ClientRecord& record = m_clients[client];
    record.kind = Kind::Hardware;
    record.name = clientName;
    record.ports.clear();
    record.ports[0] = portOf(portName, kHardwareCaps,
                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT);
    // Only hardware ports get an encoder, which wireIn uses to turn raw bytes into events.
    record.ports[0].encoder = makeCoder();
    announce(SND_SEQ_EVENT_CLIENT_START, {client, 0});
    announce(SND_SEQ_EVENT_PORT_START, {client, 0});
    return client;
}

void FakeSequencerKernel::unplug(int client) { removeClient(client); }

void FakeSequencerKernel::reading()
{
    // The action runs on the reading that brings the countdown to zero. It is taken out before it
    // runs, so it runs once and may set a new one.
    if (!m_readingAction || --m_readingsToAction > 0)
        return;
    const std::function<void()> action = std::exchange(m_readingAction, {});
    action();
}

void FakeSequencerKernel::removeClient(int client)
{
    const auto it = m_clients.find(client);
    if (it == m_clients.end())
        return;
    // Subscriptions go first, so a removed client subscribed to announcements does not hear its
    // own exit.
    std::erase_if(m_subscriptions, [client](const auto& s) {
        return s.first.client == client || s.second.client == client;
    });
    std::vector<int> ports;
    for (const auto& [id, p] : it->second.ports)
        ports.push_back(id);
    m_clients.erase(it);
    for (int port : ports)
        announce(SND_SEQ_EVENT_PORT_EXIT, {client, port});
    announce(SND_SEQ_EVENT_CLIENT_EXIT, {client, 0});
}

void FakeSequencerKernel::setInactive(int client, bool inactive)
{
    for (auto& [id, p] : m_clients[client].ports) {
        // Sets or clears the inactive cap bit on every port and announces a change for each.
        p.caps = inactive ? (p.caps | AlsaEventCoding::kPortCapInactive) : (p.caps & ~AlsaEventCoding::kPortCapInactive);
        announce(SND_SEQ_EVENT_PORT_CHANGE, {client, id});
    }
}

void FakeSequencerKernel::setWireLatency(int client, std::int64_t micros)
{
    // These per-interface settings apply only to port 0 and are ignored if there is no such port.
    if (Port* p = findPort({client, 0}))
        p->latency = micros;
}

void FakeSequencerKernel::setBufferSize(int client, int bytes)
{
    if (Port* p = findPort({client, 0}))
        p->bufferSize = bytes;
}

void FakeSequencerKernel::setOpenDeviceError(int client, int code)
{
    if (Port* p = findPort({client, 0}))
        p->openError = code;
}

void FakeSequencerKernel::setWireSink(int client, WireSink sink)
{
    if (Port* p = findPort({client, 0}))
        p->sink = std::move(sink);
}

void FakeSequencerKernel::wireIn(int client, const QByteArray& bytes)
{
    Port* port = findPort({client, 0});
    if (port == nullptr || !port->encoder)
        return; // nothing listens on a cable that leads nowhere
    // Delivery can unplug the interface: the coder is kept alive to the end.
    const std::shared_ptr<snd_midi_event_t> encoder = port->encoder;
    for (char c : bytes) {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // The coder returns 1 only when a byte completes an event; other bytes wait inside it, so
        // a message split across calls is still joined.
        if (snd_midi_event_encode_byte(encoder.get(), static_cast<unsigned char>(c), &ev) != 1)
            continue;
        // Each event goes out as a direct event from the interface's port 0 to its subscribers.
        snd_seq_ev_set_source(&ev, 0);
        ev.source.client = static_cast<unsigned char>(client);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        deliverToSubscribers({client, 0}, ev);
    }
}

QByteArray FakeSequencerKernel::wireOut(int client) const
{
    const auto it = m_clients.find(client);
    if (it == m_clients.end() || !it->second.ports.contains(0))
        return {};
    // Everything that has drained onto the wire so far.
    return it->second.ports.at(0).wire;
}

int FakeSequencerKernel::droppedBytes(int client) const
{
    const auto it = m_clients.find(client);
    // Bytes thrown away because the buffer was full.
    return it == m_clients.end() || !it->second.ports.contains(0) ? 0 : it->second.ports.at(0).dropped;
}

int FakeSequencerKernel::buffered(int client) const
{
    const auto it = m_clients.find(client);
    // Bytes still waiting in the buffer.
    return it == m_clients.end() || !it->second.ports.contains(0)
               ? 0
               : static_cast<int>(it->second.ports.at(0).buffer.size());
}

bool FakeSequencerKernel::subscribed(Addr sender, Addr dest) const
{
    return std::find(m_subscriptions.begin(), m_subscriptions.end(), std::make_pair(sender, dest)) !=
           m_subscriptions.end();
}

void FakeSequencerKernel::failDescriptors(bool asError)
{
    // The flags are stored so that clients opened later fail in the same way.
    m_descriptorsFailed = true;
    m_descriptorsReportErrors = asError;
    for (auto& [number, client] : m_clients)
        if (client.user != nullptr)
            client.user->failDescriptor(asError);
}

void FakeSequencerKernel::restoreDescriptors()
{
    m_descriptorsFailed = false;
    for (auto& [number, client] : m_clients)
        if (client.user != nullptr)
            client.user->restoreDescriptor();
}

FakeSequencerKernel::Port* FakeSequencerKernel::findPort(Addr a)
{
    const auto c = m_clients.find(a.client);
    if (c == m_clients.end())
        return nullptr;
    const auto p = c->second.ports.find(a.port);
    return p == c->second.ports.end() ? nullptr : &p->second;
}

int FakeSequencerKernel::deliver(Addr from, const snd_seq_event_t& ev)
{
    // Events addressed to subscribers fan out along each subscription from the sending port;
    // others go to their single destination.
    if (ev.dest.client == SND_SEQ_ADDRESS_SUBSCRIBERS)
        return deliverToSubscribers(from, ev);
    return deliverTo({ev.dest.client, ev.dest.port}, ev);
}

int FakeSequencerKernel::deliverToSubscribers(Addr from, const snd_seq_event_t& ev)
{
    // A copy: delivery can change the subscriptions.
    const auto subscriptions = m_subscriptions;
    // Stays 0 unless some delivery fails.
    int result = 0;
    for (const auto& [sender, dest] : subscriptions) {
        if (!(sender == from))
            continue;
        snd_seq_event_t copy = ev;
        // Each copy carries its subscriber's address as its destination.
        copy.dest.client = static_cast<unsigned char>(dest.client);
        copy.dest.port = static_cast<unsigned char>(dest.port);
        // The first failure is what the sender learns; the others still get the event.
        if (const int r = deliverTo(dest, copy); r < 0 && result == 0)
            result = r;
    }
    return result;
}

int FakeSequencerKernel::deliverTo(Addr to, const snd_seq_event_t& ev)
{
    const auto c = m_clients.find(to.client);
    // A missing client or port gives -ENOENT.
    if (c == m_clients.end() || !c->second.ports.contains(to.port))
        return -ENOENT;
    switch (c->second.kind) {
    case Kind::System:
        // The system client swallows events.
        return 0;
    case Kind::User:
        return c->second.user != nullptr ? c->second.user->receive(ev) : -ENOENT;
    // Midi Through records the bytes and re-sends the event from its own port to its subscribers.
    case Kind::Through: {
        for (std::uint8_t b : bytesOf(ev))
            m_throughBytes.append(static_cast<char>(b));
        snd_seq_event_t echo = ev;
        echo.source.client = static_cast<unsigned char>(to.client);
        echo.source.port = static_cast<unsigned char>(to.port);
        return deliverToSubscribers(to, echo);
    }
    case Kind::Hardware:
        break;
    }
    // The device's output is open only while a subscription to its port holds it.
    const bool open = std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                                  [&to](const auto& s) { return s.second == to; });
    if (!open)
        return -ENODEV;
    // Draining first brings the buffer up to the current time before the new bytes are measured
    // against bufferSize.
    drain();
    Port& port = c->second.ports[to.port];
    const std::vector<std::uint8_t> bytes = bytesOf(ev);
    // The event is dropped whole if it does not all fit: with 10 bytes buffered and a size of 16,
    // a 7-byte event is lost.
    if (static_cast<int>(port.buffer.size() + bytes.size()) > port.bufferSize) {
        // What does not fit is dropped, and the sender is told all went well.
        port.dropped += static_cast<int>(bytes.size());
        return 0;
    }
    // An empty buffer restarts the clock, so bytes begin leaving only after the port's latency.
    if (port.buffer.empty())
        port.drainedAt = m_now + port.latency;
    port.buffer.insert(port.buffer.end(), bytes.begin(), bytes.end());
    return 0;
}

void FakeSequencerKernel::drain()
{
    std::vector<std::pair<WireSink, QByteArray>> left;
    for (auto& [number, client] : m_clients) {
        if (client.kind != Kind::Hardware)
            continue;
        for (auto& [id, port] : client.ports) {
            if (port.buffer.empty())
                continue;
            // Bytes that leave equal the whole byte periods since drainedAt, capped at what is
            // buffered. At 3.5 periods, 3 bytes go.
            const auto gone = std::min<std::int64_t>(std::max<std::int64_t>(m_now - port.drainedAt, 0) / kMicrosPerByte,
                                                     static_cast<std::int64_t>(port.buffer.size()));
            if (gone <= 0)
                continue;
            QByteArray bytes;
            for (std::int64_t k = 0; k < gone; ++k) {
                bytes.append(static_cast<char>(port.buffer.front()));
                port.buffer.pop_front();
            }
            // drainedAt moves on by whole periods only, so the leftover half period counts toward
            // the next byte.
            port.drainedAt += gone * kMicrosPerByte;
            port.wire.append(bytes);
            // Sinks are collected rather than called, so a sink that changes the clients does not
            // disturb the loop.
            if (port.sink)
                left.emplace_back(port.sink, bytes);
        }
    }
    // Sinks run last: what they do may change the clients.
    for (const auto& [sink, bytes] : left)
        sink(bytes);
}

int FakeSequencerKernel::subscribe(Addr sender, Addr dest)
{
    const auto user = m_clients.find(sender.client);
    const auto hardware = m_clients.find(dest.client);
    // The subscribing action counts only user-to-hardware attempts. It runs before the checks, so
    // it can change what they see.
    if (m_subscribingAction && user != m_clients.end() && user->second.kind == Kind::User &&
        hardware != m_clients.end() && hardware->second.kind == Kind::Hardware && --m_subscribingsToAction <= 0) {
        const std::function<void()> action = std::exchange(m_subscribingAction, {});
        action();
    }
    Port* from = findPort(sender);
    Port* to = findPort(dest);
    if (from == nullptr || to == nullptr)
        return -EINVAL;
    // A duplicate subscription gives -EBUSY.
    if (subscribed(sender, dest))
        return -EBUSY;
    // A port's open error fails the subscription with that code and leaves no subscription behind.
    if (to->openError != 0)
        return to->openError;
    m_subscriptions.emplace_back(sender, dest);
    return 0;
}

int FakeSequencerKernel::unsubscribe(Addr sender, Addr dest)
{
    const auto it = std::find(m_subscriptions.begin(), m_subscriptions.end(), std::make_pair(sender, dest));
    if (it == m_subscriptions.end())
        return -ENOENT;
    m_subscriptions.erase(it);
    // Counts only unsubscriptions that succeed.
    ++m_unsubscriptions;
    return 0;
}

void FakeSequencerKernel::announce(int type, Addr about)
{
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    ev.type = static_cast<snd_seq_event_type_t>(type);
    ev.source.client = SND_SEQ_CLIENT_SYSTEM;
    ev.source.port = SND_SEQ_PORT_SYSTEM_ANNOUNCE;
    ev.data.addr.client = static_cast<unsigned char>(about.client);
    ev.data.addr.port = static_cast<unsigned char>(about.port);
    // Sent as direct events from the announce port, so only its subscribers receive them.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    deliverToSubscribers({SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE}, ev);
}
