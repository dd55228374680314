/*
 * Builds channel messages as byte vectors: the status byte takes its high nibble from the status
 * and its low nibble from the channel, and every data byte is clamped to 0-127.
 */
#include "device/ChannelMessages.h"

#include <algorithm>

namespace ChannelMessages {

namespace {
std::uint8_t statusByte(int status, int channel)
{
    // Only the low four bits of the channel survive, so status 0x90 with channel 17 gives 0x90 |
    // 0x01 = 0x91.
    return static_cast<std::uint8_t>((status & 0xF0) | (channel & 0x0F));
}
std::uint8_t dataByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }
} // namespace

std::vector<std::uint8_t> programChange(int channel, int program)
{
    return {statusByte(kProgramChange, channel), dataByte(program)};
}

std::vector<std::uint8_t> controlChange(int channel, int controller, int value)
{
    return {statusByte(kControlChange, channel), dataByte(controller), dataByte(value)};
}

std::vector<std::uint8_t> note(int status, int channel, int noteNumber, int velocity)
{
    return {statusByte(status, channel), dataByte(noteNumber), dataByte(velocity)};
}

} // namespace ChannelMessages
