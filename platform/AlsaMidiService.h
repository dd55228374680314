#pragma once
// The MIDI service on the ALSA sequencer.
//
// createClient opens the sequencer (non-blocking) and names our client; the input port
// is writable and subscribable, the output port readable and subscribable. Input is read
// on the event-loop thread: a QSocketNotifier watches the sequencer's poll descriptor and
// each decoded event becomes one packet (a SysEx event longer than 256 bytes becomes
// several packets of at most 256, so only the first holds F0 and only the last F7).
//
// Endpoints are sequencer ports of other clients: model = client name, name = port name,
// unique id = client * 256 + port, object ref = unique id + 1. Our own client is never
// listed. ALSA keeps no connection unique ids, so that property is absent.
// Errors from ALSA are returned as its negative codes; misuse of our own objects gives
// the MidiError codes. Owned by whoever installs it; lives and runs on one thread.

#include "platform/MidiService.h"

class AlsaMidiService final : public MidiService {
public:
    AlsaMidiService();
    ~AlsaMidiService() override;
    AlsaMidiService(const AlsaMidiService&) = delete;
    AlsaMidiService& operator=(const AlsaMidiService&) = delete;

    static MidiUniqueId uniqueIdOf(int client, int port) { return client * 256 + port; }
    static MidiObjectRef refOf(int client, int port)
    {
        return static_cast<MidiObjectRef>(uniqueIdOf(client, port)) + 1;
    }
    // Our sequencer client number; -1 before a successful createClient.
    int clientId() const;
    // Reads and hands on everything the sequencer holds now; the socket notifier calls it.
    void readPending();

    int createClient(const QString& name) override;
    int clientError() const override;
    MidiPortRef createInputPort(const QString& name, ReadCallback callback) override;
    MidiPortRef createOutputPort(const QString& name) override;
    int sourceCount() const override;
    MidiEndpointRef source(int index) const override;
    int destinationCount() const override;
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
    int makePort(const QString& name, unsigned int caps);
    int subscription(MidiPortRef inputPort, MidiEndpointRef source, bool connect);
    struct Impl;
    std::unique_ptr<Impl> d;
};
