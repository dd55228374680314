// The update description and the version comparison.

#include "update/UpdateDescription.h"

#include <gtest/gtest.h>
#include <limits>

using Update::CheckOutcome;
using Update::ParseResult;
using Update::Version;

namespace Update {
// Versions print as the user reads them.
void PrintTo(const Version& v, std::ostream* out) { *out << v.text().toStdString(); }
} // namespace Update

namespace {

QByteArray description(const QByteArray& fields, const QByteArray& product = "Vorn")
{
    return "<?xml version=\"1.0\"?>\n<!-- newest version -->\n<Updates>\n  <" + product + ">\n" + fields + "\n  </"
           + product + ">\n</Updates>\n";
}

QByteArray version(int major, int minor, int bug)
{
    return "<CurrentMajorVersion>" + QByteArray::number(major) + "</CurrentMajorVersion><CurrentMinorVersion>"
           + QByteArray::number(minor) + "</CurrentMinorVersion><CurrentBugVersion>" + QByteArray::number(bug)
           + "</CurrentBugVersion>";
}

} // namespace

TEST(UpdateVersion, ComparesNumberByNumber)
{
    struct Case {
        const char* what;
        Version running;
        QByteArray fields;
        CheckOutcome outcome;
        const char* offeredText;
    } cases[] = {
        {"equal", {1, 2, 3}, version(1, 2, 3), CheckOutcome::UpToDate, "1.2.3"},
        {"newer bug", {1, 2, 3}, version(1, 2, 4), CheckOutcome::Offer, "1.2.4"},
        {"older offered", {1, 2, 3}, version(1, 2, 2), CheckOutcome::UpToDate, "1.2.2"},
        {"1.10.0 running, 2.0.0 offered", {1, 10, 0}, version(2, 0, 0), CheckOutcome::Offer, "2.0.0"},
        {"2.0.0 running, 1.10.1 offered", {2, 0, 0}, version(1, 10, 1), CheckOutcome::UpToDate, "1.10.1"},
        {"1.9.9 running, 1.10.0 offered", {1, 9, 9}, version(1, 10, 0), CheckOutcome::Offer, "1.10.0"},
        {"only a major number", {2, 9, 9},
         "<CurrentMajorVersion>3</CurrentMajorVersion>", CheckOutcome::Offer, "3.0.0"},
    };
    for (const Case& c : cases) {
        const Update::Parsed parsed = Update::parseDescription(description(c.fields), QStringLiteral("Vorn"));
        ASSERT_EQ(parsed.result, ParseResult::Read) << c.what;
        EXPECT_EQ(Update::judge(parsed, c.running), c.outcome) << c.what;
        EXPECT_EQ(parsed.description.offered.text(), QLatin1String(c.offeredText)) << c.what;
    }
}

TEST(UpdateVersion, FieldsAreReadFromTheirLeadingDigits)
{
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"  7\n", 7}, {"3beta", 3}, {"beta3", 0}, {"", 0}, {"-2", 0}, {"1.5", 1},
        {"99999999999999999999", std::numeric_limits<int>::max()},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(Update::leadingNumber(QString::fromLatin1(text)), number) << '"' << text << '"';
}

TEST(UpdateDescription, ReadsTheProductUnderTheDocumentElement)
{
    const QByteArray xml = description(
        version(2, 1, 0) + "<CurrentBuildVersion>41</CurrentBuildVersion>"
        "<OSXDownload>https://updates.example.org/Vorn.dmg</OSXDownload>"
        "<LinuxDownload sha256=\" ABCdef \">\n  https://updates.example.org/vorn-2.1.0.tar.gz\n</LinuxDownload>"
        "<WinDownload>https://updates.example.org/Vorn.exe</WinDownload>"
        "<Changes>Faster sends.\n<b>ignored</b>Second line.</Changes>"
        "<Unknown>skipped</Unknown>");
    const Update::Parsed parsed = Update::parseDescription(xml, QStringLiteral("Vorn"));
    ASSERT_EQ(parsed.result, ParseResult::Read);
    const Update::Description& d = parsed.description;
    EXPECT_EQ(d.offered, (Version{2, 1, 0}));
    EXPECT_EQ(d.build, 41);
    // The Linux package comes first, with its own digest.
    EXPECT_EQ(d.downloadUrl(), QStringLiteral("https://updates.example.org/vorn-2.1.0.tar.gz"));
    EXPECT_EQ(d.downloadSha256(), QStringLiteral("ABCdef"));
    EXPECT_EQ(d.osxDownload, QStringLiteral("https://updates.example.org/Vorn.dmg"));
    EXPECT_EQ(d.changes, QStringLiteral("Faster sends.\nSecond line."));
}

