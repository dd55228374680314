#include "app/DataCheck.h"
#include "app/Pictures.h"
#include "platform/Paths.h"
#include "tests/support/TestFiles.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <vector>

namespace {

const QString kResources = QStringLiteral(VORN_SOURCE_DIR "/Resources");

QString fileOf(int index) { return QString::fromUtf8(Pictures::kTable[static_cast<std::size_t>(index)].file); }

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Paths::setResourcesFolderOverride(kResources);
        Pictures::resetForTests();
    }
    void TearDown() override
    {
        Paths::setResourcesFolderOverride({});
        Pictures::resetForTests();
    }
};

constexpr int kXMark = 44;

void checkWhiteIsTransparentExactlyInTheMarkedPictures()
{
    int transparent = 0;
    for (int i = 0; i < static_cast<int>(Pictures::kTable.size()); ++i) {
        const Pictures::Info& info = Pictures::kTable[static_cast<std::size_t>(i)];
        SCOPED_TRACE(info.name);
        const QImage file(QDir(kResources).filePath(fileOf(i)));
        ASSERT_FALSE(file.isNull());
        EXPECT_FALSE(file.hasAlphaChannel()) << "the files themselves are opaque";
        const QImage shown = Pictures::picture(i).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), file.size());
        std::optional<QPoint> white, coloured;
        bool allOpaque = true;
        bool ownColours = true;
        for (int y = 0; y < file.height(); ++y)
            for (int x = 0; x < file.width(); ++x) {
                const bool isWhite = file.pixel(x, y) == qRgb(255, 255, 255);
                const int alpha = qAlpha(shown.pixel(x, y));
                allOpaque = allOpaque && alpha == 255;
                ownColours = ownColours && (alpha == 0 || (shown.pixel(x, y) & 0xFFFFFF) == (file.pixel(x, y) & 0xFFFFFF));
                if (info.transparent) {
                    EXPECT_EQ(alpha, isWhite ? 0 : 255) << x << "," << y;
                    (isWhite ? white : coloured) = QPoint(x, y);
                }
            }
        EXPECT_TRUE(ownColours) << "the picture of its own file";
        if (info.transparent) {
            ++transparent;
            EXPECT_TRUE(white && coloured) << "drawn on white with something on it";
        } else {
            EXPECT_TRUE(allOpaque);
        }
    }
    EXPECT_EQ(transparent, 8);
}

} // namespace

TEST_F(PicturesTest, EveryPictureLoadsAndIsTheSameObjectAtEveryCall)
{
    ASSERT_STREQ(Pictures::kTable[kXMark].name, "X_Mark");
    for (int i = 0; i < static_cast<int>(Pictures::kTable.size()); ++i) {
        SCOPED_TRACE(Pictures::kTable[static_cast<std::size_t>(i)].name);
        const QPixmap& first = Pictures::picture(i);
        ASSERT_FALSE(first.isNull());
        const qint64 key = first.cacheKey();
        const QPixmap& second = Pictures::picture(i);
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(second.cacheKey(), key);
    }
    // Named and indexed accessors hand out the table's objects.
    EXPECT_EQ(&Pictures::redpower(), &Pictures::redpower());
    EXPECT_EQ(&Pictures::X_Mark(), &Pictures::picture(kXMark));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(&Pictures::butLEDOFF(n), &Pictures::picture(Pictures::kFirstLEDOFF + n - 1));
        EXPECT_EQ(&Pictures::butLEDON(n), &Pictures::picture(Pictures::kFirstLEDON + n - 1));
    }
    EXPECT_EQ(&Pictures::but3LEDON(), &Pictures::butLEDON(3));
    EXPECT_EQ(&Pictures::D7(), &Pictures::D(7));
    EXPECT_NE(&Pictures::butLEDON(1), &Pictures::butLEDOFF(1));
    EXPECT_TRUE(Pictures::butLEDON(0).isNull());
    EXPECT_TRUE(Pictures::D(10).isNull());
}

