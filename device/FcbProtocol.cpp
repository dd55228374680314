/*
 * Builds the eight-byte SysEx requests sent to the controller, looks reply codes up in a fixed
 * firmware table, and sorts a received complete SysEx message into one kind. classify tests the
 * length first, then the three identification bytes, the model byte and the command byte. A dump
 * is recognised by its command alone, while a nine-byte reply is read as a two-byte code that is
 * tried against the table, then as a bank and button pair, then as the interface-error code.
 */
#include "device/FcbProtocol.h"

#include "device/DumpCodec.h"

#include <algorithm>

namespace FcbProtocol {

namespace {
// findFirmware searches these entries in order. Several codes share one label, and a version of -1
// marks firmware whose dump is not read.
constexpr Firmware kTable[] = {
    {0x050D, "Behringer FCB1010 - 1.0", -1},
    {0x0D0D, "Behringer FCB1010 - 2.1.0", 210},
    {0x0E0D, "Behringer FCB1010 - 2.2.0", 220},
    {0x120D, "Behringer FCB1010 - 2.3.12", 231},
    {0x1B0D, "Behringer FCB1010 - 2.4.1b", 241},
    {0x1C0D, "Behringer FCB1010 - 2.4.1c", 241},
    {0x1E0D, "Behringer FCB1010 - 2.5.1E", 251},
    {0x000E, "Uno FCB1010 - 1.0.0", -1},
    {0x010E, "Uno FCB1010 - 1.0.1", -1},
    {0x020E, "Uno FCB1010 - 1.0.2a", -1},
    {0x030E, "Uno FCB1010 - 1.0.2b", -1},
    {0x040E, "Uno FCB1010 - 1.0.2c", -1},
    {0x050E, "Uno FCB1010 - 1.0.2d", -1},
    {0x001E, "Uno FCB1010 - 1.0.2d", -1},
    {0x060E, "Uno FCB1010 - 1.0.2e", -1},
    {0x070E, "Uno FCB1010 - 1.0.2f", -1},
    {0x011E, "Uno FCB1010 - 1.0.2e", -1},
};

// Compares bytes 1 to 3, the ones after the F0, with a three-byte id, so the caller must already
// have checked that the length reaches index 3.
bool idIs(const std::uint8_t* m, const std::uint8_t (&id)[3])
{
    return m[1] == id[0] && m[2] == id[1] && m[3] == id[2];
}
} // namespace

RequestBytes request(Request r, int midiChannel)
{
    // The device byte is the channel's low four bits plus one: channel 0 sends 1, and channel 17
    // wraps to 2.
    return {0xF0, kBehringer[0], kBehringer[1], kBehringer[2], static_cast<std::uint8_t>((midiChannel & 0x0F) + 1),
            kFcb1010, static_cast<std::uint8_t>(r), 0xF7};
}

std::span<const Firmware> firmwareTable() { return kTable; }

std::optional<Firmware> findFirmware(std::uint16_t code)
{
    auto it = std::find_if(std::begin(kTable), std::end(kTable), [code](const Firmware& f) { return f.code == code; });
    if (it == std::end(kTable))
        return std::nullopt;
    return *it;
}

Classification classify(const std::uint8_t* m, int length)
{
    Classification c;
    if (m == nullptr || length < kMinMessage)
        return c;
    // This is computed before the id test so that the loopback branch can use it; kMinMessage
    // keeps m[5] and m[6] in range.
    const bool dumpCommand = m[5] == kFcb1010 && m[6] == kDumpCommand;
    if (idIs(m, kBehringer)) {
        if (m[5] != kFcb1010)
            return c;
        if (m[6] == kDumpCommand) {
            // A dump command shorter than the codec's full dump size stays Ignored rather than
            // Unrecognised.
            if (length >= DumpCodec::kDumpSize)
                c.kind = MessageKind::Dump;
            return c;
        }
        if (length != kReplySize)
            return c;
        // Bytes 6 and 7 of 0E 0D give code 0x0E0D, which is in the table; 03 07 is not, so it
        // becomes bank 3, button 7.
        c.code = static_cast<std::uint16_t>(m[6] << 8 | m[7]);
        if ((c.firmware = findFirmware(c.code))) {
            c.kind = MessageKind::Identify;
        } else if (m[6] < 10 && m[7] < 10) {
            c.kind = MessageKind::CurrentPreset;
            c.bank = m[6];
            c.button = m[7];
        } else if (c.code == 0x00A0) {
            c.kind = MessageKind::InterfaceError;
        } else {
            c.kind = MessageKind::Unrecognised;
        }
        return c;
    }
    // The loopback id counts only together with the model byte and the dump command, at any length
    // from kMinMessage up.
    if (idIs(m, kLoopbackId) && dumpCommand)
        c.kind = MessageKind::Loopback;
    return c;
}

// Code 0x00A0, for example, is shown as "A0".
QString codeText(std::uint16_t code) { return QString::number(code, 16).toUpper(); }

} // namespace FcbProtocol
