// mainWND's data files and comments: what start-up, closing and the device link need.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "documents/CommentsLink.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QSaveFile>
#include <QTableWidget>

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
    QFile file(commentsPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int p = 0; p < CommentsLink::kLinkPreset; ++p)
        setComment(notesLB, p, p < lines.size() ? lines[p] : QString());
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
        UI::message(this, QStringLiteral("Unable to save ") + QFileInfo(path).fileName() + QStringLiteral(".") +
                              QLatin1Char('\n') + file.errorString());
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
    QSaveFile file(commentsPath(GLOBAL_VARS::gNotesFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    for (int p = 0; p < CommentsLink::kLinkPreset; ++p) {
        const QTableWidgetItem* item = notesLB->item(p, 1);
        file.write((item ? item->text() : QString()).toUtf8() + '\n');
    }
    if (file.commit())
        GLOBAL_VARS::gMadeNoteChanges = false;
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
