// What the menus call of subsystems that are still to come: the documents and comments,
// the reference-list builders, tap tempo, the update check and the loopback test.
// Each service here either does its whole job where that job is small and plain, or tells
// the user that the feature is not available yet. None pretends to have done more; when a
// subsystem arrives, its file takes over the definitions from here.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/DumpCodec.h"
#include "documents/CommentsLink.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTableWidget>

namespace {

constexpr int kDataFileSize = GLOBAL_VARS::kMemorySize + GLOBAL_VARS::kChannelCount; // 1610

void notAvailable(QWidget* parent, const QString& feature)
{
    UI::message(parent, feature + QStringLiteral(" is not available in this version of Vorn yet."));
}

void setComment(QTableWidget* list, int row, const QString& text)
{
    if (QTableWidgetItem* item = list->item(row, 1))
        item->setText(text);
    else
        list->setItem(row, 1, new QTableWidgetItem(text));
}

std::span<std::uint8_t, 16> linkRecord()
{
    return std::span<std::uint8_t, 16>(GLOBAL_VARS::gFCB.data() + CommentsLink::kLinkPreset * GLOBAL_VARS::kRecordSize,
                                       16);
}

bool isSysexDump(const QByteArray& bytes)
{
    return bytes.size() >= DumpCodec::kMinReadable && static_cast<std::uint8_t>(bytes[0]) == 0xF0;
}

} // namespace

// ---------------------------------------------------------------- data and SysEx files

void mainWND::OpenSYXFile()
{
    const QString path = UI::instance().openFileName(this, QStringLiteral("Select a Sysex or Vorn file"),
                                                     DataFolders::folder(DataFolders::kDataFolder),
                                                     QStringLiteral("Vorn or SysEx files (*.fcb *.syx);;All files (*)"));
    fcbFile.clear();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UI::message(this, QStringLiteral("Unable to open ") + QFileInfo(path).fileName() + QStringLiteral(".") +
                              QLatin1Char('\n') + file.errorString());
        return;
    }
    const QByteArray bytes = file.read(DumpCodec::kDumpSize + 1);
    const bool sysex = isSysexDump(bytes);
    if (!sysex && bytes.size() != kDataFileSize) {
        UI::message(this, QFileInfo(path).fileName() +
                              QStringLiteral(" is neither a Vorn data file nor an FCB1010 SysEx file."));
        return;
    }

    buildDefaultNotes();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (sysex) {
        buildFCBListSysx(data, static_cast<int>(bytes.size()));
    } else {
        std::copy_n(data, GLOBAL_VARS::kMemorySize, GLOBAL_VARS::gFCB.begin());
        std::copy_n(data + GLOBAL_VARS::kMemorySize, GLOBAL_VARS::kChannelCount, GLOBAL_VARS::gFCBGlobal.begin());
    }
    if (!sysex) {
        showChannelPopups();
        buildDefaultMatrixList(0, 99, true);
    }
    selectFirstPreset();
    GLOBAL_VARS::gSetWindowModified(this, false);
    setWindowTitle(QFileInfo(path).fileName());
    // Save writes the data-file image: only a data file may become the file it writes to,
    // so a SysEx file is never overwritten with another format.
    if (!sysex)
        fcbFile = path;
}

bool mainWND::handleVornSaveAs()
{
    const QString kept = fcbFile;
    fcbFile.clear(); // handleVornSave asks for a file when there is none
    if (handleVornSave())
        return true;
    fcbFile = kept;
    return false;
}

void mainWND::sendSYSEXToFile()
{
    const QString path = UI::instance().saveFileName(
        this, QStringLiteral("Save SYSEX Data File"),
        DataFolders::folder(DataFolders::kDataFolder) + QStringLiteral("/SYSEX Data.syx"),
        QStringLiteral("SysEx files (*.syx)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    const auto size = static_cast<qint64>(sysexFCB.size());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(sysexFCB.data()), size) != size || !file.commit()) {
        UI::message(this, QStringLiteral("Unable to save ") + QFileInfo(path).fileName() + QStringLiteral(".") +
                              QLatin1Char('\n') + file.errorString());
    }
}

void mainWND::fcbBitImport() { notAvailable(this, QStringLiteral("Importing FCB-Bits")); }

void mainWND::fcbBitExport() { notAvailable(this, QStringLiteral("Exporting FCB-Bits")); }

// ---------------------------------------------------------------- comments files

void mainWND::notesOpenFileMenu()
{
    const QString path = UI::instance().openFileName(this, QStringLiteral("Open Comments"),
                                                     DataFolders::folder(DataFolders::kComments),
                                                     QStringLiteral("Comments (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        UI::message(this, QStringLiteral("Unable to open ") + QFileInfo(path).fileName() + QStringLiteral(".") +
                              QLatin1Char('\n') + file.errorString());
        return;
    }
    // One comment per line, presets 0 to 98, as notesSaveLB writes them.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int p = 0; p < CommentsLink::kLinkPreset; ++p)
        setComment(notesLB, p, p < lines.size() ? lines[p] : QString());
    GLOBAL_VARS::gNotesFileName = QFileInfo(path).fileName().left(CommentsLink::kMaxName);
}

void mainWND::notesMergeFile() { notAvailable(this, QStringLiteral("Merging comments files")); }

void mainWND::notesLINK()
{
    // A preset in use cannot carry a name.
    if (noteTestPresetUsed())
        return;
    if (GLOBAL_VARS::gNotesFileName == QLatin1String("Untitled"))
        notesSaveAsMenu();
    else
        notesSaveLB();
    const QString name = GLOBAL_VARS::gNotesFileName;
    if (name == QLatin1String("Untitled"))
        return; // no name given
    CommentsLink::embed(linkRecord(), name);
    GLOBAL_VARS::gOldNotesName = name;
    setComment(notesLB, CommentsLink::kLinkPreset, name);
    buildDefaultMatrixList(0, 99, false);
    GLOBAL_VARS::gSetWindowModified(this, true);
}

void mainWND::notesUnlink()
{
    const QString untitled = QStringLiteral("Untitled");
    // A preset in use holds values, not a name: those stay.
    if (!noteTestPresetUsed()) {
        CommentsLink::embed(linkRecord(), untitled);
        buildDefaultMatrixList(0, 99, false);
        GLOBAL_VARS::gSetWindowModified(this, true);
    }
    setComment(notesLB, CommentsLink::kLinkPreset, untitled);
}

// ---------------------------------------------------------------- reference lists, tap tempo

void mainWND::buildPresetListVAMP() { notAvailable(this, QStringLiteral("Creating a V-AMP preset list")); }

void mainWND::buildPresetListPODxt() { notAvailable(this, QStringLiteral("Creating a PODxt preset list")); }

void mainWND::handleTapWindow() { notAvailable(this, QStringLiteral("Setting a tap tempo")); }

// ---------------------------------------------------------------- update check, loopback test

void mainWND::CheckForUpdates(bool quiet)
{
    // A quiet check only speaks when a newer version is offered, which cannot happen yet.
    if (!quiet)
        notAvailable(this, QStringLiteral("Checking for updates"));
}

void mainWND::showLoopbackWND() { notAvailable(this, QStringLiteral("The MIDI loopback test")); }
