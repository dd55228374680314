// Every reader of a file the user picks or Vorn finds, given something that is not a file (a named
// pipe, a link to /dev/zero, a folder) or a file larger than its kind can be: a box names the file
// and says what it is, nothing waits for a pipe's writer and nothing reads without end. A reader
// that went back to a blocking open or an unlimited read fails here rather than hanging the test
// (see NotAFile.h).

#include "app/DataFolders.h"
#include "app/PreferencesFile.h"
#include "device/PresetRecord.h"
#include "documents/CommentsLink.h"
#include "documents/DocumentFiles.h"
#include "documents/FcbBits.h"
#include "documents/OpenedFile.h"
#include "editor/PresetListBuilders.h"
#include "editor/ReferenceList.h"
#include "tests/support/NotAFile.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

enum class Entry { Pipe, LinkToZero, Folder, TooLarge };

// Puts the entry at path; what it keeps alive goes with the returned object.
std::shared_ptr<void> make(Entry entry, const QString& path, qint64 largest)
{
    QDir().mkpath(QFileInfo(path).path());
    switch (entry) {
    case Entry::Pipe: {
        auto pipe = std::make_shared<NamedPipe>(path);
        EXPECT_TRUE(pipe->made()) << path.toStdString();
        return pipe;
    }
    case Entry::LinkToZero:
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        return std::make_shared<ZeroReadLimit>();
    case Entry::Folder: EXPECT_TRUE(QDir().mkpath(path)); return {};
    case Entry::TooLarge: writeFile(path, QByteArray(largest + 1, '\x05')); return {};
    }
    return {};
}

const char* said(Entry entry)
{
    switch (entry) {
    case Entry::Pipe: return "It is a named pipe (FIFO), not a file.";
    case Entry::LinkToZero: return "It is a device, not a file.";
    case Entry::Folder: return "It is a folder, not a file.";
    case Entry::TooLarge: return "It is larger than such a file can be (at most ";
    }
    return "";
}

QString inFolder(const char* folder, const char* name)
{
    return QDir(DataFolders::folder(folder)).filePath(QString::fromUtf8(name));
}

struct Reader {
    const char* what;
    std::function<QString(VornHarness&)> path; // where the entry is put
    qint64 largest;                            // 0: a longer file is no fault
    // Reads the entry; nothing for a reader that runs when the window opens.
    std::function<void(VornHarness&, mainWND*, const QString& path)> read;
};

// Answers the next open dialog with the path and runs the command.
auto picked(void (*command)(mainWND*))
{
    return [command](VornHarness& h, mainWND* w, const QString& path) {
        h.ui.fileAnswers.push_back(path);
        command(w);
    };
}

} // namespace

TEST(FilesThatAreNotFiles, EveryReaderNamesWhatItRefuses)
{
    const auto home = [](const char* name) {
        return [name](VornHarness& h) { return QDir(h.home()).filePath(QString::fromUtf8(name)); };
    };
    const Reader readers[] = {
        {"File > Open", home("x.syx"), OpenedFile::kLargestFile, picked([](mainWND* w) { w->OpenSYXFile(); })},
        {"Comments > Open", home("notes.txt"), DocumentFiles::kLargestDocument,
         picked([](mainWND* w) { w->notesOpenFileMenu(); })},
        {"Comments > Merge", home("merge.txt"), DocumentFiles::kLargestDocument,
         picked([](mainWND* w) { w->notesMergeFile(); })},
        {"the linked comments file", [](VornHarness&) { return inFolder(DataFolders::kComments, "Live"); },
         DocumentFiles::kLargestDocument,
         [](VornHarness&, mainWND* w, const QString&) {
             auto record = PresetRecord::kAllOff;
             CommentsLink::embed(record, QStringLiteral("Live"));
             std::copy(record.begin(), record.end(), GLOBAL_VARS::gFCB.begin() + 99 * 16);
             w->notesOpenFile();
         }},
        {"Import FCB-Bits", home("bits.fpp"), FcbBits::kLargestFile,
         picked([](mainWND* w) { w->_FileImportFCBBits_Action(); })},
        {"a V-AMP file", home("vamp.syx"), PresetListBuilders::kLargestVampFile,
         picked([](mainWND* w) { w->buildPresetListVAMP(); })},
        {"a PODxt bundle", home("pod.l6b"), PresetListBuilders::kLargestPodxtFile,
         picked([](mainWND* w) { w->buildPresetListPODxt(); })},
        {"a reference list", [](VornHarness&) { return inFolder(DataFolders::kPresetReference, "Pipe list"); },
         ReferenceList::kLargestFile,
         [](VornHarness&, mainWND* w, const QString&) {
             w->buildRefFilePU();
             const int row = w->refFilePU->findText(QStringLiteral("Pipe list"));
             ASSERT_GE(row, 0);
             // Chosen afresh, also where the popup already stood on it.
             w->refFilePU->setCurrentIndex(-1);
             w->refFilePU->setCurrentIndex(row);
         }},
        // The only list there, so the one the window loads as it opens.
        {"the reference list shown at start",
         [](VornHarness&) { return inFolder(DataFolders::kPresetReference, "Opening list"); },
         ReferenceList::kLargestFile, {}},
        {"the preferences file", [](VornHarness&) { return preferencesPath(); }, 0, {}},
    };
    for (const Reader& reader : readers) {
        for (const Entry entry : {Entry::Pipe, Entry::LinkToZero, Entry::Folder, Entry::TooLarge}) {
            if (entry == Entry::TooLarge && reader.largest == 0)
                continue;
            SCOPED_TRACE(std::string(reader.what) + ": " + said(entry));
            VornHarness h({.withFcb = false, .prepare = {}});
            const QString path = reader.path(h);
            std::shared_ptr<void> kept;
            if (!reader.read)
                kept = make(entry, path, reader.largest);
            auto* w = h.open();
            if (reader.read) {
                h.ui.boxes.clear();
                kept = make(entry, path, reader.largest);
                reader.read(h, w, path);
            }
            if (auto* pipe = entry == Entry::Pipe ? static_cast<NamedPipe*>(kept.get()) : nullptr) {
                EXPECT_FALSE(pipe->releasedAWaitingOpen()) << "the open waited for a writer";
            }
            EXPECT_EQ(h.ui.boxes.size(), 1u);
            const QString text = h.ui.boxes.empty() ? QString() : h.ui.boxes[0].text;
            EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << "names the file: " << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String(said(entry)))) << text.toStdString();
            // Taken away before the window closes and saves: whatever a save would do with it,
            // /dev/zero is not the test's to risk.
            EXPECT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
            h.closeQuietly();
        }
    }
}
