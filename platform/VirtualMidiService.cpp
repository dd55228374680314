/*
 * Implements the in-memory MIDI network. Every client, port, endpoint and plain object is one
 * entry in m_objects, and its ref is its index plus one, so 0 never names an object. Sends are
 * recorded first and then judged by the injected failures; what succeeds reaches the destination's
 * peer, and a SysEx request may instead wait in m_pending until pollSysex has run the set number
 * of times. A VirtualLoopback sits on its destination's peer, gathers and alters SysEx messages
 * and queues the echo, which flush() plays into the connected input ports through deliverQueue().
 */
#include "platform/VirtualMidiService.h"

#include <algorithm>
#include <utility>

VirtualMidiService::VirtualMidiService() = default;
VirtualMidiService::~VirtualMidiService() = default;

MidiObjectRef VirtualMidiService::add(Kind kind, const std::optional<QString>& name,
                                      const std::optional<QString>& model, std::optional<MidiUniqueId> uniqueId,
                                      const std::optional<QByteArray>& connectionUniqueIds)
{
    // Objects are never removed and refs are never reused, so a ref stays valid for the life of
    // the service; the third object added gets ref 3.
    Object o;
    o.kind = kind;
    o.name = name;
    o.model = model;
    o.uniqueId = uniqueId;
    o.connectionUniqueIds = connectionUniqueIds;
    // push_back may reallocate, which invalidates any Object pointer that find() returned earlier.
    m_objects.push_back(std::move(o));
    return static_cast<MidiObjectRef>(m_objects.size());
}

const VirtualMidiService::Object* VirtualMidiService::find(MidiObjectRef ref) const
{
    // This rejects 0 and any ref past the end; ref 3 maps to m_objects[2].
    if (ref == 0 || ref > m_objects.size())
        return nullptr;
    return &m_objects[ref - 1];
}

VirtualMidiService::Object* VirtualMidiService::find(MidiObjectRef ref)
{
    // The non-const overload reuses the const lookup and casts the result back, which is sound
    // because this object itself is non-const.
    return const_cast<Object*>(std::as_const(*this).find(ref));
}

bool VirtualMidiService::is(MidiObjectRef ref, Kind kind) const
{
    const Object* o = find(ref);
    return o != nullptr && o->kind == kind;
}

MidiEndpointRef VirtualMidiService::addSource(const std::optional<QString>& name, const std::optional<QString>& model,
                                              std::optional<MidiUniqueId> uniqueId,
                                              const std::optional<QByteArray>& connectionUniqueIds)
{
    const MidiEndpointRef ref = add(Kind::Source, name, model, uniqueId, connectionUniqueIds);
    m_sources.push_back(ref);
    return ref;
}

MidiEndpointRef VirtualMidiService::addDestination(const std::optional<QString>& name,
                                                   const std::optional<QString>& model,
                                                   std::optional<MidiUniqueId> uniqueId,
                                                   const std::optional<QByteArray>& connectionUniqueIds)
{
    const MidiEndpointRef ref = add(Kind::Destination, name, model, uniqueId, connectionUniqueIds);
    m_destinations.push_back(ref);
    return ref;
}

MidiObjectRef VirtualMidiService::addObject(const std::optional<QString>& name, MidiUniqueId uniqueId)
{
    return add(Kind::Other, name, std::nullopt, uniqueId);
}

void VirtualMidiService::setPeer(MidiEndpointRef destination, Peer peer)
{
    // A ref that is not a destination is ignored silently.
    if (Object* o = find(destination); o != nullptr && o->kind == Kind::Destination)
        o->peer = std::move(peer);
}

void VirtualMidiService::failCreateClient(int code) { m_createClientFailure = code; }
void VirtualMidiService::failInputPort(int clientError) { m_inputPortFailure = clientError; }

void VirtualMidiService::failSysexTo(MidiEndpointRef destination, int code)
{
    // Any object accepts the code, but only sendSysex on a destination reads it.
    if (Object* o = find(destination))
        o->sysexFailure = code;
}

void VirtualMidiService::failSendTo(MidiEndpointRef destination, int code)
{
    if (Object* o = find(destination))
        o->sendFailure = code;
}

