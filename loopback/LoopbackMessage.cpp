/*
 * Makes the loopback test message by copying a dump and writing the loopback identification over
 * bytes 1-3. It also cuts a message into send pieces by style, names each style, and compares one
 * part of an echo with what was sent.
 */
#include "loopback/LoopbackMessage.h"

#include <algorithm>

namespace LoopbackMessage {

DumpCodec::Dump make(const DumpCodec::Dump& dump)
{
    DumpCodec::Dump message = dump;
    std::copy(std::begin(GLOBAL_VARS::kLoopbackID), std::end(GLOBAL_VARS::kLoopbackID), message.begin() + 1);
    return message;
}

std::vector<Piece> pieces(int style, int size)
{
    std::vector<Piece> list;
    // For 2352 bytes in 128-byte blocks this gives 18 full blocks, each with a pause, then a last
    // piece of 48 bytes with none.
    const auto cut = [&](int block, bool pauseAfterFull) {
        for (int at = 0; at < size; at += block) {
            const int length = std::min(block, size - at);
            list.push_back({at, length, pauseAfterFull && length == block});
        }
    };
    switch (style) {
    case 0:
        // An empty message gives no pieces in any style.
        if (size > 0)
            list.push_back({0, size, false});
        break;
    case 1: cut(128, true); break;
    case 2: cut(1, false); break;
    default: cut(3, false); break;
    }
    return list;
}

QString styleLabel(int style)
{
    switch (style) {
    case 0: return QStringLiteral("FAST");
    case 1: return QStringLiteral("Block");
    case 2: return QStringLiteral("Single");
    default: return QStringLiteral("Unknown");
    }
}

bool partMatches(int step, std::span<const std::uint8_t> sent, std::span<const std::uint8_t> received)
{
    if (step < 0 || step >= static_cast<int>(kParts.size()))
        return false;
    const Part& part = kParts[static_cast<std::size_t>(step)];
    for (int i = part.first; i <= part.last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // An echo of 100 bytes fails DATA (bytes 7-2350).
        if (at >= sent.size() || at >= received.size() || sent[at] != received[at])
            return false;
    }
    return true;
}

} // namespace LoopbackMessage
