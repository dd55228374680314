#pragma once
// What simulation mode plays for one preset, in the pedalboard's own order, and the value a
// pedal sends. Plain logic: the main window hands the messages to its MIDI senders.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace SimPlayer {

struct Message {
    enum class Kind { ProgramChange, ControlChange, NoteOn };
    Kind kind;
    int channel;  // 0-15
    int data1;    // program, controller or note, 0-127
    int data2;    // control value or velocity, 0-127; 0 for a program change

    bool operator==(const Message&) const = default;
};

// A preset whose two control changes share one controller number sends them by turns,
// control change 1 first. The turn belongs to one preset; playing another such preset
// starts it afresh, and presets without such a pair leave it alone.
struct Alternation {
    int lastCCSent = -1;   // 1: control change 1 goes next, 0: control change 2
    int lastCCPreset = -1; // the preset the turn belongs to
    void reset() { lastCCSent = -1; lastCCPreset = -1; }
};

constexpr int kNoteOnVelocity = 100;

// The messages of preset `preset` (record: its 16 bytes; channels: the ten channel entries):
// PC1-PC4, the control changes, PC5, then the note-on. Elements with bit 7 set are off; data
// bytes are bits 0-6 (a switch bit never reaches a control value).
std::vector<Message> presetMessages(std::span<const std::uint8_t, 16> record,
                                    std::span<const std::uint8_t, 10> channels, int preset, Alternation& alternation);

// A pedal sends its minimum plus the slider's reading, limited to 0-127 whatever the minimum holds.
int pedalValue(int minimum, int reading);

} // namespace SimPlayer
