/*
 * Tests the request messages sent to the unit and classify(). classify() sorts incoming SysEx by
 * length and content into identify replies with a firmware entry, current-preset replies,
 * interface errors, unrecognised codes, dumps, the program's own loopback message, and ignored
 * messages. The firmware table is checked both through classify and through findFirmware, which
 * looks a two-byte code up in that table.
 */
#include "device/DumpCodec.h"
#include "device/FcbProtocol.h"

#include <gtest/gtest.h>
#include <vector>

using namespace FcbProtocol;

namespace {
// Wraps classify's pointer-and-length form so that vector literals can be passed.
Classification classifyBytes(std::vector<std::uint8_t> m) { return classify(m.data(), static_cast<int>(m.size())); }
// Builds a nine-byte reply with b6 and b7 after the header; a firmware code is b6 in its high byte
// and b7 in its low byte.
std::vector<std::uint8_t> reply(std::uint8_t b6, std::uint8_t b7, std::uint8_t device = 1)
{
    return {0xF0, 0x00, 0x20, 0x32, device, 0x0C, b6, b7, 0xF7};
}
} // namespace

TEST(FcbProtocol, RequestsCarryTheDeviceByte)
{
    // The expected bytes show the device byte as the index plus one (0 gives 0x01, 15 gives 0x10,
    // 4 gives 0x05) and the seventh byte as 0x40 plus the index (0x40, 0x4F, 0x45).
    EXPECT_EQ(request(Request::Identify, 0), (RequestBytes{0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x40, 0xF7}));
    EXPECT_EQ(request(Request::Dump, 15), (RequestBytes{0xF0, 0x00, 0x20, 0x32, 0x10, 0x0C, 0x4F, 0xF7}));
    EXPECT_EQ(request(Request::CurrentPreset, 4), (RequestBytes{0xF0, 0x00, 0x20, 0x32, 0x05, 0x0C, 0x45, 0xF7}));
}

TEST(FcbProtocol, EveryFirmwareCodeIsAnIdentifyReplyFromAnyDevice)
{
    ASSERT_EQ(firmwareTable().size(), 17u);
    for (const Firmware& f : firmwareTable()) {
        // The reply's device byte does not change the result: 0x01, 0x05 and 0x7F all give the
        // same firmware entry.
        for (std::uint8_t device : {0x01, 0x05, 0x7F}) {
            const auto c = classifyBytes(reply(f.code >> 8, f.code & 0xFF, device));
            ASSERT_EQ(c.kind, MessageKind::Identify) << std::hex << f.code;
            ASSERT_TRUE(c.firmware) << std::hex << f.code;
            EXPECT_STREQ(c.firmware->label, f.label);
            EXPECT_EQ(c.firmware->version, f.version);
        }
    }
    for (int code : {0x0D0D, 0x120D, 0x050E, 0x001E, 0x060E, 0x011E})
        ASSERT_TRUE(findFirmware(static_cast<std::uint16_t>(code))) << std::hex << code;
    // Two different codes may map to the same label, as 0x050E with 0x001E and 0x060E with 0x011E
    // show.
    EXPECT_STREQ(findFirmware(0x0D0D)->label, "Behringer FCB1010 - 2.1.0");
    EXPECT_EQ(findFirmware(0x120D)->version, 231);
    EXPECT_STREQ(findFirmware(0x050E)->label, findFirmware(0x001E)->label);
    EXPECT_STREQ(findFirmware(0x060E)->label, findFirmware(0x011E)->label);
    int read = 0;
    for (const Firmware& f : firmwareTable())
        read += f.version > 0;
    // Only six of the 17 entries carry a version above zero; the rest hold -1, as the table test
    // below spells out.
    EXPECT_EQ(read, 6);
}

TEST(FcbProtocol, NineByteRepliesOtherThanFirmware)
{
    // Bank 3 and button 7 come back as bank and button. Bank 9 with button 9 is still a current
    // preset, while button 0x0A falls to Unrecognised.
    auto cp = classifyBytes(reply(0x03, 0x07));
    EXPECT_EQ(cp.kind, MessageKind::CurrentPreset);
    EXPECT_EQ(cp.bank, 3);
    EXPECT_EQ(cp.button, 7);
    EXPECT_EQ(classifyBytes(reply(0x09, 0x09)).kind, MessageKind::CurrentPreset);
    // b6 = 0 with b7 = 0xA0 is the interface error reply.
    EXPECT_EQ(classifyBytes(reply(0x00, 0xA0)).kind, MessageKind::InterfaceError);
    auto unknown = classifyBytes(reply(0x0A, 0x00));
    EXPECT_EQ(unknown.kind, MessageKind::Unrecognised);
    // b6 0x0A and b7 0x00 make code 0x0A00, which codeText prints as hex without leading zeros,
    // "A00".
    EXPECT_EQ(codeText(unknown.code), QStringLiteral("A00"));
    EXPECT_EQ(classifyBytes(reply(0x03, 0x0A)).kind, MessageKind::Unrecognised);
}

