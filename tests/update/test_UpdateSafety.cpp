// Where the update check may go, what the downloaded package is called, and where the
// update window draws its logo.

#include "update/DownloadTarget.h"
#include "update/LogoFit.h"
#include "update/UpdateUrls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UpdateUrls, OnlyHttpsLeavesTheComputer)
{
    // The program as users run it: plain HTTP goes nowhere, not even to 127.0.0.1.
    UpdateUrls::allowLocalTestServer(false);
    for (const char* url : {"http://127.0.0.1:8080/x", "http://127.0.0.1/RidurOrarira.xml"})
        EXPECT_FALSE(UpdateUrls::isAllowed(QUrl(QString::fromLatin1(url)))) << url;
    EXPECT_FALSE(UpdateUrls::descriptionUrl(QStringLiteral("http://127.0.0.1:4711")).isValid());

    // With the tests' local server allowed, that address alone is added.
    UpdateUrls::allowLocalTestServer(true);
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.example.org/Vorn.dmg", true},
        {"HTTPS://updates.example.org:8443/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://updates.example.org/Vorn.dmg", false},
        {"http://localhost/x", false},
        {"http://127.0.0.2/x", false},
        {"http://[::1]/x", false},
        {"ftp://updates.example.org/x", false},
        {"file:///etc/passwd", false},
        {"https://user:secret@updates.example.org/x", false},
        {"https:///x", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(UpdateUrls::isAllowed(QUrl(QString::fromLatin1(url))), allowed) << url;
    UpdateUrls::allowLocalTestServer(false);
}

TEST(UpdateUrls, TheDescriptionLiesUnderTheServerRoot)
{
    UpdateUrls::allowLocalTestServer(true);
    const std::pair<const char*, const char*> cases[] = {
        {"https://updates.example.org", "https://updates.example.org/RidurOrarira.xml"},
        {"https://updates.example.org//", "https://updates.example.org/RidurOrarira.xml"},
        {" https://updates.example.org/vorn ", "https://updates.example.org/vorn/RidurOrarira.xml"},
        {"http://127.0.0.1:4711", "http://127.0.0.1:4711/RidurOrarira.xml"},
        {"", ""},
        {"http://updates.example.org", ""},
        {"https://updates.example.org/?x=1", ""},
        {"updates.example.org", ""},
    };
    for (const auto& [root, url] : cases)
        EXPECT_EQ(UpdateUrls::descriptionUrl(QString::fromLatin1(root)).toString(), QLatin1String(url)) << root;
    UpdateUrls::allowLocalTestServer(false);
}

TEST(DownloadTarget, TheNameFromTheUrlIsAPlainVisibleName)
{
    const QString fallback = QString::fromLatin1(DownloadTarget::kFallbackName);
    const QString longest = QString(251, QLatin1Char('a')) + QStringLiteral(".dmg");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("https://u.example.org/dl/Setup.dmg"), QStringLiteral("Setup.dmg")},
        {QStringLiteral("https://u.example.org/dl/Setup.dmg?token=1#top"), QStringLiteral("Setup.dmg")},
        {QStringLiteral("https://u.example.org/dl/R%C3%A9sum%C3%A9%202.dmg"), QStringLiteral("Résumé 2.dmg")},
        {QStringLiteral("https://u.example.org/") + longest, longest},
        {QStringLiteral("https://u.example.org/a") + longest, fallback},
        {QStringLiteral("https://u.example.org/dl/"), fallback},
        {QStringLiteral("https://u.example.org"), fallback},
        {QStringLiteral("https://u.example.org/dl/.bashrc"), fallback},
        {QStringLiteral("https://u.example.org/dl/%2E%2E"), fallback},
        {QStringLiteral("https://u.example.org/dl/..%2F..%2F.profile"), fallback},
        {QStringLiteral("https://u.example.org/dl/a%2Fb.dmg"), fallback},
        {QStringLiteral("https://u.example.org/dl/a%5Cb.dmg"), fallback},
        {QStringLiteral("https://u.example.org/dl/a%0Ab.dmg"), fallback},
        {QStringLiteral("https://u.example.org/dl/a%00b.dmg"), fallback},
        {QStringLiteral("https://u.example.org/dl/gpj.%E2%80%AEexe"), fallback},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(DownloadTarget::fileNameFromUrl(QUrl(url)), name) << url.toStdString();
}

TEST(DownloadTarget, AnExistingEntryIsNeverReplaced)
{
    const std::tuple<const char*, int, const char*> numbered[] = {
        {"Setup.dmg", 0, "Setup.dmg"},
        {"Setup.dmg", 1, "Setup (1).dmg"},
        {"vorn-2.1.0.tar.gz", 2, "vorn-2.1.0 (2).tar.gz"},
        {"README", 1, "README (1)"},
    };
    for (const auto& [name, n, result] : numbered)
        EXPECT_EQ(DownloadTarget::numberedName(QString::fromLatin1(name), n), QLatin1String(result)) << name;
    // A numbered name that would be too long is numbered from the safe name.
    EXPECT_EQ(DownloadTarget::numberedName(QString(255, QLatin1Char('a')), 3), QStringLiteral("Vorn-update (3)"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* taken : {"Setup.dmg", "Setup (1).dmg"}) {
        QFile f(dir.filePath(QString::fromLatin1(taken)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A dangling link still holds its name.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("Setup (2).dmg"))));
    EXPECT_EQ(DownloadTarget::freeName(dir.path(), QStringLiteral("Setup.dmg")), QStringLiteral("Setup (3).dmg"));
    EXPECT_EQ(DownloadTarget::freeName(dir.path(), QStringLiteral("Other.dmg")), QStringLiteral("Other.dmg"));
}

TEST(LogoFit, FitsInsideNeverEnlargesAndCentres)
{
    struct Case {
        int boxW, boxH, w, h;
        QRect place;
    } cases[] = {
        {64, 64, 128, 128, {0, 0, 64, 64}},
        {64, 64, 48, 48, {8, 8, 48, 48}},
        {64, 64, 256, 128, {0, 16, 64, 32}},
        {64, 64, 128, 256, {16, 0, 32, 64}},
        {64, 64, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogoFit::place(c.boxW, c.boxH, c.w, c.h), c.place) << c.w << "x" << c.h;
}
