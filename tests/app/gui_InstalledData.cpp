// Where the program finds its bundled files: share/vorn beside its bin folder, in the build tree as
// in an installed tree under any prefix; the check that an install runs (`vorn --check-data`); and
// the desktop id and icon the windows carry.

#include "VornVersion.h"
#include "app/App.h"
#include "app/DataCheck.h"
#include "app/DataFolders.h"
#include "app/Pictures.h"
#include "device/DefaultImage.h"
#include "platform/Paths.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kSource = QStringLiteral(VORN_SOURCE_DIR);


} // namespace

TEST(InstalledData, TheDataFolderIsShareVornBesideTheProgramsFolder)
{
    struct Case {
        const char* program;
        const char* data;
    } cases[] = {
        {"/usr/bin", "/usr/share/vorn"},
        {"/usr/local/bin/", "/usr/local/share/vorn"},
        {"/opt/vorn/bin", "/opt/vorn/share/vorn"},
        {"/home/ann/.local/bin", "/home/ann/.local/share/vorn"},
        // A packager's staging tree (DESTDIR) and the build tree are laid out the same way.
        {"/tmp/stage/usr/bin", "/tmp/stage/usr/share/vorn"},
        {"/home/ann/vorn/build/bin", "/home/ann/vorn/build/share/vorn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Paths::dataFolderFor(QString::fromUtf8(c.program)), QString::fromUtf8(c.data)) << c.program;
}

// The build tree is laid out as an installed one, so the program finds everything in it as it
// will after `cmake --install`.
TEST(InstalledData, TheBuildTreeHoldsEveryFileWhereTheProgramLooks)
{
    Paths::setResourcesFolderOverride({});
    const QString programFolder = QCoreApplication::applicationDirPath();
    ASSERT_TRUE(programFolder.endsWith(QStringLiteral("/bin"))) << programFolder.toStdString();
    const QString expected = QDir::cleanPath(programFolder + QStringLiteral("/../share/vorn"));
    EXPECT_EQ(Paths::resourcesFolder(), expected);
    EXPECT_EQ(Paths::helpFolder(), expected + QStringLiteral("/Help"));
    EXPECT_EQ(DataCheck::check(Paths::resourcesFolder(), Paths::helpFolder()), QList<DataCheck::Problem>());
    EXPECT_EQ(DataCheck::checkAtStart(Paths::resourcesFolder()), QList<DataCheck::Problem>());
    // Tests move the data folder elsewhere; the help page stays with the program.
    Paths::setResourcesFolderOverride(kSource + QStringLiteral("/Resources"));
    EXPECT_EQ(Paths::resourcesFolder(), kSource + QStringLiteral("/Resources"));
    EXPECT_EQ(Paths::helpFolder(), expected + QStringLiteral("/Help"));
    Paths::setResourcesFolderOverride({});
}

// Each kind of bundled file, taken away or spoilt in an otherwise whole tree, is named, and only it;
// the check at start names those of the default image and the pictures as well, each picture decoded
// whole as the window shows it.
TEST(InstalledData, TheCheckNamesEachFileThatIsMissingOrSpoilt)
{
    const QString picture = QString::fromUtf8(Pictures::kTable[20].file);
    const QString digit = QString::fromUtf8(Pictures::kTable[Pictures::kFirstDigit].file);
    const QString controls = QString::fromUtf8(DataFolders::kBuiltInLists[3].resourceFile);
    const QString programs = QString::fromUtf8(DataFolders::kBuiltInLists[6].resourceFile);
    ASSERT_STREQ(DataFolders::kBuiltInLists[6].folder, DataFolders::kPresetReference);
    const QString image = QString::fromUtf8(DefaultImage::kFileName);
    const QString icon = Paths::iconFile(48);
    const QString help = QStringLiteral("Help/Vorn_Help.html");
    const auto remove = [](const QString& path) { return QFile::remove(path); };
    const auto cutTo = [](qint64 size) { return [size](const QString& path) { return QFile::resize(path, size); }; };
    const auto cutBy = [](qint64 bytes) {
        return [bytes](const QString& path) { return QFile::resize(path, QFileInfo(path).size() - bytes); };
    };
    const auto append = [](const char* text) {
        return [text](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::Append) && f.write(text) > 0;
        };
    };
    const auto replaceBy = [](const char* text) {
        return [text](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) > 0;
        };
    };
    const auto pictureOf = [](int w, int h) {
        return [w, h](const QString& path) {
            QImage other(w, h, QImage::Format_RGB32);
            other.fill(Qt::red);
            return QFile::remove(path) && other.save(path, "PNG");
        };
    };
    // A pipe or /dev/zero taken for a file gives the test a few bytes and its end, never a wait
    // or a read without end.
    std::unique_ptr<NamedPipe> pipe;
    const ZeroReadLimit zeroReadLimit;
    const auto pipeFor = [&pipe](const QString& path) {
        pipe.reset();
        pipe = QFile::remove(path) ? std::make_unique<NamedPipe>(path) : nullptr;
        return pipe && pipe->made();
    };
    const auto zeroFor = [](const QString& path) {
        return QFile::remove(path) && QFile::link(QStringLiteral("/dev/zero"), path);
    };
    struct Case {
        const char* what;
        QString file; // relative to share/vorn
        std::function<bool(const QString& path)> spoil;
        bool missing;  // else damaged
        bool atStart;  // the check at start sees it too
    } cases[] = {
        {"picture removed", picture, remove, true, true},
        {"picture that is no picture", picture, replaceBy("not a picture"), false, true},
        {"picture of another size", picture, pictureOf(55, 111), false, true},
        {"picture cut short", picture, cutTo(200), false, true},
        {"bank digit whose header is whole but whose picture data is cut", digit, cutInsidePictureData, false, true},
        {"list removed", controls, remove, true, false},
        {"list cut inside its last line", controls, cutBy(2), false, false},
        {"list emptied", controls, cutTo(0), false, false},
        {"list with a line that is no entry", controls, append("Volume,7\n"), false, false},
        {"control list with a maximum above 127", controls, append("7,Volume,0,128\n"), false, false},
        {"program list with program 0", programs, append("0,None\n"), false, false},
        {"list entry without its remark", controls, append("7,\n"), false, false},
        {"list entry of five columns", controls, append("7,Volume,0,127,1\n"), false, false},
        {"picture that is a named pipe", picture, pipeFor, false, true},
        {"default image that is a link to /dev/zero", image, zeroFor, false, true},
        {"help page that is a folder", help, [](const QString& path) { return QFile::remove(path) && QDir().mkpath(path); },
         false, false},
        {"default image removed", image, remove, true, true},
        {"default image emptied", image, cutTo(0), false, true},
        {"default image cut to 100 bytes", image, cutTo(100), false, true},
        {"default image one byte long", image, append("x"), false, true},
        {"icon of the wrong size", icon, pictureOf(32, 32), false, false},
        {"help page removed", help, remove, true, false},
        {"help page cut short", help, cutTo(4000), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString data = installData(prefix.path());
        ASSERT_FALSE(data.isEmpty());
        ASSERT_EQ(DataCheck::check(data, data + QStringLiteral("/Help")), QList<DataCheck::Problem>());
        const QString path = QDir(data).filePath(c.file);
        ASSERT_TRUE(c.spoil(path));
        const QList<DataCheck::Problem> found = DataCheck::check(data, data + QStringLiteral("/Help"));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].path, path);
        EXPECT_EQ(found[0].fault.isEmpty(), c.missing) << found[0].fault.toStdString();
        const QList<DataCheck::Problem> atStart = DataCheck::checkAtStart(data);
        EXPECT_EQ(atStart.size(), c.atStart ? 1 : 0);
        if (c.atStart && !atStart.isEmpty()) {
            EXPECT_EQ(atStart[0].path, path);
        }
    }
}

