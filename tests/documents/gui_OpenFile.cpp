// File > Open: data files and SysEx files judged by their length.

#include "app/GLOBAL_VARS.h"
#include "tests/support/VornHarness.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray dumpBytes(std::uint8_t fill)
{
    std::array<std::uint8_t, 1600> presets;
    presets.fill(fill);
    std::array<std::uint8_t, 10> channels{};
    channels[3] = 5;
    std::array<std::uint8_t, 22> switches{};
    DumpCodec::Dump d{};
    DumpCodec::build(d, presets, channels, switches, 1);
    return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
}
} // namespace

TEST(OpenFile, JudgedByLength)
{
    const QByteArray dump = dumpBytes(0x21);
    QByteArray data(1610, '\x33');
    data[1603] = 7; // channel of PC4
    QByteArray foreign = dump.left(2351);
    foreign[1] = 0x7E;
    QByteArray headless = dump;
    headless[0] = 0x00; // a 2352-byte file is a dump whatever it holds

    struct Case {
        const char* name;
        QByteArray bytes;
        std::uint8_t expectedPresetByte; // 0x44: memory unchanged
        bool refused;
        bool becomesDataFile;
    } cases[] = {
        {"dump.syx", dump, 0x21, false, false},
        {"headless.syx", headless, 0x21, false, false},
        {"noF7.syx", dump.left(2351), 0x21, false, false},
        {"longer.syx", dump + QByteArray(5, '\x01'), 0x21, false, false},
        {"foreign.syx", foreign, 0x44, true, false},
        {"data.fcb", data, 0x33, false, true},
        {"short.fcb", data.left(100), 0x44, true, false},
    };
    for (const Case& c : cases) {
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        const QString path = h.home() + QLatin1Char('/') + QLatin1String(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        GLOBAL_VARS::gFCB.fill(0x44);
        const QString title = w->windowTitle();
        h.ui.fileAnswers.push_back(path);
        w->_FileOpen_Action();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GLOBAL_VARS::gFCB[100], c.expectedPresetByte);
        EXPECT_EQ(h.ui.boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(h.ui.boxes[0].text, QStringLiteral("The file select appears to be corrupted. Can not be processed."));
        }
        EXPECT_EQ(w->fcbFile, c.becomesDataFile ? path : QString());
        EXPECT_EQ(w->windowTitle(), c.becomesDataFile ? QString::fromLatin1(c.name) + QStringLiteral("[*]") : title);
        if (c.becomesDataFile) {
            EXPECT_EQ(GLOBAL_VARS::gFCBGlobal[3], 7);
        }
    }
}

TEST(OpenFile, CancelForgetsTheDataFileAndKeepsTheMemory)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->fcbFile = QStringLiteral("/somewhere/old.fcb");
    GLOBAL_VARS::gFCB.fill(0x44);
    w->_FileOpen_Action();
    EXPECT_TRUE(w->fcbFile.isEmpty());
    EXPECT_EQ(GLOBAL_VARS::gFCB[0], 0x44);
}
