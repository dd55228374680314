// The pedalboard's memory end to end: dumps (one made here, and recorded ones where present)
// opened, saved, received and sent back byte for byte; real-time bytes inside a dump; nothing else on the wire inside a send;
// channel bytes that the display, the wire and the dump agree on.

#include "app/GLOBAL_VARS.h"
#include "tests/support/GeneratedDump.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>
#include <set>

namespace {

// Copies d.size() bytes from the front of bytes, so the array must hold at least that many;
// callers check its size against kDumpSize first.
DumpCodec::Dump asDump(const QByteArray& bytes)
{
    DumpCodec::Dump d{};
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), d.size(), d.begin());
    return d;
}

// Turns the window's dump array back into a QByteArray so it can be compared with a file or a
// recorded dump.
QByteArray bytes(const DumpCodec::Dump& d) { return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size())); }

// Sends the memory to the emulated unit as a dump in the given send style, answering the send instructions with "Send".
void sendDump(VornHarness& h, int style)
{
    // The send style is a global and stays set after this call, for later sends in the same test.
    GLOBAL_VARS::gSYSEXSendStyle = style;
    h.ui.boxAnswers.push_back(0);
    h.w->butSendSysex_Action();
    // finishSend drives the paced send to its end, so receivedDumps holds the whole dump once this
    // returns.
    h.finishSend();
}

} // namespace

TEST(DumpIntegrity, DumpOpenedAndSavedAsSysexIsByteForByteTheSame)
{
    for (const DumpSource& source : dumpSources()) {
        SCOPED_TRACE(source.name.toStdString());
        ASSERT_EQ(source.bytes.size(), DumpCodec::kDumpSize);
        // No emulated unit is attached: only the file path is exercised.
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString in = h.home() + QStringLiteral("/in.syx");
        writeFile(in, source.bytes);
        const QString out = h.home() + QStringLiteral("/again.syx");
        // File answers are used in the order pushed: this path goes to Open, and the one pushed
        // later goes to Save As.
        h.ui.fileAnswers.push_back(in);
        w->_FileOpen_Action();
        h.ui.fileAnswers.push_back(out);
        w->_FileSaveAsSYSEX_Action();
        EXPECT_EQ(readFile(out), source.bytes);
        // An empty box list means neither Open nor Save As raised a warning.
        EXPECT_TRUE(h.ui.boxes.empty()) << qPrintable(h.ui.boxTexts().join(QLatin1Char('|')));
    }
}

TEST(DumpIntegrity, ADumpBuiltWithNoDumpSeenCarriesTheFillers)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    const QString out = h.home() + QStringLiteral("/new.syx");
    h.ui.fileAnswers.push_back(out);
    w->_FileSaveAsSYSEX_Action();
    const QByteArray d = readFile(out);
    ASSERT_EQ(d.size(), DumpCodec::kDumpSize);
    // The test expects these ranges of a dump built from an empty memory to hold 0x7F.
    EXPECT_EQ(d.mid(1839, 472), QByteArray(472, '\x7F'));
    EXPECT_EQ(d.mid(2322, 7), QByteArray(7, '\x7F'));
    EXPECT_EQ(d[2318], '\0');
    // Under the layout used in the edit test below (7 leading bytes, then groups of 7 data bytes
    // plus one packing byte), this is the packing byte of group 228, and its bits 0x70 must be
    // clear.
    EXPECT_EQ(static_cast<std::uint8_t>(d[7 + 228 * 8 + 7]) & 0x70, 0);
}

TEST(DumpIntegrity, ReceivedDumpGoesBackUnchangedAndAnEditChangesOnlyItsPreset)
{
    for (const DumpSource& source : dumpSources()) {
        SCOPED_TRACE(source.name.toStdString());
        const QByteArray& recorded = source.bytes;
        ASSERT_EQ(recorded.size(), DumpCodec::kDumpSize);
        VornHarness h;
        h.fcb->loadDump(asDump(recorded));
        auto* w = h.open();
        // The poll and the delivery let the window read the unit's dump before it is sent back.
        h.tick();
        h.deliver();
        ASSERT_EQ(w->powerLamp, mainWND::PowerLamp::Green);
        sendDump(h, 0);
        ASSERT_EQ(h.fcb->receivedDumps().size(), 1u);
        EXPECT_EQ(h.fcb->receivedDumps()[0], recorded);

        // Preset 12 edited: only its bytes and the packing bytes of their groups may differ.
        w->bankNumber = 1;
        // Bank 1 with foot button 2 selects preset 12, as the next assertion checks.
        w->setFootButton(2);
        ASSERT_EQ(w->presetNumber, 12);
        // Adding 1 under the 0x7F mask wraps 127 to 0, so the new value always differs from the
        // stored one.
        w->togPCValue(0, (GLOBAL_VARS::gFCB[12 * 16] + 1) & 0x7F);
        sendDump(h, 0);
        ASSERT_EQ(h.fcb->receivedDumps().size(), 2u);
        std::set<int> allowed;
        // Preset 12 takes memory bytes 192 to 207; byte s sits in group s/7 at offset s%7, e.g. s
        // = 192 gives group 27, offset 3, so position 7 + 216 + 3 = 226, with its packing byte at
        // 230.
        for (int s = 12 * 16; s < 13 * 16; ++s) {
            allowed.insert(7 + (s / 7) * 8 + s % 7);
            allowed.insert(7 + (s / 7) * 8 + 7);
        }
        const QByteArray& edited = h.fcb->receivedDumps()[1];
        ASSERT_EQ(edited.size(), recorded.size());
        int differences = 0;
        for (int i = 0; i < recorded.size(); ++i) {
            if (edited[i] != recorded[i]) {
                ++differences;
                EXPECT_TRUE(allowed.count(i)) << "position " << i;
            }
        }
        // At least one byte must differ, or the edit never reached the dump.
        EXPECT_GT(differences, 0);
    }
}

