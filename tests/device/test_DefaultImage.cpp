/*
 * Checks the built-in default image of the preset memory: that DefaultImage::make() matches the
 * file kept in the source tree byte for byte, what each of its 100 sixteen-byte records holds, and
 * how copyIntoMemory treats a file found in the resources folder. The fixture resets the globals
 * and the image's cached state before each test. The loader test points the resources folder at a
 * temporary directory, and TearDown clears that override again.
 */
#include "app/GLOBAL_VARS.h"
#include "device/DefaultImage.h"
#include "device/PresetRecord.h"
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <optional>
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
        // The temporary directory of the last case is gone by now, so without clearing the
        // override later tests would keep looking in a folder that no longer exists.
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
    // 1600 bytes is 100 records of 16; rec(p) points at record p, so rec(99) starts at byte 1584.
    ASSERT_EQ(image.size(), 1600);
    auto rec = [&](int p) { return reinterpret_cast<const std::uint8_t*>(image.constData()) + p * 16; };
    for (int p = 0; p < 99; ++p) {
        const std::uint8_t* r = rec(p);
        EXPECT_EQ(r[PC1], p); // on, program p
        // Bytes 1 to 4 keep bit 7 set, so only the first program change of each record is on.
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
    // Preset 99 does not follow the pattern of the first 99 and has every element off instead.
    EXPECT_TRUE(allElementsOff(std::span<const std::uint8_t, 16>(rec(99), 16)));
}

// Only a whole image is taken: one cut short, too long, missing or emptied is no image, and the
// memory then holds presets with every element off, never presets made up from part of a file.
TEST_F(DefaultImageTest, OnlyAWholeImageIsCopiedElseEveryElementIsOff)
{
    const QByteArray whole = DefaultImage::make();
    struct Case {
        const char* what;
        std::optional<QByteArray> file; // none: no file
        bool taken;
    } cases[] = {
        {"whole image", whole, true},
        {"cut to 100 bytes", whole.left(100), false},
        {"two records", QByteArray(32, '\x11'), false},
        {"one byte short", whole.left(1599), false},
        {"one byte too many", whole + 'x', false},
        {"emptied", QByteArray(), false},
        {"missing", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cached image and its read count start over for each case, so each case's file is
        // read afresh.
        DefaultImage::resetForTests();
        QTemporaryDir dir;
        Paths::setResourcesFolderOverride(dir.path());
        if (c.file) {
            QFile f(dir.filePath(QStringLiteral("BHNewDefault")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*c.file);
        }
        // Filling the memory with 0x22 first means that a call which wrote nothing fails both the
        // equality check and the all-off check.
        GLOBAL_VARS::gFCB.fill(0x22);
        // Three calls are made, but a present file may be read only once, and a missing file
        // counts as no read.
        for (int i = 0; i < 3; ++i)
            DefaultImage::copyIntoMemory(DefaultImage::BHNewDefault());
        EXPECT_EQ(DefaultImage::readCount(), c.file ? 1 : 0) << "read once, also when refused";
        // An empty BHNewDefault() is how a refused or missing file shows, and the memory then gets
        // all-off records.
        EXPECT_EQ(DefaultImage::BHNewDefault().isEmpty(), !c.taken);
        if (c.taken) {
            EXPECT_TRUE(std::equal(whole.begin(), whole.end(), reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data())));
            continue;
        }
        for (int p = 0; p < 100; ++p)
            ASSERT_TRUE(std::ranges::equal(record(p), kAllOff)) << "preset " << p;
    }
}
