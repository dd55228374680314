/*
 * These tests exercise the setup that builds Vorn's folder tree under XDG_DATA_HOME and seeds the
 * built-in reference lists into it from a resources folder, reached through
 * GLOBAL_VARS::gSetupSupportFolders. The fixture points XDG_DATA_HOME at a not-yet-existing folder
 * inside a temporary folder, sets a known umask, overrides the resources folder and clears the
 * cached built-in texts; TearDown undoes each step. start() stands for a new program run: it
 * clears that cache and runs the setup again. Snapshots of every entry's kind, mode, size,
 * modification time and bytes show that repeat runs change nothing. Separate tests check the list
 * files' format and gRBPermissions.
 */
#include "app/DataFolders.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <set>
#include <vector>

#include <map>
#include <sys/stat.h>
#include <tuple>

namespace {

// The built-in texts as they are in the source tree, used as the reference for what seeding must
// copy.
const QString kResources = QStringLiteral(VORN_SOURCE_DIR "/Resources");

// The mask 07777 keeps the permission bits, including the setuid, setgid and sticky bits, and
// drops the file-type bits. The value 0xFFFF for a failed stat lies outside that range, so a
// missing path never matches an expected mode.
unsigned mode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

// The marker text stands in for a file that cannot be opened, so a missing file never compares
// equal to an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened and every byte was written. Empty bytes give true, which is how
// the tests make empty files.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Everything under a folder that a run could change: kind, mode, size, modification time, bytes.
using Snapshot = std::map<QString, std::tuple<bool, unsigned, qint64, qint64, QByteArray>>;
// The walk is recursive and includes hidden and system entries. Keying by full path makes two
// snapshots equal only if the same paths exist with the same five values.
Snapshot snapshot(const QString& root)
{
    Snapshot s;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        // Nanoseconds since the epoch. For example, 2 s and 5 ns give 2000000005. Including the
        // time catches a file rewritten with the same bytes.
        const qint64 mtime = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        // Folders store empty bytes, since only files have contents to compare.
        s[path] = {info.isDir(), mode(path), info.size(), mtime, info.isDir() ? QByteArray() : contents(path)};
    }
    return s;
}

// Where seeding puts a list: its folder inside the Vorn tree, under its file name.
QString seededPath(const DataFolders::BuiltInList& list)
{
    return QDir(DataFolders::folder(list.folder)).filePath(QString::fromUtf8(list.fileName));
}

// The bytes are read from the source resources regardless of any override, so they stay the
// reference when a test points the program elsewhere.
QByteArray resourceBytes(const DataFolders::BuiltInList& list)
{
    return contents(QDir(kResources).filePath(QString::fromUtf8(list.resourceFile)));
}

// Each test gets its own application-data folder (a missing one, nested in a temporary folder)
// and a fresh start of the built-in texts.
class DataFoldersTest : public ::testing::Test {
protected:
    // XDG_DATA_HOME is set before anything asks QStandardPaths for it. The final assertion
    // confirms Qt now returns the test's folder, so no test can write into the real one.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        savedXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataFolder()));
        // The umask call returns the previous mask, which TearDown puts back; 022 gives a known
        // starting point for permission checks.
        savedMask = ::umask(022);
        Paths::setResourcesFolderOverride(kResources);
        // A text cached by an earlier test would otherwise be reused here.
        DataFolders::resetBuiltInTextsForTests();
        ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), dataFolder());
    }
    // Restores the umask, the variable and the resources override, and clears the cache so the
    // next test starts clean.
    void TearDown() override
    {
        ::umask(savedMask);
        qputenv("XDG_DATA_HOME", savedXdg);
        Paths::setResourcesFolderOverride({});
        DataFolders::resetBuiltInTextsForTests();
    }
    // SetUp never creates this folder, so the first setup must make it and its missing parents.
    QString dataFolder() const { return tmp.filePath(QStringLiteral("home/.local/share")); }
    // A later start of the program: texts are read afresh.
    void start()
    {
        DataFolders::resetBuiltInTextsForTests();
        // The setup's return value, a list of problem lines, is ignored here.
        GLOBAL_VARS::gSetupSupportFolders();
    }

    QTemporaryDir tmp;
    QByteArray savedXdg;
    mode_t savedMask = 022;
};

// The five folders made inside the Vorn folder; the first test expects exactly these five entries
// there.
const char* const kAllFolders[] = {DataFolders::kControlSurfaceReference, DataFolders::kControlReference,
                                   DataFolders::kPresetReference, DataFolders::kDataFolder,
                                   DataFolders::kComments};

} // namespace

