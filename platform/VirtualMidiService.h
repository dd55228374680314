#pragma once
// An in-process MIDI network for tests and for running without hardware.
//
// Endpoints are added by hand with optional name, model, unique id and connection unique
// ids; plain objects (a device behind an interface) can be added to be found by unique id.
// Every SysEx request and every packet list sent is recorded with its destination and result.
// Failures can be injected: a client that cannot be made, an input port without handle, a
// destination whose SysEx requests or packet lists fail with a given code. SysEx requests
// complete at once or only after a set number of polls. A destination may have a peer, a
// function that receives every byte that reaches it (the emulated FCB1010 hangs there);
// deliver() plays a packet list from a source into the input port when it is connected.
//
// Single-threaded, like the program. Callbacks (read callback, peers) may call back into
// the service: no reference into its tables is held while one runs.

#include "platform/MidiService.h"

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class VirtualLoopback;

class VirtualMidiService final : public MidiService {
public:
    struct SysexRecord {
        MidiEndpointRef destination = 0;
        QByteArray data;
        int result = MidiError::NoError; // what the request completed (or will complete) with
    };
    struct PacketRecord {
        MidiPortRef port = 0;
        MidiEndpointRef destination = 0;
        MidiPacketList list;
        int result = MidiError::NoError;
    };
    // Receives the bytes of one completed SysEx request or of one packet sent to a destination.
    using Peer = std::function<void(const QByteArray& bytes)>;

    VirtualMidiService();
    ~VirtualMidiService() override;
    VirtualMidiService(const VirtualMidiService&) = delete;
    VirtualMidiService& operator=(const VirtualMidiService&) = delete;

    // The network. Absent properties stay absent; connection ids as MidiUniqueIdData makes them.
    MidiEndpointRef addSource(const std::optional<QString>& name, const std::optional<QString>& model = {},
                              std::optional<MidiUniqueId> uniqueId = {},
                              const std::optional<QByteArray>& connectionUniqueIds = {});
    MidiEndpointRef addDestination(const std::optional<QString>& name, const std::optional<QString>& model = {},
                                   std::optional<MidiUniqueId> uniqueId = {},
                                   const std::optional<QByteArray>& connectionUniqueIds = {});
    MidiObjectRef addObject(const std::optional<QString>& name, MidiUniqueId uniqueId);
    void setPeer(MidiEndpointRef destination, Peer peer); // an empty function detaches
    // A cable from a new destination back to a new source, both called `name` (see
    // VirtualLoopback); owned by the network.
    VirtualLoopback& addLoopback(const QString& name, const std::optional<QString>& model = {});

    // Injected failures and pacing.
    void failCreateClient(int code);                     // createClient returns and keeps this code
    void failInputPort(int clientError);                 // createInputPort gives 0, clientError() this
    void failSysexTo(MidiEndpointRef destination, int code); // requests complete with code; 0 clears
    void failSendTo(MidiEndpointRef destination, int code);  // send() returns code, nothing arrives; 0 clears
    void setSysexPolls(int polls);                       // polls until a request completes; 0: at once

    // Plays a packet list from a source; true when at least one input port got it.
    bool deliver(MidiEndpointRef source, const MidiPacketList& list);
    // Plays a queue of packet lists in order until it is empty, taking each off before it is
    // played (the program may answer, and so queue more, while it reads); returns how many.
    int deliverQueue(MidiEndpointRef source, std::deque<MidiPacketList>& queue);
    bool isConnected(MidiEndpointRef source) const;

    // What the program made and sent.
    bool hasClient() const { return m_client != 0; }
    QString clientName() const;
    MidiPortRef inputPort() const { return m_inputPort; }   // the last made; 0 when none
    MidiPortRef outputPort() const { return m_outputPort; }
    const std::vector<SysexRecord>& sysexSends() const { return m_sysexSends; }
    const std::vector<PacketRecord>& packetSends() const { return m_packetSends; }
    int pendingSysex() const { return static_cast<int>(m_pending.size()); }
    void clearRecords();

    // MidiService
    int createClient(const QString& name) override;
    int clientError() const override { return m_clientError; }
    MidiPortRef createInputPort(const QString& name, ReadCallback callback) override;
    MidiPortRef createOutputPort(const QString& name) override;
    int sourceCount() const override { return static_cast<int>(m_sources.size()); }
    MidiEndpointRef source(int index) const override;
    int destinationCount() const override { return static_cast<int>(m_destinations.size()); }
    MidiEndpointRef destination(int index) const override;
    std::optional<QString> stringProperty(MidiObjectRef object, MidiProperty property) const override;
    std::optional<QByteArray> connectionUniqueIds(MidiEndpointRef endpoint) const override;
    MidiObjectRef findObject(MidiUniqueId id) const override;
    int connectSource(MidiPortRef inputPort, MidiEndpointRef source) override;
    int disconnectSource(MidiPortRef inputPort, MidiEndpointRef source) override;
    int sendSysex(SysexSendRequest& request) override;
    void pollSysex(SysexSendRequest& request) override;
    int send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list) override;