// A negative count clamps to 0, which means requests complete at once.
void VirtualMidiService::setSysexPolls(int polls) { m_sysexPolls = std::max(0, polls); }

bool VirtualMidiService::deliver(MidiEndpointRef source, const MidiPacketList& list)
{
    // Copy the callbacks first: a callback may make ports or connect, which changes the tables.
    std::vector<ReadCallback> targets;
    // A port connected to the source but without a callback receives nothing and does not count
    // toward the result.
    for (const Object& o : m_objects)
        if (o.kind == Kind::InputPort && o.callback && o.connected.contains(source))
            targets.push_back(o.callback);
    for (const ReadCallback& callback : targets)
        callback(source, list);
    return !targets.empty();
}

bool VirtualMidiService::isConnected(MidiEndpointRef source) const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [source](const Object& o) {
        return o.kind == Kind::InputPort && o.connected.contains(source);
    });
}

QString VirtualMidiService::clientName() const
{
    const Object* o = find(m_client);
    return o != nullptr ? o->name.value_or(QString()) : QString();
}

void VirtualMidiService::clearRecords()
{
    m_sysexSends.clear();
    m_packetSends.clear();
}

int VirtualMidiService::createClient(const QString& name)
{
    // A second call renames the existing client instead of making another. The error is set again
    // on every call, so a code from failCreateClient applies to each later call too.
    if (m_client == 0)
        m_client = add(Kind::Client, name);
    else
        find(m_client)->name = name;
    m_clientError = m_createClientFailure.value_or(MidiError::NoError);
    // The ready flag gates port creation below.
    m_clientReady = m_clientError == MidiError::NoError;
    return m_clientError;
}

MidiPortRef VirtualMidiService::createInputPort(const QString& name, ReadCallback callback)
{
    // With no client at all the port calls set InvalidClient. A client whose creation failed only
    // gets 0 back, and clientError keeps the code createClient left.
    if (m_client == 0) {
        m_clientError = MidiError::InvalidClient;
        return 0;
    }
    if (!m_clientReady)
        return 0;
    // The injected code replaces clientError on every call until it is changed.
    if (m_inputPortFailure) {
        m_clientError = *m_inputPortFailure;
        return 0;
    }
    // Each success adds a new port. inputPort() names only the latest, while earlier ports keep
    // their callbacks and connections, so deliver() still reaches them.
    m_inputPort = add(Kind::InputPort, name);
    find(m_inputPort)->callback = std::move(callback);
    return m_inputPort;
}

MidiPortRef VirtualMidiService::createOutputPort(const QString& name)
{
    if (m_client == 0) {
        m_clientError = MidiError::InvalidClient;
        return 0;
    }
    if (!m_clientReady)
        return 0;
    m_outputPort = add(Kind::OutputPort, name);
    return m_outputPort;
}

MidiEndpointRef VirtualMidiService::source(int index) const
{
    // An index out of range gives 0, the null ref.
    return index >= 0 && index < sourceCount() ? m_sources[static_cast<std::size_t>(index)] : 0;
}

MidiEndpointRef VirtualMidiService::destination(int index) const
{
    return index >= 0 && index < destinationCount() ? m_destinations[static_cast<std::size_t>(index)] : 0;
}

std::optional<QString> VirtualMidiService::stringProperty(MidiObjectRef object, MidiProperty property) const
{
    const Object* o = find(object);
    if (o == nullptr)
        return std::nullopt;
    // Any property other than Name reads the model.
    return property == MidiProperty::Name ? o->name : o->model;
}

std::optional<QByteArray> VirtualMidiService::connectionUniqueIds(MidiEndpointRef endpoint) const
{
    const Object* o = find(endpoint);
    return o != nullptr ? o->connectionUniqueIds : std::nullopt;
}

MidiObjectRef VirtualMidiService::findObject(MidiUniqueId id) const
{
    // The first object with a matching id wins. Objects without a unique id never match, because
    // an empty optional compares unequal to any value.
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].uniqueId == id)
            return static_cast<MidiObjectRef>(i + 1);
    return 0;
}

