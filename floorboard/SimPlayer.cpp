/*
 * Turns one preset's 16-byte record and the ten channel entries into the ordered list of messages
 * that simulation mode plays, and works out a pedal's value. The only state involved is the
 * caller's Alternation, which changes only when both control changes are on and share a
 * controller.
 */
#include "floorboard/SimPlayer.h"

#include <algorithm>

namespace SimPlayer {

namespace {
bool isOn(std::uint8_t b) { return (b & 0x80) == 0; }
int low7(std::uint8_t b) { return b & 0x7F; }
// Only the low four bits of a channel entry count, so a channel is always 0-15.
int channelOf(std::span<const std::uint8_t, 10> channels, int entry) { return channels[entry] & 0x0F; }
} // namespace

std::vector<Message> presetMessages(std::span<const std::uint8_t, 16> r, std::span<const std::uint8_t, 10> channels,
                                    int preset, Alternation& alternation)
{
    using K = Message::Kind;
    std::vector<Message> out;
    for (int i = 0; i < 4; ++i)
        if (isOn(r[i]))
            out.push_back({K::ProgramChange, channelOf(channels, i), low7(r[i]), 0});

    const Message cc1{K::ControlChange, channelOf(channels, 5), low7(r[5]), low7(r[6])};
    const Message cc2{K::ControlChange, channelOf(channels, 6), low7(r[7]), low7(r[8])};
    // Each control change is switched by its controller byte; its value byte is masked instead.
    const bool on1 = isOn(r[5]);
    const bool on2 = isOn(r[7]);
    if (on1 && on2 && cc1.data1 == cc2.data1) {
        // With a new preset the turn restarts at 1, so its first play sends cc1 and sets 0, and
        // the next play sends cc2 and sets 1.
        if (alternation.lastCCPreset != preset) {
            alternation.lastCCPreset = preset;
            alternation.lastCCSent = 1;
        }
        const bool first = alternation.lastCCSent == 1;
        alternation.lastCCSent = first ? 0 : 1;
        out.push_back(first ? cc1 : cc2);
    } else {
        if (on1)
            out.push_back(cc1);
        if (on2)
            out.push_back(cc2);
    }

    if (isOn(r[4]))
        out.push_back({K::ProgramChange, channelOf(channels, 4), low7(r[4]), 0});
    if (isOn(r[15]))
        out.push_back({K::NoteOn, channelOf(channels, 9), low7(r[15]), kNoteOnVelocity});
    return out;
}

int pedalValue(int minimum, int reading)
{
    // Summed wide: a typed minimum can be any int.
    return static_cast<int>(std::clamp(static_cast<long long>(minimum) + reading, 0LL, 127LL));
}

} // namespace SimPlayer
