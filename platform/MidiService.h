#pragma once
// The MIDI service Vorn talks to, in the shape of a desktop MIDI service: one client,
// an input port whose read callback receives packet lists, an output port, sources and
// destinations counted and fetched by index (each with name, model and connection
// unique ids), look-up by unique id, connect/disconnect of a source, SysEx send requests
// that complete with a result code, and single packet-list sends for channel messages.
//
// Backends: AlsaMidiService (the ALSA sequencer) and VirtualMidiService (an in-process
// network for tests). Everything runs on the event-loop thread; read callbacks are
// called from the event loop, never from another thread.

#include "platform/MidiPacket.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

using MidiObjectRef = std::uint32_t; // 0: no object
using MidiEndpointRef = MidiObjectRef;
using MidiPortRef = MidiObjectRef;
using MidiUniqueId = std::int32_t;

namespace MidiError {
constexpr int NoError = 0;
constexpr int InvalidClient = -10830;
constexpr int InvalidPort = -10831;
constexpr int UnknownEndpoint = -10833;
constexpr int NotReady = -10834; // the service cannot be used
} // namespace MidiError

// One SysEx send, started with MidiService::sendSysex and polled until complete.
struct SysexSendRequest {
    MidiEndpointRef destination = 0;
    QByteArray data;
    int bytesToSend = 0;  // bytes not yet taken by the service
    bool complete = false;
    int result = MidiError::NoError;
};

enum class MidiProperty { Name, Model };

class MidiService {
public:
    using ReadCallback = std::function<void(MidiEndpointRef source, const MidiPacketList& list)>;

    virtual ~MidiService() = default;

    // The client; returns its error code (0 when it can be used).
    virtual int createClient(const QString& name) = 0;
    virtual int clientError() const = 0;

    // Ports; 0 when none could be made.
    virtual MidiPortRef createInputPort(const QString& name, ReadCallback callback) = 0;
    virtual MidiPortRef createOutputPort(const QString& name) = 0;

    virtual int sourceCount() const = 0;
    virtual MidiEndpointRef source(int index) const = 0;
    virtual int destinationCount() const = 0;
    virtual MidiEndpointRef destination(int index) const = 0;

    virtual std::optional<QString> stringProperty(MidiObjectRef object, MidiProperty property) const = 0;
    // Binary property: 32-bit unique ids of what the endpoint is connected to, in the service's byte order.
    virtual std::optional<QByteArray> connectionUniqueIds(MidiEndpointRef endpoint) const = 0;
    // 0 when no object has that id.
    virtual MidiObjectRef findObject(MidiUniqueId id) const = 0;

    virtual int connectSource(MidiPortRef inputPort, MidiEndpointRef source) = 0;
    virtual int disconnectSource(MidiPortRef inputPort, MidiEndpointRef source) = 0;

    // Starts a SysEx send; the request completes (perhaps at once) and carries a result code.
    virtual int sendSysex(SysexSendRequest& request) = 0;
    // Advances a request that is not complete yet; never runs the event loop.
    virtual void pollSysex(SysexSendRequest& request) = 0;
    // Sends a packet list out of an output port to a destination.
    virtual int send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list) = 0;

    // Waits for a request without letting other events run.
    void waitForCompletion(SysexSendRequest& request)
    {
        while (!request.complete)
            pollSysex(request);
    }
};

// The service the program uses: ALSA when /dev/snd/seq can be opened, else one that
// reports itself unusable. Tests install a virtual one instead.
namespace MidiServices {
MidiService& instance();
void install(std::unique_ptr<MidiService> service);
} // namespace MidiServices
