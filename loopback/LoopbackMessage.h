#pragma once
// The loopback test's plain logic: the test message, how each send style cuts it into
// pieces, and the six parts in which an echo is compared with what was sent.

#include "device/DumpCodec.h"
#include "device/FcbProtocol.h"

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace GLOBAL_VARS {
// The identification bytes of the loopback test message (its bytes 1-3). The router tests
// received messages against these same bytes, so the writer and the tester cannot drift.
inline constexpr const std::uint8_t (&kLoopbackID)[3] = FcbProtocol::kLoopbackId;
} // namespace GLOBAL_VARS

namespace LoopbackMessage {

constexpr int kSize = DumpCodec::kDumpSize; // 2352

// The test message: the dump with the loopback identification in bytes 1-3.
DumpCodec::Dump make(const DumpCodec::Dump& dump);

// One send request of a send style: bytes [offset, offset + length), then perhaps a pause.
struct Piece {
    int offset = 0;
    int length = 0;
    bool pauseAfter = false;
    friend bool operator==(const Piece&, const Piece&) = default;
};
constexpr double kBlockPause = 0.2; // seconds after each 128-byte block

// The pieces of a message of `size` bytes in a send style: 0 whole; 1 blocks of 128 bytes,
// each full one followed by a pause, the rest without; 2 one byte at a time. Any other style
// (3, "Block-S", and values the preferences should never hold) sends 3-byte blocks without
// pauses: the test message still goes out, so a test in that style never ends in a time-out
// that blames the interface.
std::vector<Piece> pieces(int style, int size = kSize);

// What the window shows as the send style: "FAST", "Block", "Single", else "Unknown".
QString styleLabel(int style);

// The six parts compared, in order, with the label under each result.
struct Part {
    const char* label;
    int first;
    int last;
};
inline constexpr std::array<Part, 6> kParts{{
    {"STX", 0, 0},
    {"ID1", 1, 1},
    {"ID2", 2, 2},
    {"ID3", 3, 3},
    {"DATA", 7, kSize - 2},
    {"ETX", kSize - 1, kSize - 1},
}};
constexpr int kDataPart = 4;

// Whether part `step` (0-5) came back as it was sent. Only bytes that came back are
// compared: a byte of the part beyond the end of `received` counts as different.
bool partMatches(int step, std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received);

} // namespace LoopbackMessage
