/*
 * Wraps alsa-lib's MIDI event coder in both directions and holds the port filter. A Coder owns one
 * decoder and one encoder, each made with a kChunk-byte buffer. packetsOf turns one sequencer
 * event into packets, and SysEx is cut by sysexChunks without the decoder. eventsOf runs a packet
 * list through the encoder into OutEvent values that own copies of their SysEx bytes. bound()
 * points a copy of such an event back at those bytes just before it is sent. offered is a pure
 * test of a PortInfo's client, capability and type bits.
 */
#include "platform/AlsaEventCoding.h"

#include <algorithm>
#include <cerrno>

namespace AlsaEventCoding {

snd_seq_event_t OutEvent::bound() const
{
    // The stored event keeps a null data pointer, so an OutEvent can be copied or moved without
    // leaving a pointer to freed bytes.
    snd_seq_event_t ev = event;
    if (ev.type == SND_SEQ_EVENT_SYSEX) {
        // alsa-lib reads the bytes but takes a non-const pointer.
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(sysex.size()),
                             const_cast<std::uint8_t*>(sysex.data()));
    }
    return ev;
}

std::vector<std::vector<std::uint8_t>> sysexChunks(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<std::vector<std::uint8_t>> chunks;
    // Null bytes give no chunks whatever the count, and a count of 0 also gives none.
    if (bytes == nullptr)
        return chunks;
    for (std::size_t at = 0; at < count; at += kChunk) {
        // For example, 600 bytes become chunks of 256, 256 and 88.
        const std::size_t n = std::min<std::size_t>(kChunk, count - at);
        chunks.emplace_back(bytes + at, bytes + at + n);
    }
    return chunks;
}

Coder::Coder()
{
    snd_midi_event_t* coder = nullptr;
    // On failure, m_error keeps alsa-lib's negative code and ok() stays false.
    if ((m_error = snd_midi_event_new(kChunk, &coder)) < 0)
        return;
    m_decoder.reset(coder);
    // Every packet carries its own status byte.
    snd_midi_event_no_status(coder, 1);
    coder = nullptr;
    if ((m_error = snd_midi_event_new(kChunk, &coder)) < 0) {
        // The decoder is dropped too, so a Coder holds either both coders or neither.
        m_decoder.reset();
        return;
    }
    m_encoder.reset(coder);
    m_error = 0;
}

MidiPacketList Coder::packetsOf(const snd_seq_event_t& ev)
{
    MidiPacketList list;
    if (ev.type == SND_SEQ_EVENT_SYSEX) {
        for (auto& chunk : sysexChunks(static_cast<const std::uint8_t*>(ev.data.ext.ptr), ev.data.ext.len))
            list.push_back({0, std::move(chunk)});
        return list;
    }
    if (!m_decoder)
        return list;
    unsigned char buffer[16];
    snd_midi_event_reset_decode(m_decoder.get());
    // Events that are not MIDI decode to an error: skipped.
    const long n = snd_midi_event_decode(m_decoder.get(), buffer, sizeof buffer, &ev);
    if (n > 0)
        list.push_back({0, std::vector<std::uint8_t>(buffer, buffer + n)});
    return list;
}

Encoded Coder::eventsOf(const MidiPacketList& list)
{
    Encoded out;
    if (!m_encoder) {
        // Without an encoder, the construction error is returned, or -ENOMEM when none was
        // recorded.
        out.error = m_error < 0 ? m_error : -ENOMEM;
        return out;
    }
    // Each list is encoded on its own: nothing of an earlier list carries over.
    snd_midi_event_reset_encode(m_encoder.get());
    for (const MidiPacket& packet : list) {
        const unsigned char* bytes = packet.data.data();
        auto left = static_cast<long>(packet.data.size());
        // The encoder reports how many bytes it consumed, and one packet may yield several events.
        while (left > 0) {
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            ev.type = SND_SEQ_EVENT_NONE;
            const long used = snd_midi_event_encode(m_encoder.get(), bytes, left, &ev);
            if (used < 0) {
                out.error = static_cast<int>(used);
                // Events already encoded from this list are discarded, so a failing list sends
                // nothing at all.
                out.events.clear();
                return out;
            }
            // When no bytes are consumed, the loop stops rather than spinning, and the rest of
            // that packet is dropped.
            if (used == 0)
                break;
            bytes += used;
            left -= used;
            if (ev.type == SND_SEQ_EVENT_NONE)
                continue; // a message that goes on in the next bytes
            OutEvent e;
            e.event = ev;
            if (ev.type == SND_SEQ_EVENT_SYSEX) {
                // The coder's chunk lies in its own buffer, which the next bytes overwrite.
                const auto* data = static_cast<const std::uint8_t*>(ev.data.ext.ptr);
                e.sysex.assign(data, data + ev.data.ext.len);
                // bound() sets the pointer again from the copied bytes.
                e.event.data.ext.ptr = nullptr;
            }
            out.events.push_back(std::move(e));
        }
    }
    return out;
}

bool offered(const PortInfo& port, int ownClient, unsigned int wanted)
{
    if (port.client == SND_SEQ_CLIENT_SYSTEM || port.client == ownClient)
        return false;
    // Every wanted bit must be present: wanting READ|SUBS_READ refuses a port that has READ alone.
    if ((port.capability & wanted) != wanted || (port.capability & (SND_SEQ_PORT_CAP_NO_EXPORT | kPortCapInactive)) != 0)
        return false;
    // The port must carry at least one of the three MIDI, synth or application type bits.
    return (port.type & (SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION))
           != 0;
}

} // namespace AlsaEventCoding
