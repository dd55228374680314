/*
 * Reads and writes the 16-byte preset records held in GLOBAL_VARS::gFCB. Each setter goes through
 * fieldOf, which rejects an out-of-range preset or byte index before any byte is touched. The flag
 * and value setters mark the document modified through the two kernels; the pedal-limit setter
 * does not.
 */
#include "device/PresetRecord.h"

#include "app/GLOBAL_VARS.h"

namespace PresetRecord {

std::span<std::uint8_t, 16> record(int preset)
{
    // Nothing is checked here, so the caller must pass a preset from 0 to kPresetCount - 1.
    return std::span<std::uint8_t, 16>(GLOBAL_VARS::gFCB.data() + preset * GLOBAL_VARS::kRecordSize, 16);
}

namespace {
std::uint8_t* fieldOf(int preset, int byteIndex)
{
    if (preset < 0 || preset >= GLOBAL_VARS::kPresetCount || byteIndex < 0 || byteIndex >= GLOBAL_VARS::kRecordSize)
        return nullptr;
    return &GLOBAL_VARS::gFCB[static_cast<std::size_t>(preset * GLOBAL_VARS::kRecordSize + byteIndex)];
}
} // namespace

bool allElementsOff(std::span<const std::uint8_t, 16> r)
{
    // Every byte whose bit 7 means off must have it set, and both value bytes, whose bit 7 means
    // switch on, must have it clear; kAllOff passes.
    for (int b : {0, 1, 2, 3, 4, int(CC1Controller), int(CC2Controller), int(PedalAController), int(PedalBController),
                  int(Note)})
        if (!(r[b] & 0x80))
            return false;
    return !(r[CC1Value] & 0x80) && !(r[CC2Value] & 0x80);
}

int toggle7thBit(int value, bool setBit)
{
    GLOBAL_VARS::gSetWindowModified(nullptr, true);
    // A value of 0x45 gives 0xC5 with setBit and 0x45 without.
    return setBit ? ((value & 0x7F) | 0x80) : (value & 0x7F);
}

int togValue(int oldValue, int newValue)
{
    GLOBAL_VARS::gSetWindowModified(nullptr, true);
    // An old value of 0x85 and a new value of 0x23 give 0xA3.
    return (oldValue & 0x80) | (newValue & 0x7F);
}

void setFlag(int preset, int byteIndex, bool setBit)
{
    if (auto* b = fieldOf(preset, byteIndex))
        *b = static_cast<std::uint8_t>(toggle7thBit(*b, setBit));
}

void setValue(int preset, int byteIndex, int value)
{
    if (auto* b = fieldOf(preset, byteIndex))
        *b = static_cast<std::uint8_t>(togValue(*b, value));
}

void setPedalLimit(int preset, int type, int value)
{
    // For a type outside 0 to 3, pedalLimitByte returns -1, which fieldOf rejects.
    if (auto* b = fieldOf(preset, pedalLimitByte(type)))
        *b = static_cast<std::uint8_t>(value);
}

} // namespace PresetRecord
