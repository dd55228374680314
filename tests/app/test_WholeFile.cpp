#include "app/WholeFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WholeFile, ReplacesTheFileWholeOrLeavesTheOldOneAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray old(1000, 'o');
    writeFile(path, old);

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
