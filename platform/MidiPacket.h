#pragma once
// A MIDI packet as the MIDI service delivers it: one or more complete messages, or one
// piece of a long SysEx message, with a time stamp (0 = now).

#include <cstdint>
#include <vector>

struct MidiPacket {
    std::uint64_t timeStamp = 0;
    std::vector<std::uint8_t> data;
};

using MidiPacketList = std::vector<MidiPacket>;