// With umask 027, folders get 0777 & ~027 = 0750 and files 0666 & ~027 = 0640. Both the tree and
// the seeded lists must show exactly these modes.
TEST_F(DataFoldersTest, FirstStartCreatesTheTreeAndTheListsWithUmaskPermissions)
{
    ::umask(027);
    start();

    // The data folder was made by the setup too, so it carries the umask as well.
    EXPECT_EQ(mode(dataFolder()), 0750u);
    EXPECT_EQ(mode(DataFolders::vornFolder()), 0750u);
    EXPECT_EQ(QDir(DataFolders::vornFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              5);
    for (const char* name : kAllFolders) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo(DataFolders::folder(name)).isDir());
        EXPECT_EQ(mode(DataFolders::folder(name)), 0750u);
    }
    // Counting seeded lists lets the file count below prove that nothing else was written.
    int seeded = 0;
    for (const auto& list : DataFolders::kBuiltInLists) {
        SCOPED_TRACE(list.fileName);
        const QByteArray expected = resourceBytes(list);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(contents(seededPath(list)), expected);
        EXPECT_EQ(mode(seededPath(list)), 0640u);
        ++seeded;
    }
    // Nothing else was left behind (no temporary files, no stray lists).
    int files = 0;
    for (const char* name : kAllFolders)
        files += QDir(DataFolders::folder(name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size();
    EXPECT_EQ(files, seeded);
}

// A second start must leave every byte, mode and time as it was. A deleted list is then written
// again from its resource.
TEST_F(DataFoldersTest, LaterStartsChangeNothingAndBringBackADeletedList)
{
    start();
    const Snapshot before = snapshot(tmp.path());
    start();
    EXPECT_EQ(snapshot(tmp.path()), before);

    // The first built-in list.
    const auto& mackie = DataFolders::kBuiltInLists[0];
    ASSERT_TRUE(QFile::remove(seededPath(mackie)));
    start();
    EXPECT_EQ(contents(seededPath(mackie)), resourceBytes(mackie));
}

// Before the first start, the test prepares: a folder with 0700, a list edited by hand with 0600,
// an empty list, and a plain file where the comments folder belongs. The setup must keep the first
// two as they are, refill the empty one, and make the remaining folders and lists.
TEST_F(DataFoldersTest, ExistingItemsKeepTheirContentAndPermissions)
{
    const QString control = DataFolders::folder(DataFolders::kControlReference);
    ASSERT_TRUE(QDir().mkpath(control));
    ASSERT_EQ(::chmod(QFile::encodeName(control).constData(), 0700), 0);
    // These names match the file names of built-in lists in the control folder. The edited one
    // must not be overwritten.
    const QString edited = QDir(control).filePath(QStringLiteral("Behringer V-AMP"));
    const QString emptied = QDir(control).filePath(QStringLiteral("Line 6 PODxt"));
    ASSERT_TRUE(writeFile(edited, "7,My volume,0,127\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(edited).constData(), 0600), 0);
    ASSERT_TRUE(writeFile(emptied, {}));
    // A plain file where a folder belongs is left as it is (and named, see below).
    ASSERT_TRUE(writeFile(DataFolders::folder(DataFolders::kComments), "not a folder"));

    start();

    EXPECT_EQ(mode(control), 0700u);
    EXPECT_EQ(contents(edited), QByteArray("7,My volume,0,127\n"));
    EXPECT_EQ(mode(edited), 0600u);
    // An empty file counts as not yet seeded, so the fifth built-in list's text is written into
    // it.
    EXPECT_EQ(contents(emptied), resourceBytes(DataFolders::kBuiltInLists[4])); // left empty: written again
    EXPECT_TRUE(QFileInfo(DataFolders::folder(DataFolders::kComments)).isFile());
    // Another list in the same 0700 folder is still seeded.
    EXPECT_EQ(contents(seededPath(DataFolders::kBuiltInLists[2])), resourceBytes(DataFolders::kBuiltInLists[2]));
    // A blocked comments folder does not stop the data folder from being made.
    EXPECT_TRUE(QFileInfo(DataFolders::folder(DataFolders::kDataFolder)).isDir());
}

// A list whose resource is missing or empty is not written, not even as an empty file. A later
// start with complete resources, and a cleared cache, then seeds it.
TEST_F(DataFoldersTest, AListWhoseTextIsMissingOrEmptyIsSeededByALaterCompleteStart)
{
    // An install that lacks one list and has another one empty.
    QTemporaryDir partial;
    const auto& missing = DataFolders::kBuiltInLists[3];
    const auto& empty = DataFolders::kBuiltInLists[6];
    // Every list but the fourth is copied into the partial resources folder, and the seventh is
    // written with no bytes.
    for (const auto& list : DataFolders::kBuiltInLists) {
        if (&list == &missing)
            continue;
        ASSERT_TRUE(writeFile(partial.filePath(QString::fromUtf8(list.resourceFile)),
                              &list == &empty ? QByteArray() : resourceBytes(list)));
    }
    Paths::setResourcesFolderOverride(partial.path());
    start();
    EXPECT_FALSE(QFileInfo::exists(seededPath(missing)));
    EXPECT_FALSE(QFileInfo::exists(seededPath(empty)));
    EXPECT_TRUE(QFileInfo::exists(seededPath(DataFolders::kBuiltInLists[0])));

    Paths::setResourcesFolderOverride(kResources);
    start();
    EXPECT_EQ(contents(seededPath(missing)), resourceBytes(missing));
    EXPECT_EQ(contents(seededPath(empty)), resourceBytes(empty));
}

// A clean first setup reports no problems. A list truncated to nothing is rewritten on the next
// start. A plain file in place of the Vorn folder then gives exactly one problem line, though none
// of the five folders inside it can be made either.
TEST_F(DataFoldersTest, AListLeftEmptyIsWrittenAgainAndABlockedFolderIsReportedOnce)
{
    // SetUp already cleared the cache, so this call is the test's first start.
    EXPECT_TRUE(GLOBAL_VARS::gSetupSupportFolders().isEmpty());
    const auto& list = DataFolders::kBuiltInLists[0];
    const QString path = QDir(DataFolders::folder(list.folder)).filePath(QString::fromUtf8(list.fileName));
    {
        QFile f(path);
        // Truncate empties the existing seeded file, leaving it present but empty.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // an earlier seed that wrote nothing
    }
    start();
    EXPECT_FALSE(QFileInfo(path).size() == 0);

    // A plain file where the Vorn folder belongs: one line, naming the folder.
    ASSERT_TRUE(QDir(DataFolders::vornFolder()).removeRecursively());
    {
        QFile f(DataFolders::vornFolder());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The cache is cleared directly, since start() would throw away the returned problems.
    DataFolders::resetBuiltInTextsForTests();
    const QStringList problems = GLOBAL_VARS::gSetupSupportFolders();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(DataFolders::vornFolder()));
}

// A folder that cannot be made is named in one line with the reason the system gave.
TEST_F(DataFoldersTest, AFolderThatCannotBeMadeIsNamedWithTheSystemsReason)
{
    struct Case {
        const char* what;
        QString plainFile; // stands where a folder belongs
        QString named;     // the folder the line names
        int error;         // the system's reason
    } cases[] = {
        {"a plain file where a parent of the data folder belongs", tmp.filePath(QStringLiteral("home/.local")),
         dataFolder(), ENOTDIR},
        {"a plain file where the data folder belongs", dataFolder(), DataFolders::vornFolder(), ENOTDIR},
        {"a plain file where the Vorn folder belongs", DataFolders::vornFolder(), DataFolders::vornFolder(), EEXIST},
    };
    // Copied into a vector so the five inner-folder cases can be appended.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Each folder inside it too: the reference lists, the data files and the comments would
    // otherwise go nowhere, unsaid.
    for (const char* name : {DataFolders::kControlSurfaceReference, DataFolders::kControlReference,
                             DataFolders::kPresetReference, DataFolders::kDataFolder, DataFolders::kComments})
        all.push_back({name, DataFolders::folder(name), DataFolders::folder(name), EEXIST});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        // The whole home tree is removed each round, so the previous case's plain file is gone.
        // Every case starts from nothing.
        ASSERT_TRUE(QDir(tmp.filePath(QStringLiteral("home"))).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.plainFile).path()));
        ASSERT_TRUE(writeFile(c.plainFile, "not a folder"));
        // qt_error_string gives the system's text for the error number, so the expected line
        // matches what the setup reports.
        EXPECT_EQ(GLOBAL_VARS::gSetupSupportFolders().join(QLatin1Char('\n')).toStdString(),
                  (QStringLiteral("Unable to create the folder ") + c.named + QStringLiteral(". ") +
                   qt_error_string(c.error))
                      .toStdString());
    }
}