TEST_F(PicturesTest, PicturesFitTheControlsThatShowThem)
{
    const struct {
        const QPixmap& (*picture)();
        QSize size;
    } cases[] = {
        {Pictures::FCBLANK, {931, 299}},      {Pictures::but1LEDOFF, {56, 111}},   {Pictures::but10LEDON, {56, 111}},
        {Pictures::butUP, {56, 111}},         {Pictures::butDOWN, {56, 111}},      {Pictures::greenpower, {16, 16}},
        {Pictures::redpower, {16, 16}},       {Pictures::SelectionRect, {66, 24}}, {Pictures::VornV2128, {443, 290}},
        {Pictures::Vorn_Splash_logo, {207, 63}}, {Pictures::VornSplash, {487, 228}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.picture().size(), c.size);
    // Bank digits 23 pixels apart and pedal lamps in a 20 x 20 square; icons inside their buttons.
    EXPECT_LE(Pictures::D8().width(), 23);
    EXPECT_LE(Pictures::butPEDAL().width(), 20);
    EXPECT_LE(Pictures::butPEDAL().height(), 20);
    for (const QPixmap* icon : {&Pictures::spreadSheeticon(), &Pictures::fullview(), &Pictures::NotesIcon()})
        EXPECT_LE(icon->width(), 24);
    EXPECT_LE(Pictures::Note().height(), 20);
    EXPECT_LE(Pictures::SIMGreenON().width(), 51);
    EXPECT_LE(Pictures::X_Mark().width(), 72);
}

// The eight marked pictures show what lies under their white; all others cover it. Read ahead on
// another thread, each picture is still the one of its own file, and shown the same way.
TEST_F(PicturesTest, WhiteIsTransparentExactlyInTheMarkedPictures)
{
    for (const bool readAhead : {false, true}) {
        SCOPED_TRACE(readAhead ? "read ahead" : "loaded when asked for");
        Pictures::resetForTests();
        if (readAhead) {
            // Two batches, each in an order of its own: every row must find its own file.
            std::vector<int> rows(Pictures::kTable.size());
            std::iota(rows.rbegin(), rows.rend(), 0);
            Pictures::readAhead({rows.begin(), rows.begin() + 20});
            Pictures::readAhead({rows.begin() + 10, rows.end()});
        }
        checkWhiteIsTransparentExactlyInTheMarkedPictures();
    }
}

// The check at start decodes every picture: those the window reads ahead are taken from there, the
// others handed to the accessors, so that no file is decoded twice. Each is still the picture of its
// own file, shown as ever, also once the files are gone.
TEST_F(PicturesTest, PicturesCheckedAtStartAreShownWithoutReadingTheirFilesAgain)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    ASSERT_TRUE(copyTree(kResources, bundle.path()));
    Paths::setResourcesFolderOverride(bundle.path());
    std::vector<int> first(12);
    std::iota(first.begin(), first.end(), 0);
    Pictures::readAhead(first);
    std::vector<std::pair<QString, QImage>> decoded;
    EXPECT_EQ(DataCheck::checkAtStart(bundle.path(), Pictures::readingAheadNow(), &decoded), QList<DataCheck::Problem>());
    EXPECT_EQ(decoded.size(), Pictures::kTable.size() - first.size()) << "a picture read ahead was decoded again";
    Pictures::takeDecoded(std::move(decoded));
    for (const Pictures::Info& info : Pictures::kTable)
        ASSERT_TRUE(QFile::remove(QDir(bundle.path()).filePath(QString::fromUtf8(info.file))));
    checkWhiteIsTransparentExactlyInTheMarkedPictures();
}

TEST_F(PicturesTest, AMissingFileGivesNoPictureUntilItIsPutBack)
{
    QTemporaryDir bundle;
    Paths::setResourcesFolderOverride(bundle.path());
    // Read ahead while it is missing: nothing to take then, and it is looked for again later.
    Pictures::readAhead({kXMark});
    const QPixmap& missing = Pictures::X_Mark();
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(Pictures::X_Mark().isNull());

    const QString copy = QDir(bundle.path()).filePath(fileOf(kXMark));
    ASSERT_TRUE(QFile::copy(QDir(kResources).filePath(fileOf(kXMark)), copy));
    Pictures::readAhead({kXMark});
    const QPixmap& loaded = Pictures::X_Mark();
    EXPECT_FALSE(loaded.isNull());
    EXPECT_EQ(&loaded, &missing);

    // Loaded once: the file is not read again.
    const qint64 key = loaded.cacheKey();
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(Pictures::X_Mark().cacheKey(), key);
    EXPECT_FALSE(Pictures::X_Mark().isNull());

    Paths::setResourcesFolderOverride(bundle.filePath(QStringLiteral("no such folder")));
    EXPECT_TRUE(Pictures::redpower().isNull());
}