int VirtualMidiService::connectSource(MidiPortRef inputPort, MidiEndpointRef source)
{
    // The port is checked first, so a call with a bad port and a bad source reports InvalidPort.
    if (!is(inputPort, Kind::InputPort))
        return MidiError::InvalidPort;
    if (!is(source, Kind::Source))
        return MidiError::UnknownEndpoint;
    // The set makes a repeated connect harmless, and disconnecting a source that was never
    // connected still returns NoError.
    find(inputPort)->connected.insert(source);
    return MidiError::NoError;
}

int VirtualMidiService::disconnectSource(MidiPortRef inputPort, MidiEndpointRef source)
{
    if (!is(inputPort, Kind::InputPort))
        return MidiError::InvalidPort;
    if (!is(source, Kind::Source))
        return MidiError::UnknownEndpoint;
    find(inputPort)->connected.erase(source);
    return MidiError::NoError;
}

void VirtualMidiService::complete(SysexSendRequest& request, int result)
{
    request.complete = true;
    request.result = result;
    // On success bytesToSend drops to 0 to show that everything went; after a failure it is left
    // as it was.
    if (result == MidiError::NoError)
        request.bytesToSend = 0;
}

void VirtualMidiService::reach(MidiEndpointRef destination, const QByteArray& bytes)
{
    const Object* o = find(destination);
    if (o == nullptr || !o->peer)
        return;
    // The call runs through a copy, because the peer may add objects, which can move m_objects, or
    // may replace its own peer.
    const Peer peer = o->peer; // the peer may change the tables
    peer(bytes);
}

int VirtualMidiService::sendSysex(SysexSendRequest& request)
{
    // The count is clamped to the data: a bytesToSend of 10 with 6 bytes sends 6, and a negative
    // count sends nothing.
    const auto count = std::clamp<qsizetype>(request.bytesToSend, 0, request.data.size());
    QByteArray data = request.data.left(count);
    const Object* dest = find(request.destination);
    const bool known = dest != nullptr && dest->kind == Kind::Destination;
    // A known destination uses its injected sysexFailure, which is NoError unless one was set.
    const int result = known ? dest->sysexFailure : MidiError::UnknownEndpoint;
    // The record is written before any outcome, so failing requests are recorded as well.
    m_sysexSends.push_back({request.destination, data, result});
    request.complete = false;
    request.result = MidiError::NoError;
    // Reusing a request resets it, and any unfinished earlier send through the same address is
    // dropped.
    m_pending.erase(&request);
    // Only an unknown destination returns an error here. A known one returns NoError even when its
    // injected failure will complete the request with an error.
    if (!known) {
        complete(request, result);
        return result;
    }
    if (m_sysexPolls > 0) {
        // The copied data waits with the request; the peer gets it only when the last poll
        // completes.
        m_pending[&request] = {m_sysexPolls, request.destination, std::move(data), result};
        return MidiError::NoError;
    }
    complete(request, result);
    if (result == MidiError::NoError)
        reach(request.destination, data);
    return MidiError::NoError;
}

void VirtualMidiService::pollSysex(SysexSendRequest& request)
{
    // Polling a completed request changes nothing.
    if (request.complete)
        return;
    auto it = m_pending.find(&request);
    if (it == m_pending.end()) {
        // Never started here: nothing will come of it, and a waiter must not spin for ever.
        complete(request, request.result != MidiError::NoError ? request.result : MidiError::NotReady);
        return;
    }
    // With setSysexPolls(3) the count goes from 3 to 2 to 1 on the first two polls, and the third
    // poll reaches 0 and completes the request.
    if (--it->second.pollsLeft > 0)
        return;
    // The entry is moved out and erased before the peer runs, so the peer may start a new send
    // through the same request.
    const Pending done = std::move(it->second);
    m_pending.erase(it);
    complete(request, done.result);
    if (done.result == MidiError::NoError)
        reach(done.destination, done.data);
}

int VirtualMidiService::send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list)
{
    int result = MidiError::NoError;
    if (!is(outputPort, Kind::OutputPort))
        result = MidiError::InvalidPort;
    else if (!is(destination, Kind::Destination))
        result = MidiError::UnknownEndpoint;
    else
        result = find(destination)->sendFailure;
    // Failing sends are recorded too, with the code they returned.
    m_packetSends.push_back({outputPort, destination, list, result});
    if (result != MidiError::NoError)
        return result;
    // Each packet reaches the peer on its own, so a loopback sees a list of several packets as
    // several separate receives.
    for (const MidiPacket& packet : list)
        reach(destination, QByteArray(reinterpret_cast<const char*>(packet.data.data()),
                                      static_cast<qsizetype>(packet.data.size())));
    return MidiError::NoError;
}