TEST(FcbProtocol, WrongShapesAreIgnored)
{
    const std::vector<std::vector<std::uint8_t>> ignored = {
        {0xF0, 0xF7},                                              // what a unit sends after a refused dump
        {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C},                      // no command byte
        {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x03, 0x07, 0x00, 0xF7}, // 10 bytes
        {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0D, 0x03, 0x07, 0xF7},    // not an FCB1010
        {0xF0, 0x00, 0x20, 0x33, 0x01, 0x0C, 0x03, 0x07, 0xF7},    // another maker
        {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x0F, 0x00, 0xF7},    // a dump header on a short message
    };
    for (const auto& m : ignored)
        EXPECT_EQ(classifyBytes(m).kind, MessageKind::Ignored) << m.size();
    // A null pointer is Ignored even with the plausible length of 9.
    EXPECT_EQ(classify(nullptr, 9).kind, MessageKind::Ignored);
}

TEST(FcbProtocol, OnlyAFullSizeDumpIsADump)
{
    std::vector<std::uint8_t> dump(DumpCodec::kDumpSize, 0x00);
    const std::uint8_t header[] = {0xF0, 0x00, 0x20, 0x32, 0x05, 0x0C, 0x0F};
    std::copy(std::begin(header), std::end(header), dump.begin());
    dump.back() = 0xF7;
    EXPECT_EQ(classifyBytes(dump).kind, MessageKind::Dump);
    // One byte short of kDumpSize, the same bytes are Ignored.
    EXPECT_EQ(classify(dump.data(), DumpCodec::kDumpSize - 1).kind, MessageKind::Ignored);

    // Our loopback message is never a dump, at any length.
    std::copy(std::begin(kLoopbackId), std::end(kLoopbackId), dump.begin() + 1);
    EXPECT_EQ(classifyBytes(dump).kind, MessageKind::Loopback);
    EXPECT_EQ(classify(dump.data(), 7).kind, MessageKind::Loopback);
    dump[6] = 0x40;
    EXPECT_EQ(classifyBytes(dump).kind, MessageKind::Ignored);
}

TEST(FcbProtocol, LoopbackIdIsSevenBitAndNotBehringer)
{
    for (auto b : kLoopbackId)
        EXPECT_LT(b, 0x80);
    // The loopback id must differ from the maker bytes that the unit's replies start with.
    EXPECT_FALSE(std::equal(std::begin(kLoopbackId), std::end(kLoopbackId), std::begin(kBehringer)));
}

TEST(FcbProtocol, FirmwareTableHoldsTheKnownCodesLabelsAndVersions)
{
    struct Row {
        std::uint16_t code;
        const char* label;
        int version;
    } const expected[] = {
        {0x050D, "Behringer FCB1010 - 1.0", -1},   {0x0D0D, "Behringer FCB1010 - 2.1.0", 210},
        {0x0E0D, "Behringer FCB1010 - 2.2.0", 220}, {0x120D, "Behringer FCB1010 - 2.3.12", 231},
        {0x1B0D, "Behringer FCB1010 - 2.4.1b", 241}, {0x1C0D, "Behringer FCB1010 - 2.4.1c", 241},
        {0x1E0D, "Behringer FCB1010 - 2.5.1E", 251}, {0x000E, "Uno FCB1010 - 1.0.0", -1},
        {0x010E, "Uno FCB1010 - 1.0.1", -1},        {0x020E, "Uno FCB1010 - 1.0.2a", -1},
        {0x030E, "Uno FCB1010 - 1.0.2b", -1},       {0x040E, "Uno FCB1010 - 1.0.2c", -1},
        {0x050E, "Uno FCB1010 - 1.0.2d", -1},       {0x001E, "Uno FCB1010 - 1.0.2d", -1},
        {0x060E, "Uno FCB1010 - 1.0.2e", -1},       {0x070E, "Uno FCB1010 - 1.0.2f", -1},
        {0x011E, "Uno FCB1010 - 1.0.2e", -1},
    };
    for (const Row& r : expected) {
        const auto f = FcbProtocol::findFirmware(r.code);
        ASSERT_TRUE(f.has_value()) << std::hex << r.code;
        EXPECT_STREQ(f->label, r.label) << std::hex << r.code;
        EXPECT_EQ(f->version, r.version) << std::hex << r.code;
    }
    // 0x0A00 is the unrecognised code used above, so it must stay out of the table.
    EXPECT_FALSE(FcbProtocol::findFirmware(0x0A00).has_value());
}
