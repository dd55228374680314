// mainWND's data files and comments: what start-up, closing and the device link need.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/DumpCodec.h"
#include "documents/CommentsLink.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QSaveFile>
#include <QTableWidget>
#include <algorithm>
#include <optional>

namespace {
std::span<std::uint8_t, 16> linkRecord()
{
    return std::span<std::uint8_t, 16>(GLOBAL_VARS::gFCB.data() + CommentsLink::kLinkPreset * 16, 16);
}

QString commentsPath(const QString& name) { return DataFolders::folder(DataFolders::kComments) + QLatin1Char('/') + name; }

void setComment(QTableWidget* list, int row, const QString& text)
{
    if (QTableWidgetItem* item = list->item(row, 1))
        item->setText(text);
    else
        list->setItem(row, 1, new QTableWidgetItem(text));
}

// A file that could not be read or written: its name and the system's reason.
void fileError(QWidget* parent, const QString& verb, const QString& path, const QString& reason)
{
    UI::message(parent, QStringLiteral("Unable to ") + verb + QLatin1Char(' ') + QFileInfo(path).fileName() +
                            QStringLiteral(".") + QLatin1Char('\n') + reason);
}

// A comments file: one comment per line, presets 0 to 98, as notesSaveLB writes them.
std::optional<QStringList> readComments(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

void showComments(QTableWidget* list, const QStringList& lines)
{
    for (int p = 0; p < CommentsLink::kLinkPreset; ++p)
        setComment(list, p, p < lines.size() ? lines[p] : QString());
}

constexpr qsizetype kDataFileSize = GLOBAL_VARS::kMemorySize + GLOBAL_VARS::kChannelCount; // 1610
} // namespace

void mainWND::buildDefaultNotes()
{
    notesLB->clearContents();
    notesLB->setRowCount(GLOBAL_VARS::kPresetCount);
    for (int p = 0; p < GLOBAL_VARS::kPresetCount; ++p) {
        auto* label = new QTableWidgetItem(QStringLiteral("%1 - %2").arg(p / 10, 2, 10, QLatin1Char('0')).arg(p % 10 + 1));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        notesLB->setItem(p, 0, label);
        setComment(notesLB, p, p == CommentsLink::kLinkPreset ? QStringLiteral("Untitled") : QString());
    }
    GLOBAL_VARS::gNotesFileName = QStringLiteral("Untitled");
    GLOBAL_VARS::gOldNotesName = QStringLiteral("Untitled");
    notesLB->scrollToTop();
}

bool mainWND::noteTestPresetUsed() const
{
    return !PresetRecord::allElementsOff(
        std::span<const std::uint8_t, 16>(GLOBAL_VARS::gFCB.data() + CommentsLink::kLinkPreset * 16, 16));
}

void mainWND::notesOpenFile()
{
    if (noteTestPresetUsed())
        return;
    const QString name = CommentsLink::extract(linkRecord());
    // A record that was never named reads as control characters: it names no file.
    if (!CommentsLink::isFileName(name))
        return;
    GLOBAL_VARS::gNotesFileName = name;
    GLOBAL_VARS::gOldNotesName = name;
    setComment(notesLB, CommentsLink::kLinkPreset, name);
    const auto lines = readComments(commentsPath(name));
    if (!lines)
        return;
    showComments(notesLB, *lines);
    if (footBoardGB[6])
        footBoardGB[6]->setVisible(true);
}

namespace {
enum class SaveAnswer { Save, DontSave, Cancel };

SaveAnswer askSave(QWidget* parent, const QString& message, const QString& explanation)
{
    const int answer = UI::instance().messageBox(
        parent, message + QStringLiteral("\n\n") + explanation,
        {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}, 0, 2);
    return answer == 0 ? SaveAnswer::Save : answer == 1 ? SaveAnswer::DontSave : SaveAnswer::Cancel;
}
} // namespace

bool mainWND::handleAskSaveChanges()
{
    const SaveAnswer answer = askSave(this, QStringLiteral("Do you want to save changes to this document before closing?"),
                                      QStringLiteral("If you don't save, your changes will be lost. "));
    if (answer == SaveAnswer::Save)
        return !handleVornSave(); // a save that did not happen keeps the document open
    return answer == SaveAnswer::Cancel;
}

bool mainWND::noteAskSaveChanges()
{
    const SaveAnswer answer = askSave(this, QStringLiteral("Do you want to save changes to your Comments before closing?"),
                                      QStringLiteral("If you don't save, your note changes will be lost. "));
    if (answer == SaveAnswer::Save) {
        notesSaveLB();
        if (GLOBAL_VARS::gMadeNoteChanges)
            notesSaveAsMenu();
        return GLOBAL_VARS::gMadeNoteChanges; // still unsaved: as Cancel
    }
    return answer == SaveAnswer::Cancel;
}

bool mainWND::handleVornSave()
{
    QString path = fcbFile;
    if (path.isEmpty()) {
        path = UI::instance().saveFileName(this, QStringLiteral("Save"),
                                           DataFolders::folder(DataFolders::kDataFolder) + QStringLiteral("/Untitled.fcb"),
                                           QStringLiteral("Vorn data (*.fcb)"));
        if (path.isEmpty())
            return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data()), GLOBAL_VARS::kMemorySize) !=
            GLOBAL_VARS::kMemorySize ||
        file.write(reinterpret_cast<const char*>(GLOBAL_VARS::gFCBGlobal.data()), GLOBAL_VARS::kChannelCount) !=
            GLOBAL_VARS::kChannelCount ||
        !file.commit()) {
        fileError(this, QStringLiteral("save"), path, file.errorString());
        return false;
    }
    fcbFile = path;
    GLOBAL_VARS::gSetWindowModified(this, false);
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

