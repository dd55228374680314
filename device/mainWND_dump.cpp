// mainWND's dump methods over DumpCodec.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"

void mainWND::buildSysex()
{
    DumpCodec::build(sysexFCB, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays,
                     static_cast<std::uint8_t>((midiChannel & 0x0F) + 1));
}

void mainWND::buildFCBListSysx(const std::uint8_t* dump, int length)
{
    if (dump == nullptr || length < DumpCodec::kMinReadable)
        return;
    DumpCodec::unpack({dump, static_cast<std::size_t>(length)}, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal,
                      GLOBAL_VARS::gFCBRelays);
    GLOBAL_VARS::gSw1Latch = DumpCodec::switch1Latches(GLOBAL_VARS::gFCBRelays);
    GLOBAL_VARS::gSw2Latch = DumpCodec::switch2Latches(GLOBAL_VARS::gFCBRelays);
}