// The accessors are listed in the order of kBuiltInLists, so index i pairs each accessor with its
// list's resource.
TEST_F(DataFoldersTest, BuiltInTextsAreReadOnceAndByTheirOwnFile)
{
    using Accessor = QByteArray (*)();
    const Accessor accessors[] = {DataFolders::MackieControl,       DataFolders::LIVEControlMackie,
                                  DataFolders::BehringerBASSVAMP,   DataFolders::BehringerVAMP,
                                  DataFolders::Line6PODxt,          DataFolders::EHX2880ControlChanges,
                                  DataFolders::DigitechWhammyPresets, DataFolders::EHX2880ProgramChange};
    for (std::size_t i = 0; i < DataFolders::kBuiltInLists.size(); ++i)
        EXPECT_EQ(accessors[i](), resourceBytes(DataFolders::kBuiltInLists[i])) << i;

    // Once read, the texts stay for the run, and so does a text that was not found.
    QTemporaryDir nothing;
    Paths::setResourcesFolderOverride(nothing.path());
    EXPECT_EQ(DataFolders::MackieControl(), resourceBytes(DataFolders::kBuiltInLists[0]));
    DataFolders::resetBuiltInTextsForTests();
    EXPECT_TRUE(DataFolders::MackieControl().isEmpty());
    Paths::setResourcesFolderOverride(kResources);
    EXPECT_TRUE(DataFolders::MackieControl().isEmpty());
}