// ---------------------------------------------------------------- loopback cable

VirtualLoopback& VirtualMidiService::addLoopback(const QString& name, const std::optional<QString>& model)
{
    // Holding each loopback by unique_ptr keeps its address fixed, which the peer lambda captured
    // in its constructor relies on.
    m_loopbacks.push_back(std::make_unique<VirtualLoopback>(*this, name, model));
    return *m_loopbacks.back();
}

VirtualLoopback::VirtualLoopback(VirtualMidiService& network, const QString& name,
                                 const std::optional<QString>& model)
    : m_network(network)
    , m_source(network.addSource(name, model))
    , m_destination(network.addDestination(name, model))
{
    // The lambda captures this; the network owns the loopback, so it lives as long as the peer
    // that calls it.
    m_network.setPeer(m_destination, [this](const QByteArray& bytes) { receive(bytes); });
}

void VirtualLoopback::receive(const QByteArray& bytes)
{
    QByteArray other; // bytes outside a SysEx message
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        // F0 starts a message only when none is open, so an F0 inside a message is kept as data. A
        // message cut across several sends continues in m_incoming.
        if (!m_collecting && byte == 0xF0) {
            m_collecting = true;
            m_incoming.clear();
        }
        if (!m_collecting) {
            other.append(c);
            continue;
        }
        m_incoming.append(c);
        // F7 closes the message; exchange hands it on and leaves m_incoming empty for the next
        // one.
        if (byte == 0xF7) {
            m_collecting = false;
            echoMessage(std::exchange(m_incoming, QByteArray()));
        }
    }
    // Bytes outside messages from one receive are queued as a single packet after any messages
    // echoed during the same call.
    if (!other.isEmpty() && !m_echo.silent)
        queue(other);
}

void VirtualLoopback::echoMessage(QByteArray message)
{
    // The message is recorded before any change, including when the echo is silent.
    m_messages.push_back(message);
    if (m_echo.silent)
        return;
    if (m_echo.changeAt && *m_echo.changeAt >= 0 && *m_echo.changeAt < message.size()) {
        const auto at = *m_echo.changeAt;
        // The byte is increased by one and kept within 7 bits: 0x05 comes back as 0x06, and 0x7F
        // wraps to 0x00.
        message[at] = static_cast<char>((static_cast<std::uint8_t>(message[at]) + 1) & 0x7F);
    }
    // With a 10-byte message and truncateTo 4, the first 4 bytes and the final F7 come back, 5 in
    // all. A value of 9 or more leaves the message whole, and 0 returns only the F7.
    if (m_echo.truncateTo && *m_echo.truncateTo >= 0 && *m_echo.truncateTo < message.size() - 1)
        message = message.left(*m_echo.truncateTo) + message.right(1);
    // A 10-byte message with pieceSize 4 comes back as packets of 4, 4 and 2 bytes, each in a
    // packet list of its own.
    const qsizetype piece = m_echo.pieceSize > 0 ? m_echo.pieceSize : message.size();
    for (qsizetype at = 0; at < message.size(); at += piece)
        queue(message.mid(at, piece));
}

void VirtualLoopback::queue(const QByteArray& bytes)
{
    MidiPacket packet;
    packet.data.assign(bytes.begin(), bytes.end());
    m_queue.push_back({std::move(packet)});
}

int VirtualMidiService::deliverQueue(MidiEndpointRef source, std::deque<MidiPacketList>& queue)
{
    int delivered = 0;
    // Emptiness is checked again on each turn, so lists queued by a callback during delivery are
    // played in the same call. Each list counts even when no port received it.
    while (!queue.empty()) {
        const MidiPacketList list = std::move(queue.front());
        // The front is taken off before deliver() runs, so a callback can push to the queue
        // without disturbing the element in use.
        queue.pop_front();
        deliver(source, list);
        ++delivered;
    }
    return delivered;
}

// The loopback's own queue is played from its own source, so only ports connected to that source
// get the echo.
int VirtualLoopback::flush() { return m_network.deliverQueue(m_source, m_queue); }
