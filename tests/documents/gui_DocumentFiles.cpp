// A save that someone else may overtake: the file is looked at once more as the last step, and
// a version saved meanwhile stays in place, with nothing said (the caller asks about it).

#include "documents/DocumentFiles.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <filesystem>

namespace {
// What the files that this program holds open in `folder`, other than `except`, contain now.
QByteArrayList openFilesIn(const QString& folder, const QString& except)
{
    namespace fs = std::filesystem;
    QByteArrayList contents;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
        const QString target = QString::fromStdString(fs::read_symlink(fd.path(), error).string());
        if (!error && target.startsWith(folder + QLatin1Char('/')) && target != except)
            contents << readFile(QString::fromStdString(fd.path().string()));
    }
    return contents;
}
} // namespace

TEST(DocumentFiles, ASaveOvertakenAtItsLastStepLeavesTheOtherVersion)
{
    using Written = DocumentFiles::Written;
    struct Case {
        const char* what;
        bool otherSaves; // another program saves the file as the new one is about to take its place
        Written result;
        QByteArray after;
    } cases[] = {
        {"nobody else", false, Written::Yes, "new\n"},
        {"another program", true, Written::ChangedMeanwhile, "theirs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Live"));
        writeFile(file, "ours\n");
        auto& ui = ScriptedInteraction::install();
        int looks = 0;
        QByteArrayList waiting;
        const Written written = DocumentFiles::writeFileUnlessChanged(nullptr, file, "new\n", [&] {
            ++looks;
            // The new file is written whole: only its taking the old one's place is left.
            waiting = openFilesIn(dir.path(), file);
            if (c.otherSaves)
                writeFile(file, "theirs\n");
            return readFile(file) == "ours\n";
        });
        EXPECT_EQ(looks, 1);
        EXPECT_EQ(waiting, QByteArrayList{"new\n"});
        EXPECT_EQ(written, c.result);
        EXPECT_EQ(readFile(file), c.after);
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Live")})
            << "nothing of the new file is left";
    }
}
