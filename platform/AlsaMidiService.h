#pragma once
// The MIDI service on the ALSA sequencer.
//
// createClient opens the sequencer (non-blocking) and names our client; the input port
// is writable and subscribable, the output port readable and subscribable. Input is read
// on the event-loop thread: a QSocketNotifier watches the sequencer's poll descriptor and
// each decoded event becomes one packet (a SysEx event longer than 256 bytes becomes
// several packets of at most 256, so only the first holds F0 and only the last F7).
//
// Output goes through a subscription of our output port to the destination: the kernel
// opens a hardware port's output only while one holds it. A new destination drops the old
// subscription. SysEx is handed to the kernel at the MIDI wire rate, never more ahead of
// the wire than an interface's buffer surely holds (the kernel drops what does not fit and
// reports success): sendSysex starts a request, pollSysex hands over what the budget allows
// and never sleeps, and the request completes when its last byte has been handed over.
// While output is handed over, input is read too (delivered from the event loop), so our
// own echoes never fill the input pool. The wire time of what was handed over is kept, each
// hand-over stamped as the kernel took it, and so is the last moment a read found the destination
// still there. bytesAheadOfWire() tells what had not surely left on the wire by that moment: an
// interface may have been pulled out at any time after it, however late its exit is read. An exit
// announcement of the destination keeps that count (bytesAheadWhenGone()). A request bound to a
// departures() count fails once it moved, so a device plugged back under the destination's number
// gets nothing of it: the exit is announced before the port comes back, and is read before every
// subscription is used. An exit lost with other input when our input pool overran is caught all
// the same: after such a read, our subscription to the destination missing means it went.
//
// The input port follows the system's announce port: when ports of other clients start,
// change or exit, the lists are read again and the ports-changed callback runs. Exits are
// counted by client and port (departures()), so a send can tell an interface that went and
// came back under its old number from one that stayed.
//
// A descriptor that reports an error or a hang-up is no longer watched: no source is listed
// and the ports-changed callback runs, so the program sees its input gone. The descriptor is
// looked at again every kInputRetryMs; once it reads again the sources are listed again and
// the callback runs once more.
//
// Endpoints are sequencer ports of other clients: model = client name, name = port name
// (a second port with the same client and port name gets " #2", and so on, in the kernel's
// order), unique id = client * 256 + port, object ref = unique id + 1. Our own client and
// inactive ports are never listed. ALSA keeps no connection unique ids, so that property
// is absent. Errors from ALSA are returned as its negative codes; misuse of our own objects
// gives the MidiError codes. Owned by whoever installs it; lives and runs on one thread.

#include "platform/AlsaSequencer.h"
#include "platform/MidiService.h"

#include <functional>

class AlsaMidiService final : public MidiService {
public:
    // Opens the sequencer; returns nullptr and sets the code when it cannot.
    using Opener = std::function<std::unique_ptr<AlsaSequencer>(int& error)>;

    AlsaMidiService();
    explicit AlsaMidiService(Opener opener);
    ~AlsaMidiService() override;
    AlsaMidiService(const AlsaMidiService&) = delete;
    AlsaMidiService& operator=(const AlsaMidiService&) = delete;

    // The wire rate: 31,250 baud, ten bits a byte.
    static constexpr std::int64_t kMicrosPerByte = MidiWire::kMicrosPerByte;
    // The most SysEx handed to the kernel beyond what has left on the wire; interfaces hold
    // 4096 bytes by default, smaller ones far more than this.
    static constexpr std::int64_t kBytesAhead = 512;
    // Event cells the kernel keeps for our input: its largest pool, a whole dump in small
    // events with room to spare.
    static constexpr int kInputPoolCells = 2000;
    // How far behind our estimate a real wire may run: a USB interface starts a byte up to a
    // few milliseconds after the kernel took it. Runs of a model of the kernel with the interface
    // pulled at many moments found the estimate 2-5 ms ahead; twice that is kept, so a byte
    // counts as gone out only once it surely has.
    static constexpr std::int64_t kWireSlackMicros = 10'000;
    // Output the kernel keeps refusing this long fails the send.
    static constexpr std::int64_t kStallMicros = 2'000'000;
    // How often a descriptor that failed is looked at again.
    static constexpr int kInputRetryMs = 1000;

    static MidiUniqueId uniqueIdOf(int client, int port) { return client * 256 + port; }
    static MidiObjectRef refOf(int client, int port)
    {
        return static_cast<MidiObjectRef>(uniqueIdOf(client, port)) + 1;
    }
    // Our sequencer client number; -1 before a successful createClient.
    int clientId() const;
    // Reads and hands on everything the sequencer holds now; the socket notifier calls it.
    void readPending();
    // Whether the input descriptor is still watched (false after it reported an error).
    bool inputWatched() const;
    // Whether the input failed and is looked at again from a timer; retryInput() is that look.
    bool inputRetrying() const;
    void retryInput();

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
    int connectDestination(MidiPortRef outputPort, MidiEndpointRef destination) override;
    void setPortsChangedCallback(PortsChangedCallback callback) override;
    std::uint32_t departures(MidiEndpointRef endpoint) const override;
    int bytesAheadOfWire() const override;
    std::optional<int> bytesAheadWhenGone(MidiEndpointRef endpoint, std::uint32_t departuresBefore) const override;

private:
    int makePort(const QString& name, unsigned int caps);
    // Watches the input descriptor (again); false when there is none.
    bool watchInput(int fd);
    int subscription(MidiPortRef inputPort, MidiEndpointRef source, bool connect);
    struct Impl;
    std::unique_ptr<Impl> d;
};
