// The intake of one dump: packing, unpacking, and assembly + classification + unpacking
// of a whole dump arriving in 256-byte chunks as ALSA delivers it.
// Goal: well under 50 us for the whole intake (the MIDI wire itself needs 753 ms).

#include "app/GLOBAL_VARS.h"
#include "device/DumpCodec.h"
#include "device/FcbProtocol.h"
#include "device/SysexAssembler.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {
// A dump built from random preset bytes and zeroed channel and switch arrays; the fixed seed gives
// the same dump in every run.
DumpCodec::Dump randomDump()
{
    std::mt19937 rng(7);
    std::array<std::uint8_t, 1600> presets{};
    for (auto& b : presets)
        b = static_cast<std::uint8_t>(rng());
    std::array<std::uint8_t, 10> ch{};
    std::array<std::uint8_t, 22> sw{};
    DumpCodec::Dump d{};
    DumpCodec::build(d, presets, ch, sw, 1);
    return d;
}

// Cuts the dump into packets of the given size, in order, and the last packet is shorter when the
// size does not divide the dump; for example, a size of 256 on a 600-byte dump gives 256, 256 and
// 88.
MidiPacketList chunks(const DumpCodec::Dump& d, std::size_t size)
{
    MidiPacketList list;
    for (std::size_t at = 0; at < d.size(); at += size)
        list.push_back({0, std::vector<std::uint8_t>(d.begin() + at, d.begin() + std::min(d.size(), at + size))});
    return list;
}
} // namespace

static void BM_Pack(benchmark::State& state)
{
    DumpCodec::Dump d{};
    for (auto _ : state) {
        // Packs the program's global preset, global and relay tables into the same buffer on each
        // iteration.
        DumpCodec::build(d, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays, 1);
        benchmark::DoNotOptimize(d.data());
    }
}
BENCHMARK(BM_Pack);

static void BM_Unpack(benchmark::State& state)
{
    const auto d = randomDump();
    for (auto _ : state) {
        // Unpacking writes into the globals, so the random dump's contents stay there for the
        // benchmarks that follow.
        DumpCodec::unpack(d, GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays);
        benchmark::DoNotOptimize(GLOBAL_VARS::gFCB.data());
    }
}
BENCHMARK(BM_Unpack);

static void BM_IntakeOf256ByteChunks(benchmark::State& state)
{
    const auto list = chunks(randomDump(), 256);
    SysexAssembler assembler;
    int dumps = 0;
    // Only the message handler is set: classify decides whether an assembled message is a dump,
    // and only dumps are unpacked and counted.
    assembler.setHandlers({.message =
                               [&](const std::uint8_t* m, int len) {
                                   if (FcbProtocol::classify(m, len).kind == FcbProtocol::MessageKind::Dump) {
                                       DumpCodec::unpack({m, static_cast<std::size_t>(len)}, GLOBAL_VARS::gFCB,
                                                         GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gFCBRelays);
                                       ++dumps;
                                   }
                               },
                           .overflow = {},
                           .followChannelMessages = {},
                           .startRequestTimer = {},
                           .controlChange = {}});
    // Each iteration hands the whole dump to the assembler in its 256-byte pieces.
    for (auto _ : state)
        assembler.read(list);
    // Exactly one dump must come out per iteration, so the assembler has to complete each dump and
    // start clean for the next read.
    if (dumps != static_cast<int>(state.iterations()))
        state.SkipWithError("a dump was not taken");
}
BENCHMARK(BM_IntakeOf256ByteChunks);
