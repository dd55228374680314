#pragma once
// A model of the kernel's sequencer, as the ALSA MIDI service meets it, for driving the real
// AlsaMidiService without sound hardware.
//
// Kernel clients: the system client 0 (timer, and the announce port 0:1), "Midi Through"
// (client 14, echoing every event to its subscribers at once) and hardware interfaces, each
// one port that behaves as the kernel's MIDI driver does: an event sent to it while no
// subscription holds its output open fails with -ENODEV; its output buffer holds 4096 bytes
// (or a chosen size), drains onto the wire at 320 µs a byte as the clock moves, and drops
// an event that does not fit while reporting success. Bytes arriving from the wire reach the
// port's subscribers as the kernel's MIDI coder cuts them (SysEx in events of 256 bytes).
// Interfaces can be plugged and unplugged (announced on 0:1) and marked inactive.
//
// User clients (what opener() gives the service): a client number from 128, ports,
// subscriptions, an input pool of 200 cells by default (at most 2000; an event takes one
// cell, a SysEx event one more for each 28 bytes) that refuses delivery with -EAGAIN when
// full (announcements of 0:1 are dropped then too, as the kernel drops them) and then reports
// -ENOSPC once on reading, and a descriptor that turns readable while input waits. Opening can be made to fail (-EACCES). The clock moves only when told to, or
// by a set step at every reading of it (so a waiting loop of the program moves it too).
// The kernel must outlive the clients it opened.

#include "platform/AlsaSequencer.h"

#include <QByteArray>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeSequencerKernel {
public:
    static constexpr int kDefaultBuffer = 4096;
    static constexpr std::int64_t kMicrosPerByte = 320;
    static constexpr int kThroughClient = 14;

    struct Addr {
        int client = 0;
        int port = 0;
        bool operator==(const Addr&) const = default;
    };
    using WireSink = std::function<void(const QByteArray& bytes)>;

    FakeSequencerKernel();
    ~FakeSequencerKernel();
    FakeSequencerKernel(const FakeSequencerKernel&) = delete;
    FakeSequencerKernel& operator=(const FakeSequencerKernel&) = delete;

    // What the service opens the sequencer with.
    std::unique_ptr<AlsaSequencer> open(int& error);
    void setOpenError(int code) { m_openError = code; }

    // The clock, in microseconds. advance() drains the interfaces' buffers onto their wires.
    std::int64_t now();
    void advance(std::int64_t micros);
    void setStepPerReading(std::int64_t micros) { m_step = micros; }

    // "Midi Through" as client 14, port 0 "Midi Through Port-0".
    void addMidiThrough();
    // A hardware interface with one port (both directions); client 0 picks the next free
    // number from 20. Returns its client number.
    int plugInterface(const std::string& clientName, const std::string& portName, int client = 0);
    void unplug(int client);
    void setInactive(int client, bool inactive);
    void setBufferSize(int client, int bytes);
    // The interface starts on bytes that reach its empty buffer this long after they came, as a
    // USB interface does; 0 by default.
    void setWireLatency(int client, std::int64_t micros);
    // Every direct output of a user client moves the clock this long before the kernel has the
    // event, as a system call that takes its time; 0 by default.
    void setOutputMicros(std::int64_t micros) { m_outputMicros = micros; }
    // Makes a subscription to the interface's port fail as opening its device can.
    void setOpenDeviceError(int client, int code);

    // The wire side of an interface's port.
    void setWireSink(int client, WireSink sink);
    void wireIn(int client, const QByteArray& bytes);
    QByteArray wireOut(int client) const; // everything that left on the wire
    int droppedBytes(int client) const;
    int buffered(int client) const;
    // Whether a subscription from `sender` to `dest` exists.
    bool subscribed(Addr sender, Addr dest) const;
    // How many subscriptions users have ended so far (a port that goes away ends its own unseen).
    int unsubscriptions() const { return m_unsubscriptions; }
    // Every byte that reached "Midi Through" so far.
    QByteArray throughBytes() const { return m_throughBytes; }

    // Makes every user client's descriptor report a hang-up (POLLHUP) from now on, or an error
    // (POLLERR).
    void failDescriptors(bool asError = false);
    // Makes them read as before.
    void restoreDescriptors();
    // Makes every direct output of a user client fail with this code; 0 ends it.
    void setOutputError(int code) { m_outputError = code; }
    // Runs `action` once, just before the `nth` reading of a user client's input from now (1: the
    // next), as the rest of the system may act between any two reads of a program that is busy.
    void beforeReading(int nth, std::function<void()> action)
    {
        m_readingsToAction = nth;
        m_readingAction = std::move(action);
    }
    // Runs `action` once, as the `nth` subscription of a user client's port to an interface's port
    // from now (1: the next) is being made: after the program asked for it, before the kernel looks
    // the port up. An interface unplugged and plugged back under its number there leaves the
    // subscription holding the new device, as the kernel does when the two race.
    void beforeSubscribing(int nth, std::function<void()> action)
    {
        m_subscribingsToAction = nth;
        m_subscribingAction = std::move(action);
    }

    class Client; // a user client, the service's AlsaSequencer

private:
    friend class Client;
    enum class Kind { System, Through, Hardware, User };
    struct Port {
        std::string name;
        unsigned int caps = 0;
        unsigned int type = 0;
        // Hardware
        std::deque<std::uint8_t> buffer;
        int bufferSize = kDefaultBuffer;
        std::int64_t drainedAt = 0; // when the first byte in the buffer began leaving
        std::int64_t latency = 0;   // from a byte reaching the empty buffer to its start on the wire
        int dropped = 0;
        QByteArray wire;
        WireSink sink;
        int openError = 0;
        // Cuts the bytes from this port's wire into events; its state is this cable's alone.
        std::shared_ptr<snd_midi_event_t> encoder;
    };
    struct ClientRecord {
        Kind kind = Kind::User;
        std::string name;
        std::map<int, Port> ports;
        Client* user = nullptr;
    };

    static Port portOf(const std::string& name, unsigned int caps, unsigned int type);
    Port* findPort(Addr a);
    int deliver(Addr from, const snd_seq_event_t& ev);
    int deliverTo(Addr to, const snd_seq_event_t& ev);
    int deliverToSubscribers(Addr from, const snd_seq_event_t& ev);
    void announce(int type, Addr about);
    void drain();
    int subscribe(Addr sender, Addr dest);
    int unsubscribe(Addr sender, Addr dest);
    void removeClient(int client);
    void reading();

    std::map<int, ClientRecord> m_clients;
    std::vector<std::pair<Addr, Addr>> m_subscriptions;
    std::int64_t m_now = 1'000'000;
    std::int64_t m_step = 0;
    int m_openError = 0;
    int m_nextUser = 128;
    bool m_descriptorsFailed = false;
    bool m_descriptorsReportErrors = false;
    int m_outputError = 0;
    std::int64_t m_outputMicros = 0;
    int m_unsubscriptions = 0;
    int m_readingsToAction = 0;
    std::function<void()> m_readingAction;
    int m_subscribingsToAction = 0;
    std::function<void()> m_subscribingAction;
    QByteArray m_throughBytes;
};
