// Files the program writes on its own (the preferences at closing, debug files): a write
// that fails says which file and why, once, and destroys nothing.

#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "device/MyMidiPort.h"
#include "tests/support/VornHarness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(LinkWrites, PreferencesThatCannotBeWrittenAtClosingSaySoOnce)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    // A plain file where the configuration folder belongs.
    const QString config = QFileInfo(preferencesPath()).absolutePath();
    QDir(config).removeRecursively();
    QDir().mkpath(QFileInfo(config).absolutePath());
    QFile blocker(config);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    h.open();
    h.closeQuietly();
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to save Vorn Preferences.\n")));
    EXPECT_EQ(mainWND::existing(), nullptr); // closing went on
    EXPECT_TRUE(QFileInfo(config).isFile());
}

TEST(LinkWrites, ADebugFileThatCannotBeWrittenIsReportedOnceARun)
{
    VornHarness h;
    auto* w = h.open();
    const QString blocked = h.home() + QStringLiteral("/not-a-folder");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MyMidiPort::setDebugFolderOverride(blocked + QStringLiteral("/debug"));
    const std::uint8_t message[] = {0xF0, 0x00, 0x20, 0x32, 0x01, 0x0C, 0x00, 0x10, 0xF7};
    w->midiPort->dumpSysex(message, 9);
    w->midiPort->dumpA0(message, 9);
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Unable to save Debug_Midi_Sysex_0.\n")));
    EXPECT_EQ(w->midiPort->debugCounter, 1);
}