TEST(InstalledData, AnEmptyFolderLacksEveryFile)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QList<DataCheck::Problem> absent = DataCheck::check(empty.path(), empty.path());
    const auto expected = Pictures::kTable.size() + DataFolders::kBuiltInLists.size() + 1 + Paths::kIconSizes.size() + 1;
    EXPECT_EQ(static_cast<std::size_t>(absent.size()), expected);
    for (const DataCheck::Problem& p : absent)
        EXPECT_TRUE(p.fault.isEmpty()) << p.path.toStdString();
    EXPECT_EQ(absent.last().path, QDir(empty.path()).filePath(QStringLiteral("Vorn_Help.html")));
    EXPECT_EQ(DataCheck::describe(absent.last()), QDir(empty.path()).filePath(QStringLiteral("Vorn_Help.html")) + QStringLiteral(" is missing"));
}

// The desktop ties the windows to the desktop entry by its id, and shows the window icon where
// it does not look the entry up. X takes every size of a window's icon when the window is made, so
// the icon comes once a window is on screen, and reaches the windows made before.
TEST(InstalledData, TheWindowsCarryTheDesktopIdAndEveryIconSize)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(VORN_APP_ID));
    QApplication::setWindowIcon(QIcon()); // as at start, whatever windows this process showed before
    App::giveWindowIconOnceOnScreen();
    QWidget window;
    window.winId();
    ASSERT_TRUE(window.windowHandle());
    EXPECT_TRUE(window.windowHandle()->icon().isNull()) << "made with an icon: all its files read before the window shows";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle()->icon().isNull(); }));
    const QIcon icon = window.windowHandle()->icon();
    for (const int size : Paths::kIconSizes) {
        SCOPED_TRACE(size);
        const QImage file(QDir(kSource + QStringLiteral("/Resources")).filePath(Paths::iconFile(size)));
        ASSERT_EQ(file.size(), QSize(size, size));
        EXPECT_TRUE(file.hasAlphaChannel()) << "the tile's corners show what lies behind";
        EXPECT_EQ(qAlpha(file.pixel(0, 0)), 0);
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32));
    }
}
