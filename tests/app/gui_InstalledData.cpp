// Where the program finds its bundled files: share/vorn beside its bin folder, in the build tree as
// in an installed tree under any prefix; the check that an install runs (`vorn --check-data`); and
// the desktop id and icon the windows carry.

#include "VornVersion.h"
#include "app/DataCheck.h"
#include "app/DataFolders.h"
#include "app/Pictures.h"
#include "device/DefaultImage.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSource = QStringLiteral(VORN_SOURCE_DIR);

// Copies every file below from into to, keeping the folders.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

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
    EXPECT_EQ(DataCheck::missing(Paths::resourcesFolder(), Paths::helpFolder()), QStringList());
    // Tests move the data folder elsewhere; the help page stays with the program.
    Paths::setResourcesFolderOverride(kSource + QStringLiteral("/Resources"));
    EXPECT_EQ(Paths::resourcesFolder(), kSource + QStringLiteral("/Resources"));
    EXPECT_EQ(Paths::helpFolder(), expected + QStringLiteral("/Help"));
    Paths::setResourcesFolderOverride({});
}

// Each kind of bundled file, taken away or spoilt in an otherwise whole tree, is named, and only it.
TEST(InstalledData, TheCheckNamesEachFileThatIsMissingOrSpoilt)
{
    const QString picture = QString::fromUtf8(Pictures::kTable[20].file);
    const QString list = QString::fromUtf8(DataFolders::kBuiltInLists[3].resourceFile);
    const QString icon = Paths::iconFile(48);
    struct Case {
        const char* what;
        QString file; // relative to share/vorn
        std::function<bool(const QString& path)> spoil;
    } cases[] = {
        {"picture removed", picture, [](const QString& path) { return QFile::remove(path); }},
        {"picture that does not load", picture,
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("not a picture") > 0;
         }},
        {"list removed", list, [](const QString& path) { return QFile::remove(path); }},
        {"default image emptied", QString::fromUtf8(DefaultImage::kFileName),
         [](const QString& path) { return QFile::resize(path, 0); }},
        {"icon of the wrong size", icon,
         [](const QString& path) {
             QImage small(32, 32, QImage::Format_ARGB32);
             small.fill(Qt::red);
             return QFile::remove(path) && small.save(path, "PNG");
         }},
        {"help page removed", QStringLiteral("Help/Vorn_Help.html"),
         [](const QString& path) { return QFile::remove(path); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(prefix.isValid());
        const QString data = prefix.filePath(QStringLiteral("share/vorn"));
        ASSERT_TRUE(copyTree(kSource + QStringLiteral("/Resources"), data));
        ASSERT_TRUE(copyTree(kSource + QStringLiteral("/Help"), data + QStringLiteral("/Help")));
        ASSERT_EQ(DataCheck::missing(data, data + QStringLiteral("/Help")), QStringList());
        const QString path = QDir(data).filePath(c.file);
        ASSERT_TRUE(c.spoil(path));
        EXPECT_EQ(DataCheck::missing(data, data + QStringLiteral("/Help")), QStringList{path});
    }
}

TEST(InstalledData, AnEmptyFolderLacksEveryFile)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    const QStringList absent = DataCheck::missing(empty.path(), empty.path());
    const auto expected = Pictures::kTable.size() + DataFolders::kBuiltInLists.size() + 1 + Paths::kIconSizes.size() + 1;
    EXPECT_EQ(static_cast<std::size_t>(absent.size()), expected);
    EXPECT_EQ(absent.last(), QDir(empty.path()).filePath(QStringLiteral("Vorn_Help.html")));
}

// The desktop ties the windows to the desktop entry by its id, and shows the window icon where
// it does not look the entry up.
TEST(InstalledData, TheWindowsCarryTheDesktopIdAndEveryIconSize)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(VORN_APP_ID));
    const QIcon icon = QApplication::windowIcon();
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
