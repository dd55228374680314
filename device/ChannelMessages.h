#pragma once
// The bytes of the channel messages Vorn plays in simulation mode.
// The channel is taken modulo 16 and data bytes are kept within 0-127, so a stray
// value can never turn a data byte into a status byte on the wire.

#include <array>
#include <cstdint>
#include <vector>

namespace ChannelMessages {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;

std::vector<std::uint8_t> programChange(int channel, int program);
std::vector<std::uint8_t> controlChange(int channel, int controller, int value);
// status is 0x90 (note-on) or 0x80 (note-off); its low nibble is replaced by the channel.
std::vector<std::uint8_t> note(int status, int channel, int note, int velocity);

} // namespace ChannelMessages
