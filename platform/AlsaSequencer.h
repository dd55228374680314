#pragma once
// The few calls the ALSA MIDI service makes to the kernel's sequencer, behind one small
// interface so the service can be driven against a model of the kernel in tests. Every call
// returns what alsa-lib returns: 0 or a count on success, a negative errno code on failure.
//
// AlsaSequencer::open() gives the real one, over alsa-lib, opened non-blocking for both
// directions. Each object is one sequencer client.

#include <alsa/asoundlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct AlsaPortEntry {
    int client = 0;
    int port = 0;
    unsigned int capability = 0; // SND_SEQ_PORT_CAP_*
    unsigned int type = 0;       // SND_SEQ_PORT_TYPE_*
    std::string clientName;
    std::string portName;
};

class AlsaSequencer {
public:
    virtual ~AlsaSequencer() = default;

    // Opens the real sequencer; `error` gets alsa-lib's code when it cannot (nullptr then).
    static std::unique_ptr<AlsaSequencer> open(int& error);

    virtual int clientId() = 0;
    virtual int setClientName(const std::string& name) = 0;
    // The number of event cells the kernel keeps for our input.
    virtual int setInputPool(int cells) = 0;
    virtual int createPort(const std::string& name, unsigned int caps, unsigned int type) = 0;
    virtual int deletePort(int port) = 0;

    // Every port of every client, in the kernel's order (client by client, port by port).
    virtual std::vector<AlsaPortEntry> ports() = 0;
    virtual std::optional<AlsaPortEntry> port(int client, int port) = 0;

    // Subscriptions: another port to one of ours (input), one of ours to another port (output).
    virtual int connectFrom(int ownPort, int client, int port) = 0;
    virtual int disconnectFrom(int ownPort, int client, int port) = 0;
    virtual int connectTo(int ownPort, int client, int port) = 0;
    virtual int disconnectTo(int ownPort, int client, int port) = 0;
    // Whether our port's subscription to client:port still stands. The kernel ends every
    // subscription of a client that goes; a query that fails for another reason says it stands.
    virtual bool subscribedTo(int ownPort, int client, int port) = 0;

    // Delivers one event now (snd_seq_event_output_direct).
    virtual int outputDirect(snd_seq_event_t& event) = 0;
    // Takes the next input event; -EAGAIN when there is none. The event stays valid until
    // the next call.
    virtual int input(snd_seq_event_t** event) = 0;
    // The descriptor that turns readable when input waits; negative when there is none.
    virtual int inputDescriptor() = 0;

    // A monotonic clock in microseconds, for pacing output at the MIDI wire rate.
    virtual std::int64_t nowMicros() = 0;
};
