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
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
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
    WholeFile::catchFileSizeSignal();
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

// A write never replaces what is not a file: a save over a link to a device, as root, would
// replace the device. Tried on a named pipe and a folder of the test's own, behind links too.
TEST(WholeFileWriteOver, WhatIsNotAFileIsLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
    ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("to pipe"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("to folder"))));
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {
        {"pipe", "It is a named pipe (FIFO), not a file."},
        {"to pipe", "It is a named pipe (FIFO), not a file."},
        {"folder", "It is a folder, not a file."},
        {"to folder", "It is a folder, not a file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeFile::write(dir.filePath(QString::fromUtf8(c.name)), "bytes"), QString::fromUtf8(c.why));
    }
    struct stat entry {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode)) << "the pipe is still a pipe";
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("to pipe"))).isSymLink());
}

// Reading: a regular file (or a link to one) of at most the largest size is read whole; anything
// else is refused with what it is. Named pipes and /dev/zero are in the window tests, which guard
// against a reader that would wait or read without end.
TEST(WholeFileRead, RegularFilesUpToTheLargestAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    writeFile(at("file"), QByteArray(100, 'f'));
    writeFile(at("empty"), QByteArray());
    writeFile(at("large"), QByteArray(64 * 1024 + 1, 'l'));
    ASSERT_TRUE(QFile::link(at("file"), at("link")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), at("null")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(at("socket"));
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        qint64 largest;
        std::optional<QByteArray> bytes;
        const char* why;
    } cases[] = {
        {"file", 100, QByteArray(100, 'f'), ""},
        {"file", 99, std::nullopt, "It is larger than such a file can be (at most 99 bytes)."},
        {"empty", 0, QByteArray(), ""},
        {"link", 100, QByteArray(100, 'f'), ""},
        {"large", 64 * 1024, std::nullopt, "It is larger than such a file can be (at most 64 KB)."},
        {"large", 65035, std::nullopt, "It is larger than such a file can be (at most 65035 bytes)."},
        {"null", 100, std::nullopt, "It is a device, not a file."},
        {"folder", 100, std::nullopt, "It is a folder, not a file."},
        {"socket", 100, std::nullopt, "It is a socket, not a file."},
        {"none", 100, std::nullopt, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of at most " + std::to_string(c.largest));
        QString why;
        EXPECT_EQ(WholeFile::read(at(c.name), c.largest, &why), c.bytes);
        EXPECT_EQ(why, QString::fromUtf8(c.why));
        QFile opened;
        const bool regular = c.bytes || QByteArray(c.why).startsWith("It is larger");
        EXPECT_EQ(WholeFile::openRegular(at(c.name), opened, &why), regular) << "its size aside";
    }
    // Where what follows the fields is no fault, a longer file gives its first bytes.
    EXPECT_EQ(WholeFile::readFirst(at("large"), 10), QByteArray(10, 'l'));
    QFile opened;
    ASSERT_TRUE(WholeFile::openRegular(at("file"), opened));
    EXPECT_EQ(opened.read(3), "fff");
    ::close(listening);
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
    WholeFile::catchFileSizeSignal();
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
