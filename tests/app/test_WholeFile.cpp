#include "app/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {
// While set, the rename that puts a written file in the old one's place fails as on a file
// system that refuses it, so the commit of a whole, well written file fails.
bool renamesFail = false;
} // namespace

// Stands in for the C library's rename within this test program (Qt finds this one first).
extern "C" int rename(const char* from, const char* to) noexcept
{
    if (renamesFail) {
        errno = EXDEV;
        return -1;
    }
    using Rename = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real ? real(from, to) : (errno = ENOSYS, -1);
}

// A folder holding one file, "file", with old content that a write replaces or leaves.
class WholeFileWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(path, old);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray old = QByteArray(1000, 'o');
};

TEST_F(WholeFileWrite, ReplacesTheFileWholeOrLeavesTheOldOneAndSaysWhy)
{
    const QByteArray next(3000, 'n');
    EXPECT_EQ(WholeFile::write(path, next), QString());
    EXPECT_EQ(readFile(path), next);
    EXPECT_EQ(WholeFile::write(path, QByteArray()), QString()) << "an empty file is a file";
    EXPECT_EQ(readFile(path), QByteArray());

    // A write past the limit fails with its reason rather than ending the program, as Vorn
    // arranges at start.
    WholeFile::ignoreFileSizeSignal();
    writeFile(path, old);
    for (const rlim_t room : {rlim_t(0), rlim_t(1), rlim_t(2999)}) {
        SCOPED_TRACE(room);
        QString reason;
        {
            // The disk fills up before, at the start of and one byte before the end of the write.
            FileSizeLimit limit(room);
            ASSERT_TRUE(limit.set());
            reason = WholeFile::write(path, next);
        }
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_NE(reason, QStringLiteral("Unknown error")) << "the reason is the system's";
        EXPECT_EQ(readFile(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
    }
    EXPECT_FALSE(WholeFile::write(dir.filePath(QStringLiteral("no folder/file")), next).isEmpty());
}

TEST_F(WholeFileWrite, AFailedCommitLeavesTheOldFileAndSaysWhy)
{
    renamesFail = true;
    const QString reason = WholeFile::write(path, QByteArray(3000, 'n'));
    renamesFail = false;
    EXPECT_FALSE(reason.isEmpty()) << "a commit that fails is no write";
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
}

namespace {
// Whether SIGXFSZ is in the mask of one of the signal lines ("SigIgn:", "SigCgt:") of a
// /proc/<pid>/status text.
bool fileSizeSignalIn(const QByteArray& status, const QByteArray& line)
{
    for (const QByteArray& l : status.split('\n'))
        if (l.startsWith(line))
            return (l.mid(line.size()).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1;
    ADD_FAILURE() << "no " << line.constData() << " line";
    return true;
}
} // namespace

// The browser and the mail program are started by Vorn (through the desktop's opener): in them a
// write past the file-size limit ends the program as it does everywhere else, whatever Vorn does
// with the signal for itself. Asked of the child's own status, started both ways Qt starts programs.
TEST(WholeFileSignal, ProgramsStartedFromVornHaveTheFileSizeSignalAtItsDefault)
{
    WholeFile::ignoreFileSizeSignal();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "started detached" : "started as a child");
        const QString out = dir.filePath(detached ? QStringLiteral("detached") : QStringLiteral("child"));
        QProcess p;
        p.setProgram(QStringLiteral("cat"));
        p.setArguments({QStringLiteral("/proc/self/status")});
        p.setStandardOutputFile(out);
        if (detached) {
            ASSERT_TRUE(p.startDetached());
        } else {
            p.start();
            ASSERT_TRUE(p.waitForFinished(10000));
        }
        QByteArray status;
        for (int wait = 0; wait < 1500 && !status.contains("SigCgt:"); ++wait) {
            QThread::msleep(20);
            status = readFile(out);
        }
        ASSERT_TRUE(status.contains("SigCgt:")) << status.constData();
        EXPECT_FALSE(fileSizeSignalIn(status, "SigIgn:")) << "not ignored";
        EXPECT_FALSE(fileSizeSignalIn(status, "SigCgt:")) << "not caught";
    }
}
