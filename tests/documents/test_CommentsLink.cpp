/*
 * Checks how a preset name is stored in bits 0-6 of a 16-byte preset record, while bit 7 of each
 * byte keeps the flag it already had. It also checks how extract reads the name back, and when
 * linkedName accepts the record as a link to a named file. embed and extract are tested as a pair.
 * linkedName also needs the record to be a free preset whose name passes the same kinds of checks
 * validName makes. The last test runs every name validName accepts through embed, extract and
 * linkedName, so a chosen name always comes back unchanged.
 */
#include "device/PresetRecord.h"
#include "documents/CommentsLink.h"

#include <gtest/gtest.h>

TEST(CommentsLink, NameRoundTripKeepsTheFlags)
{
    // kAllOff has bit 7 set in the flag bytes of the elements, and embed writes only bits 0-6, so
    // allElementsOff still holds after a name is stored.
    auto record = PresetRecord::kAllOff;
    CommentsLink::embed(record, QStringLiteral("My Rig"));
    EXPECT_TRUE(PresetRecord::allElementsOff(record)); // still a free preset
    EXPECT_EQ(CommentsLink::extract(record), QStringLiteral("My Rig"));

    // One character goes in each byte, so only the first 16 fit: "A name longer than sixteen"
    // comes back as "A name longer th".
    CommentsLink::embed(record, QStringLiteral("A name longer than sixteen"));
    EXPECT_EQ(CommentsLink::extract(record), QStringLiteral("A name longer th"));
    EXPECT_EQ(CommentsLink::extract(record).size(), 16);

    // An empty name pads all 16 bytes with spaces. extract then returns the 16 spaces, whereas "My
    // Rig" came back without its ten padding spaces.
    CommentsLink::embed(record, QString());
    EXPECT_EQ(CommentsLink::extract(record), QString(16, QLatin1Char(' ')));
}

TEST(CommentsLink, UntitledIsStoredCharacterByCharacter)
{
    auto record = PresetRecord::kAllOff;
    CommentsLink::embed(record, QStringLiteral("Untitled"));
    // Each byte is the character code ORed with the flag bit kAllOff had in that byte. Byte 6 has
    // bit 7 clear, so its 'e' stays plain. The padding spaces show as 0x20 or 0xA0 by the same
    // rule.
    const std::array<std::uint8_t, 16> expected = {0x80 | 'U', 0x80 | 'n', 0x80 | 't', 0x80 | 'i', 0x80 | 't',
                                                   0x80 | 'l', 'e',        0x80 | 'd', 0x20,       0xA0,
                                                   0x20,       0x20,       0xA0,       0x20,       0x20,
                                                   0xA0};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(CommentsLink::linkedName(record), QStringLiteral("Untitled"));
}

TEST(CommentsLink, OnlyAFreePresetWithAProperNameIsALink)
{
    // A free preset whose bytes are all blanks in bits 0-6.
    const std::array<std::uint8_t, 16> blanks = {0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0xA0, 0x20, 0xA0,
                                                 0x20, 0xA0, 0x20, 0x20, 0xA0, 0x20, 0x20, 0xA0};
    ASSERT_TRUE(PresetRecord::allElementsOff(blanks));
    // Even a record of nothing but blanks gives 16 spaces from extract, and linkedName refuses it,
    // so an unnamed free preset is never a link.
    EXPECT_EQ(CommentsLink::extract(blanks), QString(16, QLatin1Char(' '))); // never empty
    EXPECT_EQ(CommentsLink::linkedName(blanks), std::nullopt);

    auto named = PresetRecord::kAllOff;
    CommentsLink::embed(named, QStringLiteral("Live set 3"));
    EXPECT_EQ(CommentsLink::linkedName(named), QStringLiteral("Live set 3"));
    auto switchOn = named;
    // Bit 7 of CC1Value is switch 1. Setting it means the record is no longer free, so the same
    // stored name stops counting as a link.
    switchOn[PresetRecord::CC1Value] |= 0x80; // switch 1 on: an ordinary preset
    EXPECT_EQ(CommentsLink::linkedName(switchOn), std::nullopt);

    struct Case {
        const char* what;
        QString name;
    } hostile[] = {
        {"parent folders", QStringLiteral("../../x")},
        {"a folder", QStringLiteral("a/b")},
        {"backslash", QStringLiteral("a\\b")},
        {"parent", QStringLiteral("..")},
        {"hidden file", QStringLiteral(".profile")},
        {"sixteen NUL", QString(16, QChar(0))},
        {"control character", QStringLiteral("tab\there")},
    };
    // Each hostile name is embedded into a fresh kAllOff and must give nullopt: folder parts, a
    // leading dot, all-NUL bytes and control characters are all refused.
    for (const Case& c : hostile) {
        auto record = PresetRecord::kAllOff;
        CommentsLink::embed(record, c.name);
        EXPECT_EQ(CommentsLink::linkedName(record), std::nullopt) << c.what;
    }
    // kAllOff itself holds no name at all and must not be taken for a link.
    EXPECT_EQ(CommentsLink::linkedName(PresetRecord::kAllOff), std::nullopt) << "never named";
}

TEST(CommentsLink, NamesAUserMayChoose)
{
    struct Case {
        QString name;
        bool valid;
    } cases[] = {
        {QStringLiteral("Live set 3"), true},
        {QStringLiteral("x"), true},
        {QStringLiteral("ab"), true},
        {QStringLiteral(" ab"), true},
        {QStringLiteral("sixteen chars ok"), true},
        {QStringLiteral(" sixteen chars o"), true},
        {QStringLiteral("Untitled"), true},
        {QStringLiteral("a.b"), true},
        {QString(), false},
        {QStringLiteral("seventeen chars!!"), false},
        {QStringLiteral("Caf\u00e9"), false},
        {QStringLiteral("   "), false},
        {QString(16, QLatin1Char(' ')), false},
        {QStringLiteral("ab "), false},
        {QStringLiteral("sixteen chars o "), false},
        {QStringLiteral("."), false},
        {QStringLiteral("a/b"), false},
    };
    // The table shows the rules: 1 to 16 ASCII characters, not only spaces, no trailing space, no
    // "/" and not "."; a leading space and an inner dot are allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.name.toStdString() + "\"");
        EXPECT_EQ(CommentsLink::validName(c.name), c.valid);
        if (!CommentsLink::validName(c.name))
            continue;
        // Whatever may be chosen is what preset 99 gives back, so the link finds the very file.
        auto record = PresetRecord::kAllOff;
        CommentsLink::embed(record, c.name);
        // A trailing space has to be refused because extract drops trailing padding: "ab " would
        // come back as "ab", and the link would name a different file.
        EXPECT_EQ(CommentsLink::extract(record), c.name);
        EXPECT_EQ(CommentsLink::linkedName(record), c.name);
    }
}