private:
    enum class Kind { Client, InputPort, OutputPort, Source, Destination, Other };
    struct Object {
        Kind kind = Kind::Other;
        std::optional<QString> name;
        std::optional<QString> model;
        std::optional<MidiUniqueId> uniqueId;
        std::optional<QByteArray> connectionUniqueIds;
        ReadCallback callback;                 // input ports
        std::set<MidiEndpointRef> connected;   // input ports
        Peer peer;                             // destinations
        int sysexFailure = MidiError::NoError; // destinations
        int sendFailure = MidiError::NoError;  // destinations
    };
    struct Pending {
        int pollsLeft = 0;
        MidiEndpointRef destination = 0;
        QByteArray data;
        int result = MidiError::NoError;
    };

    MidiObjectRef add(Kind kind, const std::optional<QString>& name, const std::optional<QString>& model = {},
                      std::optional<MidiUniqueId> uniqueId = {},
                      const std::optional<QByteArray>& connectionUniqueIds = {});
    const Object* find(MidiObjectRef ref) const;
    Object* find(MidiObjectRef ref);
    bool is(MidiObjectRef ref, Kind kind) const;
    void complete(SysexSendRequest& request, int result);
    void reach(MidiEndpointRef destination, const QByteArray& bytes);

    std::vector<Object> m_objects; // ref = index + 1
    std::vector<MidiEndpointRef> m_sources;
    std::vector<MidiEndpointRef> m_destinations;
    MidiObjectRef m_client = 0;
    MidiPortRef m_inputPort = 0;
    MidiPortRef m_outputPort = 0;
    int m_clientError = MidiError::NoError;
    bool m_clientReady = false; // made, and createClient did not fail: ports can be made
    std::optional<int> m_createClientFailure;
    std::optional<int> m_inputPortFailure;
    int m_sysexPolls = 0;
    // Requests started but not complete, by address; the data is a copy taken at the start.
    std::map<const SysexSendRequest*, Pending> m_pending;
    std::vector<SysexRecord> m_sysexSends;
    std::vector<PacketRecord> m_packetSends;
    std::vector<std::unique_ptr<VirtualLoopback>> m_loopbacks;
};

// An interface whose MIDI OUT is wired to its own MIDI IN, on the virtual network.
//
// Whatever reaches its destination comes back from its source, but only at flush(), as input
// reaches a program only once its event loop runs. A SysEx message is gathered whole however
// the sends cut it, changed as the echo is set to change it, and played back cut into packets
// of pieceSize bytes, one packet list each; other bytes come back as they went. Every message
// gathered is recorded as it arrived, before any change.
class VirtualLoopback {
public:
    struct Echo {
        int pieceSize = 0;             // bytes per packet played back; 0: the whole message in one
        bool silent = false;           // nothing comes back
        std::optional<int> truncateTo; // only the first n bytes come back, then the closing F7
        std::optional<int> changeAt;   // this byte comes back as another 7-bit value
    };

    VirtualLoopback(VirtualMidiService& network, const QString& name, const std::optional<QString>& model);
    VirtualLoopback(const VirtualLoopback&) = delete;
    VirtualLoopback& operator=(const VirtualLoopback&) = delete;

    MidiEndpointRef source() const { return m_source; }
    MidiEndpointRef destination() const { return m_destination; }
    void setEcho(const Echo& echo) { m_echo = echo; }

    // Plays back what waits, also what arrives meanwhile; returns how many packet lists went.
    int flush();
    int pending() const { return static_cast<int>(m_queue.size()); }
    const std::vector<QByteArray>& messages() const { return m_messages; }

private:
    void receive(const QByteArray& bytes);
    void echoMessage(QByteArray message);
    void queue(const QByteArray& bytes);

    VirtualMidiService& m_network;
    MidiEndpointRef m_source = 0;
    MidiEndpointRef m_destination = 0;
    Echo m_echo;
    QByteArray m_incoming; // a SysEx message begun by an earlier send
    bool m_collecting = false;
    std::deque<MidiPacketList> m_queue;
    std::vector<QByteArray> m_messages;
};
