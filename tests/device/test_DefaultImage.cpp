#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "device/PresetRecord.h"
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PresetRecord;

class DefaultImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLOBAL_VARS::gResetState();
        DefaultImage::resetForTests();
    }
    void TearDown() override
    {
        Paths::setResourcesFolderOverride({});
        DefaultImage::resetForTests();
    }
};

TEST_F(DefaultImageTest, CommittedImageIsWhatTheGeneratorWrites)
{
    QFile f(QStringLiteral(VORN_SOURCE_DIR "/Resources/BHNewDefault"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), DefaultImage::make());
}

TEST_F(DefaultImageTest, ContentOfTheImage)
{
    const QByteArray image = DefaultImage::make();
    ASSERT_EQ(image.size(), 1600);
    auto rec = [&](int p) { return reinterpret_cast<const std::uint8_t*>(image.constData()) + p * 16; };
    for (int p = 0; p < 99; ++p) {
        const std::uint8_t* r = rec(p);
        EXPECT_EQ(r[PC1], p); // on, program p
        for (int i = 1; i < 5; ++i)
            EXPECT_TRUE(r[i] & 0x80);
        EXPECT_EQ(r[CC1Controller], 0x80);
        EXPECT_EQ(r[CC1Value], 0x00);
        EXPECT_EQ(r[CC2Controller], 0x80);
        EXPECT_EQ(r[CC2Value], 0x00);
        EXPECT_EQ(r[PedalAController], 7);
        EXPECT_EQ(r[PedalAMin], 0);
        EXPECT_EQ(r[PedalAMax], 127);
        EXPECT_EQ(r[PedalBController], 11);
        EXPECT_EQ(r[PedalBMin], 0);
        EXPECT_EQ(r[PedalBMax], 127);
        EXPECT_TRUE(r[Note] & 0x80);
    }
    EXPECT_TRUE(allElementsOff(std::span<const std::uint8_t, 16>(rec(99), 16)));
}

TEST_F(DefaultImageTest, ReadOnceAndCopiedAsFarAsItReaches)
{
    QTemporaryDir dir;
    Paths::setResourcesFolderOverride(dir.path());
    {
        QFile f(dir.filePath(QStringLiteral("BHNewDefault")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(32, '\x11')); // two records only
    }
    GLOBAL_VARS::gFCB.fill(0x22);
    for (int i = 0; i < 3; ++i)
        DefaultImage::copyIntoMemory(DefaultImage::BHNewDefault());
    EXPECT_EQ(DefaultImage::readCount(), 1);
    EXPECT_EQ(GLOBAL_VARS::gFCB[31], 0x11);
    EXPECT_EQ(GLOBAL_VARS::gFCB[32], 0x22);

    // Longer than the memory: cut to it.
    DefaultImage::copyIntoMemory(QByteArray(2000, '\x33'));
    EXPECT_EQ(GLOBAL_VARS::gFCB[1599], 0x33);
}

TEST_F(DefaultImageTest, MissingImageIsTriedOnceAndChangesNothing)
{
    QTemporaryDir dir;
    Paths::setResourcesFolderOverride(dir.path() + QStringLiteral("/absent"));
    GLOBAL_VARS::gFCB.fill(0x44);
    EXPECT_TRUE(DefaultImage::BHNewDefault().isEmpty());
    DefaultImage::copyIntoMemory(DefaultImage::BHNewDefault());
    EXPECT_EQ(GLOBAL_VARS::gFCB[0], 0x44);
    EXPECT_EQ(DefaultImage::readCount(), 0);
}
