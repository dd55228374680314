// mainWND's data files and SysEx files: Open, Save, Save As, Save As SYSEX and the question
// about unsaved data. Every write goes through QSaveFile, so a failed write leaves the old
// file whole and is reported; nothing changes before a file has been judged.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/DumpCodec.h"
#include "documents/DocumentFiles.h"
#include "documents/OpenedFile.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString kCorrupted = QStringLiteral("The file select appears to be corrupted. Can not be processed.");
} // namespace

void mainWND::showDocumentTitle(const QString& name) { setWindowTitle(name); }

bool mainWND::handleAskSaveChanges()
{
    const auto answer = DocumentFiles::askSave(this, QStringLiteral("Do you want to save changes to this document before closing?"),
                                               QStringLiteral("If you don't save, your changes will be lost. "));
    if (answer == DocumentFiles::SaveAnswer::Save)
        return !handleVornSave(); // a save that did not happen keeps everything as it was
    return answer == DocumentFiles::SaveAnswer::Cancel;
}

bool mainWND::dataAndNotesMayBeReplaced()
{
    if (GLOBAL_VARS::gMadeChanges && handleAskSaveChanges())
        return false;
    return notesMayBeReplaced();
}

namespace {
// Writes the data-file image; on success the file is the document's file.
bool writeDataFile(mainWND* w, const QString& path)
{
    const auto image = OpenedFile::dataFileImage(GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal);
    if (!DocumentFiles::writeFile(w, path, QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()))))
        return false;
    w->fcbFile = path;
    GLOBAL_VARS::gSetWindowModified(w, false);
    w->showDocumentTitle(QFileInfo(path).fileName());
    return true;
}

QString askDataFile(mainWND* w)
{
    return DocumentFiles::askSaveFile(w, QStringLiteral("Save Vorn Data File"),
                                      DataFolders::folder(DataFolders::kDataFolder) + QStringLiteral("/Vorn Data"),
                                      QStringLiteral("Vorn data (*.fcb)"), QStringLiteral("fcb"));
}
} // namespace

bool mainWND::handleVornSave()
{
    if (!fcbFile.isEmpty())
        return writeDataFile(this, fcbFile);
    const QString path = askDataFile(this);
    return !path.isEmpty() && writeDataFile(this, path);
}

bool mainWND::handleVornSaveAs()
{
    const QString path = askDataFile(this);
    if (path.isEmpty()) {
        fcbFile.clear(); // the next Save asks where to save
        return false;
    }
    return writeDataFile(this, path);
}

bool mainWND::sendSYSEXToFile()
{
    const QString path = DocumentFiles::askSaveFile(
        this, QStringLiteral("Save SYSEX Data File"),
        DataFolders::folder(DataFolders::kDataFolder) + QStringLiteral("/SYSEX Data.syx"),
        QStringLiteral("SysEx files (*.syx)"), QStringLiteral("syx"));
    if (path.isEmpty())
        return false;
    return DocumentFiles::writeFile(this, path,
                                    QByteArray(reinterpret_cast<const char*>(sysexFCB.data()), qsizetype(sysexFCB.size())));
}

bool mainWND::OpenSYXFile()
{
    // Changed data are saved or dropped before another document replaces them.
    if (GLOBAL_VARS::gMadeChanges && handleAskSaveChanges())
        return false;
    const bool anyFile = UI::instance().keyboardModifiers().testFlag(Qt::ShiftModifier);
    const QString path = UI::instance().openFileName(
        this, QStringLiteral("Select a Sysex or Vorn file"), DataFolders::folder(DataFolders::kDataFolder),
        anyFile ? QStringLiteral("All files (*)") : QStringLiteral("SysEx or Vorn files (*.syx *.fcb)"));
    if (path.isEmpty())
        return false;
    const auto bytes = DocumentFiles::readFile(this, path, OpenedFile::kLargestFile);
    if (!bytes)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->constData());
    const OpenedFile::Kind kind = OpenedFile::judge({data, static_cast<std::size_t>(bytes->size())});
    if (kind == OpenedFile::Kind::Refused) {
        UI::message(this, kCorrupted);
        return false;
    }
    if (!notesMayBeReplaced())
        return false;

    buildDefaultNotes();
    if (kind == OpenedFile::Kind::Dump) {
        // Unpacking also reads the comments linked in preset 99.
        buildFCBListSysx(data, static_cast<int>(bytes->size()));
        // Save writes a data file: it must ask where rather than overwrite this dump or an older file.
        fcbFile.clear();
    } else {
        std::copy_n(data, GLOBAL_VARS::kMemorySize, GLOBAL_VARS::gFCB.begin());
        std::copy_n(data + GLOBAL_VARS::kMemorySize, GLOBAL_VARS::kChannelCount, GLOBAL_VARS::gFCBGlobal.begin());
        showChannelPopups();
        buildDefaultMatrixList(0, 99, true);
        fcbFile = path;
        notesOpenFile();
    }
    showDocumentTitle(QFileInfo(path).fileName());
    selectFirstPreset();
    // The memory now holds the file as it is on disk: changes dropped with "Don't Save" are gone.
    GLOBAL_VARS::gSetWindowModified(this, false);
    return true;
}
