#pragma once
// What File > Open makes of a file's bytes, decided before anything is changed, and the
// data-file image that Save writes. Plain logic over bytes; event-loop thread only.
//
// A data file is the 1600 preset bytes followed by the ten channel bytes (0-15), with nothing
// in front; a dump is the FCB1010's own SysEx message, starting F0 00 20 32.

#include <array>
#include <cstdint>
#include <span>

namespace OpenedFile {

constexpr int kDataFileSize = 1610;
// Longest file still taken as a data file; anything beyond the 1610 bytes is ignored.
constexpr int kLongestDataFile = 2350;

// Largest file File > Open reads. A data file has at most kLongestDataFile bytes and a dump 2352;
// a SysEx file may carry other messages after the dump, which are ignored, but no more than this.
constexpr int kLargestFile = 64 * 1024;

enum class Kind { Dump, DataFile, Refused };

// Judges the whole file:
// - starting F0 00 20 32: a dump when it reaches its last switch byte (2351 bytes, or more);
//   a file of exactly 2352 bytes must also end with F7; a shorter one is a truncated dump.
//   Its bytes from the first after F0 to the last switch byte must all be data (below 80 hex) and
//   name the FCB1010's dump (0C 0F in its sixth and seventh bytes): Save As SYSEX writes exactly
//   those, so anything else would come back as other bytes than were read;
// - otherwise a data file of 1610 to 2350 bytes whose ten channel bytes are 0-15;
// - anything else is refused.
Kind judge(std::span<const std::uint8_t> bytes);

// The 1610-byte image written by Save; channels are written as the unit uses them (0-15), so the
// file always opens again.
std::array<std::uint8_t, kDataFileSize> dataFileImage(std::span<const std::uint8_t, 1600> presets,
                                                      std::span<const std::uint8_t, 10> channels);

} // namespace OpenedFile