TEST(DumpIntegrity, RealTimeBytesInsideADumpLeaveTheMemoryExact)
{
    const QByteArray dump = GeneratedDump::make().bytes;
    const std::vector<std::uint8_t> raw(dump.begin(), dump.end());
    // Copies raw bytes from index from up to, but not including, index to.
    auto chunk = [&](int from, int to) {
        return std::vector<std::uint8_t>(raw.begin() + from, raw.begin() + to);
    };
    // Takes the vector by value and inserts the real-time byte before index at.
    auto with = [](std::vector<std::uint8_t> v, std::size_t at, std::uint8_t rt) {
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), rt);
        return v;
    };
    struct Case {
        const char* what;
        MidiPacketList list;
    } cases[] = {
        {"clock inside one chunk", {{0, with(chunk(0, 2352), 1000, 0xF8)}}},
        {"active sensing right after F0", {{0, with(chunk(0, 1200), 1, 0xFE)}, {0, chunk(1200, 2352)}}},
        {"clock between chunks", {{0, chunk(0, 256)}, {0, {0xF8}}, {0, chunk(256, 2352)}}},
        {"several kinds in every chunk",
         {{0, with(chunk(0, 800), 400, 0xFA)}, {0, with(chunk(800, 1600), 0, 0xFC)}, {0, with(chunk(1600, 2352), 751, 0xF8)}}},
    };
    // Each case gets its own harness, so no state from one case reaches the next.
    for (const Case& c : cases) {
        VornHarness h;
        h.fcb->setIdentifyReply(std::nullopt);
        auto* w = h.open();
        h.fcb->sendFromPedal(c.list);
        h.deliver();
        EXPECT_EQ(w->powerLamp, mainWND::PowerLamp::Green) << c.what;
        // Rebuilding the dump from memory and matching the generated one shows that no real-time
        // byte was stored.
        w->buildSysex();
        EXPECT_EQ(bytes(w->sysexFCB), dump) << c.what;
        EXPECT_TRUE(h.ui.boxes.empty()) << c.what;
    }
}

TEST(DumpIntegrity, ChannelBytesAboveFifteenShowAndGoOutAsTheChannelSent)
{
    VornHarness h;
    auto* w = h.open();
    h.tick();
    h.deliver();
    // A data file whose preset bytes carry values no dump could hold. (Open refuses a data file
    // with a channel byte above 15, so such channel bytes are put into the memory directly.)
    QByteArray file(1610, '\0');
    // Every one of the first 1600 bytes has its top bit set; the last 10 stay zero.
    for (int i = 0; i < 1600; ++i)
        file[i] = static_cast<char>(0x80 | (i & 0x7F));
    const QString path = h.home() + QStringLiteral("/odd.fcb");
    writeFile(path, file);
    h.ui.fileAnswers.push_back(path);
    w->_FileOpen_Action();
    ASSERT_TRUE(h.ui.boxes.empty());
    // Only the low nibble is expected to count, e.g. 0x9F shows and goes out as 15, and 0x25 as 5.
    const std::uint8_t channels[10] = {0x14, 0x9F, 0x10, 0xFF, 0x0F, 0, 0x25, 0x80, 0x33, 0x7E};
    for (int n = 0; n < 10; ++n)
        GLOBAL_VARS::gFCBGlobal[static_cast<std::size_t>(n)] = channels[n];
    w->showChannelPopups();
    w->buildSysex();
    for (int n = 0; n < 10; ++n) {
        const int sentOn = channels[n] & 0x0F;
        EXPECT_EQ(w->fcbMIDIChannel[static_cast<std::size_t>(n)]->currentIndex(), sentOn) << n;
        EXPECT_EQ(w->sysexFCB[static_cast<std::size_t>(DumpCodec::channelPosition(n))], sentOn) << n;
    }
    // Every byte between the first and the last must stay below 0x80.
    for (std::size_t i = 1; i + 1 < w->sysexFCB.size(); ++i)
        ASSERT_LT(w->sysexFCB[i], 0x80) << i;
    h.net->clearRecords();
    w->sendProgramChange(GLOBAL_VARS::gFCBGlobal[0], 5);
    ASSERT_EQ(h.net->packetSends().size(), 1u);
    ASSERT_FALSE(h.net->packetSends()[0].list.empty());
    ASSERT_FALSE(h.net->packetSends()[0].list[0].data.empty());
    // For the first channel byte 0x14, the status byte is expected to be 0xC0 | 4 = 0xC4.
    EXPECT_EQ(h.net->packetSends()[0].list[0].data[0], 0xC0 | (channels[0] & 0x0F));
}