// Every line of a built-in list is a comment or an entry that the reference-list reader takes:
// a number in the range of the list's kind, a remark, and for control lists min <= max in 0-127.
TEST(BuiltInLists, FollowTheReferenceListFormat)
{
    // Reads the source resources directly, with no fixture, so this checks the files that ship.
    for (const auto& list : DataFolders::kBuiltInLists) {
        SCOPED_TRACE(list.resourceFile);
        QFile f(QDir(kResources).filePath(QString::fromUtf8(list.resourceFile)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.startsWith("//")) << "each list says what it covers";
        // Program-change lists number from 1 to 128; all other kinds from 0 to 127.
        const bool program = std::string_view(list.folder) == DataFolders::kPresetReference;
        const bool control = std::string_view(list.folder) == DataFolders::kControlReference;
        std::set<int> numbers;
        for (const QByteArray& line : text.split('\n')) {
            if (line.isEmpty() || line.startsWith("//"))
                continue;
            SCOPED_TRACE(line.constData());
            EXPECT_FALSE(line.contains('\r'));
            const QList<QByteArray> fields = line.split(',');
            ASSERT_GE(fields.size(), 2);
            bool ok = false;
            const int number = fields[0].toInt(&ok);
            // The number must be written in its plain form: "07" or " 7" parse as 7 but differ
            // from QByteArray::number(7), so they fail.
            EXPECT_TRUE(ok && fields[0] == QByteArray::number(number));
            EXPECT_GE(number, program ? 1 : 0);
            EXPECT_LE(number, program ? 128 : 127);
            EXPECT_FALSE(fields[1].trimmed().isEmpty());
            // A remark holds no comma: program and note rows have two fields, control rows two
            // (no range known) or four.
            if (control && fields.size() != 2) {
                ASSERT_EQ(fields.size(), 4);
                const int min = fields[2].toInt(), max = fields[3].toInt();
                EXPECT_TRUE(min >= 0 && min <= max && max <= 127);
            } else {
                EXPECT_EQ(fields.size(), 2);
            }
            // insert reports false for a number already seen, so a duplicate row fails.
            EXPECT_TRUE(numbers.insert(number).second) << "one row a number";
        }
    }
}

// The cases run in order on one file. Each refused text expects 0755, the mode left by the last
// accepted case, so a refusal must leave the mode unchanged. For example, "5" gives 0005.
TEST(RBPermissions, SetsTheBitsOfAnOctalTextAndRefusesAnythingElse)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("f"));
    ASSERT_TRUE(writeFile(file, "x"));
    const struct {
        const char* text;
        bool ok;
        unsigned mode;
    } cases[] = {
        {"777", true, 0777}, {"640", true, 0640}, {"5", true, 0005}, {"0755", true, 0755},
        {"", false, 0755},   {"8", false, 0755},  {"rw", false, 0755}, {"1000", false, 0755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GLOBAL_VARS::gRBPermissions(file, QString::fromLatin1(c.text)), c.ok);
        EXPECT_EQ(mode(file), c.mode);
    }
    // A file that does not exist gives false.
    EXPECT_FALSE(GLOBAL_VARS::gRBPermissions(tmp.filePath(QStringLiteral("missing")), QStringLiteral("777")));
}
