/*
 * These tests cover the binary preferences file: writing and reading back, the exact byte layout
 * of encodePreferences, and reading a file cut short or holding out-of-range values. They also
 * cover long strings, missing files and writes that fail. The golden layout shows strings as a
 * length byte followed by UTF-8 bytes, two-byte big-endian integers, and one-byte flags, in a
 * fixed field order. Reading keeps every field before the cut and leaves later ones at their start
 * values. Raw bytes are read and written with readFile and writeFile. PrintTo lets gtest print a
 * Preferences in failure messages.
 */
#include "app/PreferencesFile.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

// gtest calls this overload to print Preferences values in EXPECT_EQ failures and in
// PrintToString.
void PrintTo(const Preferences& p, std::ostream* os)
{
    *os << "{in '" << p.midiIn.toStdString() << "', out '" << p.midiOut.toStdString() << "', device '"
        << p.deviceNumber.toStdString() << "', window " << p.windowLeft << "," << p.windowTop << ", list '"
        << p.referenceList.toStdString() << "', update " << p.autoUpdateCheck << ", marker " << p.formatMarker
        << ", bases cc/exp/pc " << p.ccBase << "/" << p.expBase << "/" << p.pcBase << ", slow " << p.slowSend
        << ", notes " << p.noteNaming << ", style " << p.sendStyle << ", mini " << p.miniLeft << "," << p.miniTop << "}";
}

