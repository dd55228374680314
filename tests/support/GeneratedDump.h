#pragma once
// A whole FCB1010 dump made here, so the byte-for-byte round trips run in every checkout.
// The presets hold varied values as a used unit would; every byte Vorn does not read (the
// last group's three filler places, the long and short filler runs, the gap byte in the
// channel block) holds a pattern unlike the fillers Vorn writes when it has seen no dump.
// Those bytes are placed by position here, not through the codec's kept-bytes path, so a
// fault in that path cannot put the same wrong byte into both the dump and its copy.
// Dumps recorded from a real unit are added where the shared fixtures folder lies beside
// the checkout.

#include "device/DumpCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct GeneratedDump {
    std::array<std::uint8_t, 1600> presets{};
    std::array<std::uint8_t, 10> channels{};
    std::array<std::uint8_t, 22> switches{};
    QByteArray bytes; // the 2352 bytes, device byte 1

    // The bytes a dump keeps for Vorn without Vorn reading them, with their positions.
    static constexpr int kLastGroup = DumpCodec::kPackedEnd - 8;  // 1831
    static std::uint8_t tail(int m) { return std::array<std::uint8_t, 3>{0xA5, 0x3C, 0xD2}[std::size_t(m)]; }
    static std::uint8_t longRun(int i) { return static_cast<std::uint8_t>((i * 37 + 11) % 0x7F); } // never 7F
    static constexpr std::uint8_t kGap = 0x2A;
    static std::uint8_t shortRun(int i) { return static_cast<std::uint8_t>(0x10 + i * 9); }

    static GeneratedDump make()
    {
        GeneratedDump g;
        for (int p = 0; p < 100; ++p) {
            std::uint8_t* r = g.presets.data() + p * 16;
            auto flag = [](bool off) { return static_cast<std::uint8_t>(off ? 0x80 : 0); };
            for (int i = 0; i < 5; ++i)
                r[i] = static_cast<std::uint8_t>(((p * 7 + i * 13) & 0x7F) | flag((p + i) % 3 == 0));
            r[5] = static_cast<std::uint8_t>(((p * 5 + 1) & 0x7F) | flag(p % 4 == 0));
            r[6] = static_cast<std::uint8_t>(((p * 3) & 0x7F) | (p % 4 == 1 ? 0x80 : 0));   // switch 1
            r[7] = static_cast<std::uint8_t>(((p + 64) & 0x7F) | flag(p % 5 == 2));
            r[8] = static_cast<std::uint8_t>(((127 - p) & 0x7F) | (p % 3 == 2 ? 0x80 : 0)); // switch 2
            r[9] = static_cast<std::uint8_t>((p % 2 ? 7 : 11) | flag(p % 6 == 5));
            r[10] = static_cast<std::uint8_t>(p % 20);
            r[11] = static_cast<std::uint8_t>(127 - p % 30);
            r[12] = static_cast<std::uint8_t>((1 + p % 4) | flag(p % 2 == 0));
            r[13] = static_cast<std::uint8_t>(p % 9);
            r[14] = static_cast<std::uint8_t>(100 + p % 28);
            r[15] = static_cast<std::uint8_t>(((36 + p) & 0x7F) | flag(p % 7 == 3));
        }
        for (int n = 0; n < 10; ++n)
            g.channels[std::size_t(n)] = static_cast<std::uint8_t>((n * 3 + 2) % 16);
        for (int k = 0; k < 22; ++k)
            g.switches[std::size_t(k)] = static_cast<std::uint8_t>((k * 29 + 5) & 0x7F);
        g.switches[5] |= 0x04; // switch 1 latches

        DumpCodec::Dump d{};
        DumpCodec::build(d, g.presets, g.channels, g.switches, 1);
        for (int m = 0; m < 3; ++m) {
            d[std::size_t(kLastGroup + 4 + m)] = tail(m) & 0x7F;
            d[std::size_t(kLastGroup + 7)] |= static_cast<std::uint8_t>((tail(m) >> 7) << (4 + m));
        }
        for (int i = DumpCodec::kPackedEnd; i < DumpCodec::kChannelStart; ++i)
            d[std::size_t(i)] = longRun(i - DumpCodec::kPackedEnd);
        d[DumpCodec::kChannelGap] = kGap;
        for (int i = 0; i < 7; ++i)
            d[std::size_t(DumpCodec::channelPosition(9) + 1 + i)] = shortRun(i);
        g.bytes = QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
        return g;
    }
};

// A dump to check: where it came from and its bytes.
struct DumpSource {
    QString name;
    QByteArray bytes;
};

// The generated dump, then each recorded dump found beside the checkout.
inline std::vector<DumpSource> dumpSources()
{
    std::vector<DumpSource> sources{{QStringLiteral("generated"), GeneratedDump::make().bytes}};
    const QDir dir(QStringLiteral(VORN_FIXTURES_DIR "/fcb1010-dumps"));
    for (const QString& name : dir.entryList({QStringLiteral("*.syx")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        // One that cannot be read comes empty, and its size check fails.
        (void)f.open(QIODevice::ReadOnly);
        sources.push_back({name, f.readAll()});
    }
    return sources;
}
