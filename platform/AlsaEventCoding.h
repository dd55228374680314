#pragma once
// Conversions between MIDI bytes and ALSA sequencer events, apart from any sequencer:
// alsa-lib's MIDI event coder needs no device, so these run (and are tested) on machines
// without /dev/snd. The ALSA service only moves their results to and from the sequencer.
//
// Incoming: a SysEx event becomes packets of at most kChunk bytes (only the first holds F0,
// only the last F7); every other MIDI event becomes one packet that carries its own status
// byte; events that are not MIDI (port announcements and the like) become nothing.
// Outgoing: the bytes of a packet list become events in order; SysEx is cut into chunks of
// at most kChunk bytes, real-time bytes inside a SysEx go out as their own events between the
// chunks, running status is understood within one list, and nothing carries over from one
// list to the next.
// The port filter decides which sequencer ports are offered as sources and destinations.
//
// One Coder belongs to one owner and one thread.

#include "platform/MidiPacket.h"

#include <alsa/asoundlib.h>

#include <memory>
#include <vector>

namespace AlsaEventCoding {

// Neither direction hands on a packet longer than this.
constexpr int kChunk = 256;

// An outgoing event as a value: the event itself and, for SysEx, the bytes it carries.
struct OutEvent {
    snd_seq_event_t event{};
    std::vector<std::uint8_t> sysex;
    // The event ready to send: a SysEx event points at this object's own bytes, so the
    // result is valid only while this object lives unchanged.
    snd_seq_event_t bound() const;
};

struct Encoded {
    int error = 0; // 0, or alsa-lib's negative error code (nothing should be sent then)
    std::vector<OutEvent> events;
};

// A SysEx message (or any bytes handed to the SysEx sender) cut into sequencer-sized chunks.
std::vector<std::vector<std::uint8_t>> sysexChunks(const std::uint8_t* bytes, std::size_t count);

class Coder {
public:
    Coder();
    // False when alsa-lib could not make its coders (out of memory); error() says why.
    bool ok() const { return m_decoder && m_encoder; }
    int error() const { return m_error; }

    MidiPacketList packetsOf(const snd_seq_event_t& event);
    Encoded eventsOf(const MidiPacketList& list);

private:
    struct Free {
        void operator()(snd_midi_event_t* coder) const { snd_midi_event_free(coder); }
    };
    std::unique_ptr<snd_midi_event_t, Free> m_decoder;
    std::unique_ptr<snd_midi_event_t, Free> m_encoder;
    int m_error = 0;
};

// The kernel's flag for a port that exists but is not in use; older alsa-lib headers do not name it.
constexpr unsigned int kPortCapInactive = 1u << 8;

// A sequencer port as the filter sees it.
struct PortInfo {
    int client = 0;
    int port = 0;
    unsigned int capability = 0; // SND_SEQ_PORT_CAP_*
    unsigned int type = 0;       // SND_SEQ_PORT_TYPE_*
};

// Whether a port is offered: not the sequencer's own system client (timer and announcements),
// not a port of our own client, exported, active, a MIDI port, and open for what is wanted
// (SND_SEQ_PORT_CAP_READ | SUBS_READ for a source, WRITE | SUBS_WRITE for a destination).
// "Midi Through" is a port like any other here; it only never becomes the default choice.
bool offered(const PortInfo& port, int ownClient, unsigned int wanted);

} // namespace AlsaEventCoding