namespace {

// Each int becomes one raw byte, so values such as 0xFF can be written out as they appear in the
// golden layout.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QString repeated(const char* utf8, int times)
{
    return QString::fromUtf8(utf8).repeated(times);
}

// No field at its start value.
Preferences everyFieldSet()
{
    // Multi-byte UTF-8 text, a negative position and the int16 maximum 32767 test the string and
    // number encodings at their edges.
    Preferences p;
    p.midiIn = QString::fromUtf8("Ünïcødé MIDI – Port 1 🎸");
    p.midiOut = QString::fromUtf8("Schnittstelle Ausgang ∞");
    p.deviceNumber = "16";
    p.windowLeft = -1200;
    p.windowTop = 32767;
    p.referenceList = QString::fromUtf8("Gitarren-Sounds für Bühne");
    p.autoUpdateCheck = true;
    p.formatMarker = 61;
    p.ccBase = 1;
    p.expBase = 1;
    p.pcBase = 0;
    p.slowSend = true;
    p.noteNaming = 1;
    p.sendStyle = 3;
    p.miniLeft = 812;
    p.miniTop = -20;
    return p;
}

// Each test gets its own temporary folder, removed with the fixture.
class PreferencesFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("Vorn Preferences")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// lowest carries the int16 minimum -32768, and blockL an empty output port. The target folder
// "config" does not exist yet, so writePreferences must create it.
TEST_F(PreferencesFileTest, RoundTripKeepsEveryField)
{
    Preferences lowest;
    lowest.deviceNumber = "1";
    lowest.windowLeft = -32768;
    lowest.windowTop = -1;
    lowest.pcBase = 0;
    lowest.sendStyle = 2;
    Preferences blockL = everyFieldSet();
    blockL.midiOut.clear();
    blockL.sendStyle = 1;

    // The folder does not exist yet, as in a fresh account.
    const QString file = path("config/Vorn Preferences");
    // Each value overwrites the same file. Reading back must give a value equal in every field.
    for (const Preferences& p : {everyFieldSet(), lowest, blockL}) {
        ASSERT_TRUE(writePreferences(file, p));
        EXPECT_EQ(readPreferences(file), p);
    }
}

// Fields not set here keep their start values; the marker is 60 and the program-change base 1. For
// example, left -2 becomes 0xFF 0xFE and top 50 becomes 0x00 0x32, for 30 bytes in all.
TEST_F(PreferencesFileTest, WritesPositionalBigEndianFields)
{
    Preferences p;
    p.midiIn = "A:B";
    p.deviceNumber = "1";
    p.windowLeft = -2;
    p.windowTop = 50;
    p.autoUpdateCheck = true;
    p.sendStyle = 3;
    const QByteArray golden = bytes({
        0x03, 0x41, 0x3A, 0x42, // input port "A:B"
        0x00,                   // no output port
        0x01, 0x31,             // device number "1"
        0xFF, 0xFE,             // left -2
        0x00, 0x32,             // top 50
        0x00,                   // no reference list
        0x01,                   // update check on
        0x00, 0x3C,             // marker 60
        0x00, 0x00,             // control-change base
        0x00, 0x00,             // pedal base
        0x00, 0x01,             // program-change base
        0x00,                   // slow-send flag
        0x00, 0x00,             // note naming
        0x00, 0x03,             // send style Block-S
        0x00, 0x00,             // mini window left: none yet
        0x00, 0x00,             // mini window top
    });

    ASSERT_TRUE(writePreferences(path(), p));
    // Comparing hex text makes a mismatch readable byte by byte in the failure output.
    EXPECT_EQ(readFile(path()).toHex(' '), golden.toHex(' '));
    EXPECT_EQ(readPreferences(path()), p);
}

TEST_F(PreferencesFileTest, TruncatedFileKeepsStartValuesFromTheCutOn)
{
    Preferences full = everyFieldSet();
    full.midiIn = "In";
    full.midiOut = "Out";
    full.referenceList = "R";
    // Byte offsets: in 0-2, out 3-6, device 7-9, left 10-11, top 12-13, list 14-15, update 16,
    // marker 17-18, cc 19-20, exp 21-22, pc 23-24, slow 25, notes 26-27, style 28-29,
    // mini window left 30-31, top 32-33.
    const QByteArray whole = encodePreferences(full);
    // 34 bytes follow from the offsets above: strings "In", "Out", "16" and "R" take 3, 4, 3 and 2
    // bytes.
    ASSERT_EQ(whole.size(), 34);

    using Copy = std::function<void(Preferences&, const Preferences&)>;
    // The copiers are in file order, so copier f copies the f-th field stored.
    const Copy copyField[] = {
        [](Preferences& to, const Preferences& from) { to.midiIn = from.midiIn; },
        [](Preferences& to, const Preferences& from) { to.midiOut = from.midiOut; },
        [](Preferences& to, const Preferences& from) { to.deviceNumber = from.deviceNumber; },
        [](Preferences& to, const Preferences& from) { to.windowLeft = from.windowLeft; },
        [](Preferences& to, const Preferences& from) { to.windowTop = from.windowTop; },
        [](Preferences& to, const Preferences& from) { to.referenceList = from.referenceList; },
        [](Preferences& to, const Preferences& from) { to.autoUpdateCheck = from.autoUpdateCheck; },
        [](Preferences& to, const Preferences& from) { to.formatMarker = from.formatMarker; },
        [](Preferences& to, const Preferences& from) { to.ccBase = from.ccBase; },
        [](Preferences& to, const Preferences& from) { to.expBase = from.expBase; },
        [](Preferences& to, const Preferences& from) { to.pcBase = from.pcBase; },
        [](Preferences& to, const Preferences& from) { to.slowSend = from.slowSend; },
        [](Preferences& to, const Preferences& from) { to.noteNaming = from.noteNaming; },
        [](Preferences& to, const Preferences& from) { to.sendStyle = from.sendStyle; },
        [](Preferences& to, const Preferences& from) { to.miniLeft = from.miniLeft; },
        [](Preferences& to, const Preferences& from) { to.miniTop = from.miniTop; },
    };

    const struct {
        int length;
        int wholeFields;
    } cuts[] = {
        {0, 0},   {1, 0},   {2, 0}, // empty file; string length byte without its text
        {3, 1},   {9, 2},   {10, 3}, {11, 3}, // half an int16
        {14, 5},  {15, 5},  {16, 6}, {17, 7}, {18, 7},
        {19, 8},  {21, 9},  {23, 10}, {25, 11}, {27, 12},
        {29, 13}, {30, 14}, {31, 14}, {32, 15}, {34, 16},
    };
    for (const auto& cut : cuts) {
        writeFile(path(), whole.left(cut.length));
        // Starts from start values; only the whole fields are taken from the full value.
        Preferences expected;
        for (int f = 0; f < cut.wholeFields; ++f)
            copyField[f](expected, full);
        EXPECT_EQ(readPreferences(path()), expected) << "file cut to " << cut.length << " bytes";
    }
}

TEST_F(PreferencesFileTest, OutOfRangeValuesAreReadAsStartValues)
{
    using Change = std::function<void(Preferences&)>;
    // Each case stores everyFieldSet with one change. The read change, applied to the stored
    // values, gives what reading must return.
    const struct {
        const char* what;
        Change stored;
        Change read; // applied to the stored values
    } cases[] = {
        {"send style 4", [](Preferences& p) { p.sendStyle = 4; }, [](Preferences& p) { p.sendStyle = 0; }},
        {"send style -1", [](Preferences& p) { p.sendStyle = -1; }, [](Preferences& p) { p.sendStyle = 0; }},
        {"cc base 2", [](Preferences& p) { p.ccBase = 2; }, [](Preferences& p) { p.ccBase = 0; }},
        {"pedal base -1", [](Preferences& p) { p.expBase = -1; }, [](Preferences& p) { p.expBase = 0; }},
        {"pc base 7", [](Preferences& p) { p.pcBase = 7; }, [](Preferences& p) { p.pcBase = 1; }},
        {"note naming 2", [](Preferences& p) { p.noteNaming = 2; }, [](Preferences& p) { p.noteNaming = 0; }},
        {"note naming -3", [](Preferences& p) { p.noteNaming = -3; }, [](Preferences& p) { p.noteNaming = 0; }},
        {"device 17", [](Preferences& p) { p.deviceNumber = "17"; }, [](Preferences& p) { p.deviceNumber = "1"; }},
        {"device 0", [](Preferences& p) { p.deviceNumber = "0"; }, [](Preferences& p) { p.deviceNumber = "1"; }},
        {"device 01", [](Preferences& p) { p.deviceNumber = "01"; }, [](Preferences& p) { p.deviceNumber = "1"; }},
        {"device empty", [](Preferences& p) { p.deviceNumber.clear(); }, [](Preferences& p) { p.deviceNumber = "1"; }},
        {"device text", [](Preferences& p) { p.deviceNumber = "ch 5"; }, [](Preferences& p) { p.deviceNumber = "1"; }},
        {"device 9 in range", [](Preferences& p) { p.deviceNumber = "9"; }, [](Preferences&) {}},
        // An older release's file: its bases are not taken over, its note naming and send style are.
        {"marker 59", [](Preferences& p) { p.formatMarker = 59; },
         [](Preferences& p) { p.ccBase = 0; p.expBase = 0; p.pcBase = 1; }},
        {"marker 0", [](Preferences& p) { p.formatMarker = 0; },
         [](Preferences& p) { p.ccBase = 0; p.expBase = 0; p.pcBase = 1; }},
        {"marker -1", [](Preferences& p) { p.formatMarker = -1; },
         [](Preferences& p) { p.ccBase = 0; p.expBase = 0; p.pcBase = 1; }},
        {"marker 60", [](Preferences& p) { p.formatMarker = 60; }, [](Preferences&) {}},
    };
    // The same file is overwritten each time, so each case reads only its own bytes.
    for (const auto& c : cases) {
        Preferences stored = everyFieldSet();
        c.stored(stored);
        ASSERT_TRUE(writePreferences(path(), stored));
        Preferences expected = stored;
        c.read(expected);
        EXPECT_EQ(readPreferences(path()), expected) << c.what;
    }
}

// Strings longer than 255 UTF-8 bytes are cut to at most 255 without splitting a character. For
// example, 127 "é" (254 bytes) plus "€" (3 bytes) make 257; cutting at 255 would split "€", so 254
// remain. A 4-byte "🎸" times 64 makes 256 and keeps 63, which is 252.
TEST_F(PreferencesFileTest, LongStringsAreCutAtACharacterBoundary)
{
    const struct {
        QString written;
        QString read;
    } cases[] = {
        {repeated("é", 127) + repeated("€", 1), repeated("é", 127)},       // 257 bytes -> 254
        {"ab" + repeated("é", 127), "ab" + repeated("é", 126)},           // 256 -> 254
        {"a" + repeated("€", 85), "a" + repeated("€", 84)},               // 256 -> 253
        {repeated("€", 86), repeated("€", 85)},                           // 258 -> 255
        {repeated("€", 85), repeated("€", 85)},                           // exactly 255, kept
        {repeated("🎸", 64), repeated("🎸", 63)},                         // 256 -> 252
        {QString(300, QLatin1Char('x')), QString(255, QLatin1Char('x'))}, // 300 -> 255
    };
    for (const auto& c : cases) {
        Preferences written = everyFieldSet();
        // All three strings are set, so each cut is checked and every field after them must still
        // read back right.
        written.midiIn = written.midiOut = written.referenceList = c.written;
        ASSERT_TRUE(writePreferences(path(), written));
        Preferences expected = written;
        expected.midiIn = expected.midiOut = expected.referenceList = c.read;
        // Whole equality also shows that every field after a cut string is still in its place.
        EXPECT_EQ(readPreferences(path()), expected) << c.read.toUtf8().size() << " bytes expected";
    }
}

TEST_F(PreferencesFileTest, NoReadableFileGivesStartValues)
{
    // The values a setting has in a first run, before any file was written.
    const auto isStart = [](const Preferences& p) {
        return p.midiIn.isEmpty() && p.midiOut.isEmpty() && p.deviceNumber.isEmpty() && p.windowLeft == 0
               && p.windowTop == 0 && p.referenceList.isEmpty() && !p.autoUpdateCheck && p.formatMarker == 60
               && p.ccBase == 0 && p.expBase == 0 && p.pcBase == 1 && !p.slowSend && p.noteNaming == 0
               && p.sendStyle == 0;
    };
    // A missing file, an empty path and a folder all read as start values.
    for (const QString& where : {path("missing"), QString(), dir.path()}) {
        const Preferences read = readPreferences(where);
        EXPECT_TRUE(isStart(read)) << where.toStdString() << ": " << ::testing::PrintToString(read);
    }
}

// The folder is made read-only while the file stays writable. The failed write must leave the old
// bytes and no other file behind. A file under a plain file must also fail.
TEST_F(PreferencesFileTest, FailedWriteReturnsFalseAndLeavesTheOldFile)
{
    // The temporary folder is private to its owner; the unprivileged writer below must reach into it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    const QString lockedFolder = path("locked");
    const QString file = lockedFolder + "/Vorn Preferences";
    ASSERT_TRUE(writePreferences(file, everyFieldSet()));
    const QByteArray old = readFile(file);
    // Only the folder stands in the way: the file itself may be written by anyone.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(lockedFolder).constData(), 0555), 0);

    // Root writes into any folder, so the write runs in a child process without privileges.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                std::_Exit(2);
            std::_Exit(writePreferences(file, Preferences{}) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    // The old bytes are still there and the folder holds only the original file, so nothing was
    // left behind.
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(QDir(lockedFolder).entryList(QDir::Files | QDir::Hidden), QStringList{"Vorn Preferences"});
    ::chmod(QFile::encodeName(lockedFolder).constData(), 0755);

    // A folder that cannot be made, because a plain file has its name.
    writeFile(path("plain"), "x");
    // A plain file named "plain" blocks the folder, so the write returns false.
    EXPECT_FALSE(writePreferences(path("plain/Vorn Preferences"), everyFieldSet()));
}
