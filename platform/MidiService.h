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
#include <span>
#include <vector>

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

// ALSA's readable text for one of its negative codes; empty for 0 and for the codes above.
QString text(int code);
// A refused request as the link's boxes tell it: what failed, the code, then ALSA's text for it.
QString message(const QString& what, int code);
// What a client that could not be made means for the user, as a line to add; empty when nothing.
QString clientFailureHint(int code);
} // namespace MidiError

// One SysEx send, started with MidiService::sendSysex and polled until complete.
struct SysexSendRequest {
    // A request to send the whole of data to destination.
    static SysexSendRequest whole(MidiEndpointRef destination, const QByteArray& data)
    {
        SysexSendRequest r;
        r.destination = destination;
        r.data = data;
        r.bytesToSend = static_cast<int>(data.size());
        return r;
    }

    MidiEndpointRef destination = 0;
    QByteArray data;
    int bytesToSend = 0;  // set to the bytes of data to send; counts down as the service takes them
    bool complete = false;
    int result = MidiError::NoError;
    int handedOver = 0; // bytes of data the service has taken so far
    // When set, the destination's departures() count as the caller's send began: once it moves,
    // the request fails and nothing more goes out, even to a port listed again under the same ref.
    std::optional<std::uint32_t> boundToDepartures;
};

enum class MidiProperty { Name, Model };

// The connection-unique-id property holds 32-bit ids one after the other, big-endian
// in every backend, as the desktop MIDI service stores them.
namespace MidiUniqueIdData {
inline QByteArray encode(std::span<const MidiUniqueId> ids)
{
    QByteArray data;
    data.reserve(static_cast<qsizetype>(ids.size() * 4));
    for (MidiUniqueId id : ids) {
        const auto u = static_cast<std::uint32_t>(id);
        for (int shift = 24; shift >= 0; shift -= 8)
            data.append(static_cast<char>((u >> shift) & 0xFF));
    }
    return data;
}
// Whole ids only; a trailing part shorter than 4 bytes is not an id.
inline std::vector<MidiUniqueId> decode(const QByteArray& data)
{
    std::vector<MidiUniqueId> ids;
    for (qsizetype at = 0; at + 4 <= data.size(); at += 4) {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u = (u << 8) | static_cast<std::uint8_t>(data[at + k]);
        ids.push_back(static_cast<MidiUniqueId>(u));
    }
    return ids;
}
} // namespace MidiUniqueIdData

class MidiService {
public:
    using ReadCallback = std::function<void(MidiEndpointRef source, const MidiPacketList& list)>;
    using PortsChangedCallback = std::function<void()>;

    virtual ~MidiService() = default;

    // The client; returns its error code (0 when it can be used).
    virtual int createClient(const QString& name) = 0;
    // The client's last error: that of createClient, or of a port that could not be made.
    virtual int clientError() const = 0;

    // Ports; 0 when none could be made (clientError() then tells why).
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

    // Starts a SysEx send; the request completes (perhaps at once, perhaps only after polls)
    // and carries a result code.
    virtual int sendSysex(SysexSendRequest& request) = 0;
    // Advances a request that is not complete yet; never runs the event loop and never sleeps.
    virtual void pollSysex(SysexSendRequest& request) = 0;
    // Sends a packet list out of an output port to a destination.
    virtual int send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list) = 0;
    // Connects the output port to the destination chosen for it, letting go of the one before, so
    // a hardware port's device is held open from the choice on. A send connects too, and reports
    // a connection that fails; backends that send without a connection do nothing here.
    virtual int connectDestination(MidiPortRef outputPort, MidiEndpointRef destination)
    {
        (void)outputPort;
        (void)destination;
        return MidiError::NoError;
    }

    // Called from the event loop after ports of other clients started or went away, so the
    // lists can be read again; backends whose ports never change never call it. A backend
    // whose input can no longer be read calls it too, and lists no source until it reads again.
    virtual void setPortsChangedCallback(PortsChangedCallback callback) { (void)callback; }

    // How many times the endpoint's port or its client has been announced gone, counting what
    // was announced up to this call. A replugged interface usually comes back under its old
    // number, so the same ref listed again after the count moved is a device that missed
    // whatever was under way to it. Backends whose ports never go away keep 0.
    virtual std::uint32_t departures(MidiEndpointRef endpoint) const
    {
        (void)endpoint;
        return 0;
    }
    // Bytes handed over for the MIDI wire that may not have left on it by the last moment the
    // service saw the destination still there: what an interface pulled out now could have lost.
    // Never less than the bytes really still on their way then, so that 0 means every byte had
    // surely left while the destination was there. 0 for a backend that hands nothing over ahead
    // of the wire.
    virtual int bytesAheadOfWire() const { return 0; }
    // The same count for the moment the endpoint went: at the first departure after the
    // `departuresBefore` that departures() had counted, while bytes were being handed over to it,
    // as of the last moment the service had seen it there before. Nothing when no such departure
    // has been read, or nothing was going to it then.
    virtual std::optional<int> bytesAheadWhenGone(MidiEndpointRef endpoint, std::uint32_t departuresBefore) const
    {
        (void)endpoint;
        (void)departuresBefore;
        return std::nullopt;
    }
};

// The MIDI wire: 31,250 baud, ten bits a byte, so 3125 bytes a second.
namespace MidiWire {
constexpr std::int64_t kMicrosPerByte = 320;
} // namespace MidiWire

// The service the program uses: ALSA when /dev/snd/seq exists, else one that
// reports itself unusable. Tests install a virtual one instead.
namespace MidiServices {
// The installed service; the first call without one installs createDefault().
MidiService& instance();
// Replaces the service; nullptr makes the next instance() pick the default again.
// References to the old service are dangling afterwards.
void install(std::unique_ptr<MidiService> service);
// Whether this machine's ALSA sequencer (/dev/snd/seq) can be opened.
bool sequencerAvailable();
// Whether it exists at all, openable or not.
bool sequencerPresent();
// What instance() picks: the ALSA backend when the sequencer exists, or one whose every call fails with
// MidiError::NotReady and does nothing (no sources, no destinations).
std::unique_ptr<MidiService> createDefault();
} // namespace MidiServices
