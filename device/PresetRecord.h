#pragma once
// One 16-byte preset record and the setters that change one field of it.
//
// Bit 7 of a byte is a flag: "off" for the program changes, control changes, pedals
// and the note; "switch on" for bytes 6 and 8, which share the byte with the two
// control-change values. Pedal minimum and maximum are whole bytes without a flag.

#include <array>
#include <cstdint>
#include <span>

namespace PresetRecord {

enum Byte : int {
    PC1 = 0,          // PC1..PC5 at 0..4
    CC1Controller = 5,
    CC1Value = 6,     // bit 7: switch 1 on
    CC2Controller = 7,
    CC2Value = 8,     // bit 7: switch 2 on
    PedalAController = 9,
    PedalAMin = 10,
    PedalAMax = 11,
    PedalBController = 12,
    PedalBMin = 13,
    PedalBMax = 14,
    Note = 15,
};

constexpr int kNoPreset = -1;

// The byte index of each setter's field; the pair selectors take 0 for the first, anything else for the second.
constexpr int ccControllerByte(int which) { return which == 0 ? CC1Controller : CC2Controller; }
constexpr int ccValueByte(int which) { return which == 0 ? CC1Value : CC2Value; }
constexpr int pedalControllerByte(int which) { return which == 0 ? PedalAController : PedalBController; }
constexpr int pedalLimitByte(int type)
{
    constexpr int bytes[4] = {PedalAMin, PedalAMax, PedalBMin, PedalBMax};
    return type >= 0 && type < 4 ? bytes[type] : -1;
}

// The record a resting preset has: every element off, both switches off.
constexpr std::array<std::uint8_t, 16> kAllOff = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80,
                                                  0x00, 0x80, 0x00, 0x7F, 0x80, 0x00, 0x7F, 0x80};

// Preset `preset`'s record in the memory (0-99).
std::span<std::uint8_t, 16> record(int preset);

// True when every flag of the record is at rest (bit 7 set where it means "off", clear on both switches).
bool allElementsOff(std::span<const std::uint8_t, 16> record);

// The two kernels. Both mark the document modified before computing.
int toggle7thBit(int value, bool setBit);
// Keeps the old flag bit and takes the new 7-bit value; a value of 128 or more cannot reach the flag.
int togValue(int oldValue, int newValue);

// Field setters on GLOBAL_VARS::gFCB for one preset. A preset outside 0-99 (no preset
// current after bank up or down) or a field index out of range changes nothing and marks nothing.
void setFlag(int preset, int byteIndex, bool setBit);
void setValue(int preset, int byteIndex, int value);
// Whole-byte write of a pedal limit; does not mark the document.
void setPedalLimit(int preset, int type, int value);

} // namespace PresetRecord
