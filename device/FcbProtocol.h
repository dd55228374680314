#pragma once
// The FCB1010's SysEx protocol: the three requests Vorn sends, the firmware table,
// and what a received SysEx message is.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace FcbProtocol {

constexpr std::uint8_t kBehringer[3] = {0x00, 0x20, 0x32};
constexpr std::uint8_t kFcb1010 = 0x0C;
constexpr std::uint8_t kDumpCommand = 0x0F;

// The loopback test message is a dump with these identification bytes in place of
// Behringer's, so that an echo of it can never be taken for the controller's memory.
// A three-byte id as Behringer's is (00 first); 56 is 'V' for Vorn, 7D marks it as ours.
constexpr std::uint8_t kLoopbackId[3] = {0x00, 0x56, 0x7D};

enum class Request : std::uint8_t {
    Identify = 0x40,
    Dump = 0x4F,
    CurrentPreset = 0x45,
};

using RequestBytes = std::array<std::uint8_t, 8>;
// F0 00 20 32 dd 0C cc F7, dd = device number 1-16 (midiChannel + 1).
RequestBytes request(Request r, int midiChannel);

struct Firmware {
    std::uint16_t code;
    const char* label;
    int version; // above 0: the dump is read; -1: it is not
};
// In look-up order.
std::span<const Firmware> firmwareTable();
std::optional<Firmware> findFirmware(std::uint16_t code);

enum class MessageKind {
    Ignored,
    Dump,
    Identify,          // code found in the firmware table
    CurrentPreset,     // bank and button 0-9
    InterfaceError,    // code 00A0
    Unrecognised,      // any other 9-byte reply
    Loopback,          // our own loopback test message came back
};

struct Classification {
    MessageKind kind = MessageKind::Ignored;
    std::uint16_t code = 0;     // 9-byte replies: byte 6 * 256 + byte 7
    int bank = -1;              // current-preset reply
    int button = -1;
    std::optional<Firmware> firmware;
};

constexpr int kReplySize = 9;
constexpr int kMinMessage = 7;

// What a complete SysEx message (F0 ... F7, length counting the F7) is.
// The device byte is never tested. Only a dump of full size counts as a dump;
// anything shorter than a header is ignored. Nothing beyond `length` is read.
Classification classify(const std::uint8_t* message, int length);

// The code of an unrecognised reply as shown to the user: upper-case hex without leading zeros.
QString codeText(std::uint16_t code);

} // namespace FcbProtocol