void mainWND::notesSaveLB()
{
    if (GLOBAL_VARS::gNotesFileName == QLatin1String("Untitled")) {
        GLOBAL_VARS::gMadeNoteChanges = true;
        return;
    }
    // The comments stay marked unsaved when the file cannot be written, so closing asks again.
    QSaveFile file(commentsPath(GLOBAL_VARS::gNotesFileName));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (int p = 0; p < CommentsLink::kLinkPreset; ++p) {
            const QTableWidgetItem* item = notesLB->item(p, 1);
            file.write((item ? item->text() : QString()).toUtf8() + '\n');
        }
        if (file.commit()) {
            GLOBAL_VARS::gMadeNoteChanges = false;
            return;
        }
    }
    GLOBAL_VARS::gMadeNoteChanges = true;
    fileError(this, QStringLiteral("save"), file.fileName(), file.errorString());
}

void mainWND::notesSaveAsMenu()
{
    const QString path = UI::instance().saveFileName(
        this, QStringLiteral("Comments Name"),
        DataFolders::folder(DataFolders::kComments) + QStringLiteral("/Untitled"),
        QStringLiteral("Text (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    GLOBAL_VARS::gNotesFileName = QFileInfo(path).fileName().left(CommentsLink::kMaxName);
    notesSaveLB();
}

// ---------------------------------------------------------------- opening and saving files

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
        fileError(this, QStringLiteral("open"), path, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    buildDefaultNotes();

    // Judged by length: 2352 is a dump; a dump without its F7, or with bytes after it,
    // must start with the Behringer header; a data file holds at least its 1610 bytes.
    const auto size = bytes.size();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const bool behringer = size >= 4 && bytes.startsWith(QByteArrayLiteral("\xF0\x00\x20\x32"));
    const bool dump = size == DumpCodec::kDumpSize || (size >= DumpCodec::kMinReadable && behringer);
    // A shorter file would leave part of the memory unread: it is refused rather than half taken.
    const bool dataFile = size >= kDataFileSize && size < DumpCodec::kMinReadable;
    if (!dump && !dataFile) {
        UI::message(this, QStringLiteral("The file select appears to be corrupted. Can not be processed."));
        return;
    }
    if (dump) {
        buildFCBListSysx(data, static_cast<int>(size));
    } else {
        std::copy_n(data, GLOBAL_VARS::kMemorySize, GLOBAL_VARS::gFCB.begin());
        std::copy_n(data + GLOBAL_VARS::kMemorySize, GLOBAL_VARS::kChannelCount, GLOBAL_VARS::gFCBGlobal.begin());
        showChannelPopups();
        buildDefaultMatrixList(0, 99, true);
        setWindowTitle(QFileInfo(path).fileName());
        // Save writes the data-file image: only a data file may become the file it writes to,
        // so a SysEx file is never overwritten with another format.
        fcbFile = path;
    }
    selectFirstPreset();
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
        file.write(reinterpret_cast<const char*>(sysexFCB.data()), size) != size || !file.commit())
        fileError(this, QStringLiteral("save"), path, file.errorString());
}

// ---------------------------------------------------------------- comments files and the link

void mainWND::notesOpenFileMenu()
{
    const QString path = UI::instance().openFileName(this, QStringLiteral("Open Comments"),
                                                     DataFolders::folder(DataFolders::kComments),
                                                     QStringLiteral("Comments (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    const auto lines = readComments(path);
    if (!lines) {
        fileError(this, QStringLiteral("open"), path, QFile(path).errorString());
        return;
    }
    showComments(notesLB, *lines);
    GLOBAL_VARS::gNotesFileName = QFileInfo(path).fileName().left(CommentsLink::kMaxName);
}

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
