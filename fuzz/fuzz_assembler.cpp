// Arbitrary packet lists through the assembler with the classifier behind it.
// Input: a stream of [length byte][bytes...] packets; a length of 0xFF makes a long packet.
#include "device/FcbProtocol.h"
#include "device/SysexAssembler.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fresh for every input, so that a crash reproduces from its own bytes.
    bool follow = false;
    SysexAssembler assembler;
    assembler.setHandlers({.message =
                               [&follow](const std::uint8_t* m, int len) {
                                   if (len < 1 || len >= SysexAssembler::kBufferSize || m[len - 1] != 0xF7)
                                       __builtin_trap();
                                   // An exactly sized copy lets AddressSanitizer catch any read past the end.
                                   std::vector<std::uint8_t> copy(m, m + len);
                                   auto c = FcbProtocol::classify(copy.data(), len);
                                   if (c.kind == FcbProtocol::MessageKind::Dump)
                                       follow = true;
                               },
                           .overflow = [] {},
                           .followChannelMessages = [&follow] { return follow; },
                           .startRequestTimer = [] {},
                           .controlChange =
                               [](const MidiPacket& p) {
                                   if (p.data.size() < 3)
                                       __builtin_trap();
                               }});
    MidiPacketList list;
    std::size_t at = 0;
    while (at < size) {
        std::size_t len = data[at++];
        if (len == 0xFF)
            len = 12000; // longer than the buffer
        MidiPacket p;
        for (std::size_t k = 0; k < len; ++k)
            p.data.push_back(at < size ? data[at++] : static_cast<std::uint8_t>(k));
        list.push_back(std::move(p));
    }
    assembler.read(list);
    if (assembler.offset() < 0 || assembler.offset() >= SysexAssembler::kBufferSize)
        __builtin_trap();
    return 0;
}