TEST(UpdateDescription, EdgeCasesOfTheDocument)
{
    struct Case {
        const char* what;
        QByteArray xml;
        ParseResult result;
        Version offered;
        const char* download = "";
        const char* changes = "";
    } cases[] = {
        {"empty text", "", ParseResult::Malformed, {}},
        {"blanks only", "  \n", ParseResult::Malformed, {}},
        {"cut short", description(version(9, 0, 0)).left(60), ParseResult::Malformed, {}},
        {"unclosed product", "<Updates><Vorn>" + version(9, 0, 0) + "</Updates>", ParseResult::Malformed, {}},
        {"product of another name", description(version(9, 0, 0), "Other"), ParseResult::NoProduct, {}},
        {"product deeper than the root's children",
         "<Updates><Group><Vorn>" + version(9, 0, 0) + "</Vorn></Group></Updates>", ParseResult::NoProduct, {}},
        {"product as the document element", "<Vorn>" + version(9, 0, 0) + "</Vorn>", ParseResult::NoProduct, {}},
        {"names are compared exactly", description(version(9, 0, 0), "vorn"), ParseResult::NoProduct, {}},
        {"two products: the first counts",
         "<Updates><Vorn>" + version(1, 0, 0) + "</Vorn><Vorn>" + version(9, 0, 0) + "</Vorn></Updates>",
         ParseResult::Read, {1, 0, 0}},
        {"a field twice: the last counts",
         description(version(2, 7, 0) + "<CurrentMinorVersion>3</CurrentMinorVersion>"), ParseResult::Read,
         {2, 3, 0}},
        {"fields nested deeper are not fields",
         description("<Extra><CurrentMajorVersion>9</CurrentMajorVersion></Extra>"), ParseResult::Read, {}},
        {"empty fields", description("<CurrentMajorVersion/><Changes></Changes><OSXDownload/>"), ParseResult::Read, {}},
        {"no Linux package: the other one",
         description("<OSXDownload>https://u.example.org/Vorn.dmg</OSXDownload>"), ParseResult::Read, {},
         "https://u.example.org/Vorn.dmg"},
        {"CDATA and entities in the changes",
         description("<Changes><![CDATA[a < b]]> &amp; c</Changes>"), ParseResult::Read, {}, "", "a < b & c"},
    };
    for (const Case& c : cases) {
        const Update::Parsed parsed = Update::parseDescription(c.xml, QStringLiteral("Vorn"));
        EXPECT_EQ(parsed.result, c.result) << c.what;
        EXPECT_EQ(parsed.description.offered, c.offered) << c.what;
        EXPECT_EQ(parsed.description.downloadUrl(), QLatin1String(c.download)) << c.what;
        EXPECT_EQ(parsed.description.changes, QLatin1String(c.changes)) << c.what;
    }
    // Only a document read whole can offer anything; without a product nothing is said.
    EXPECT_EQ(Update::judge(Update::parseDescription("", QStringLiteral("Vorn")), {}), CheckOutcome::Failed);
    EXPECT_EQ(Update::judge(Update::parseDescription(description(version(9, 0, 0), "Other"), QStringLiteral("Vorn")),
                            {}),
              CheckOutcome::NoProduct);
}
