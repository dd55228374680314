// mainWND's comments: the comments list beside the floor board and the matrix, the comments
// files of the Comments folder, and the name of the linked file kept in preset 99.
//
// The current comments file is kept by its full path (notesFilePath, empty while the comments
// are unnamed) as well as by its name (GLOBAL_VARS::gNotesFileName, "Untitled" while unnamed):
// saves go back to the very file that was opened or saved. A name read from preset 99 only
// ever names a file of the Comments folder, and the link is only ever written for such a file.
// A save first checks that the file is still the one Vorn last read or wrote, and asks before
// it writes over a version that someone else saved meanwhile.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/WholeFile.h"
#include "device/PresetRecord.h"
#include "documents/CommentsFile.h"
#include "documents/CommentsLink.h"
#include "documents/DocumentFiles.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

namespace {
constexpr int kLinkRow = CommentsLink::kLinkPreset;
const QString kUntitled = QStringLiteral("Untitled");
constexpr int kNarrow = 932;
constexpr int kWide = 1264;

std::span<std::uint8_t, 16> linkRecord() { return PresetRecord::record(kLinkRow); }

QString commentsFolder()
{
    const QString folder = DataFolders::folder(DataFolders::kComments);
    QDir().mkpath(folder);
    return folder;
}

QString inCommentsFolder(const QString& name) { return commentsFolder() + QLatin1Char('/') + name; }

bool liesInCommentsFolder(const QString& path)
{
    return QFileInfo(path).absoluteDir() == QDir(commentsFolder());
}

// Writes a cell from code: no change the user made, so it starts no save.
void setCell(mainWND* w, int row, const QString& text)
{
    const QScopedValueRollback fromCode(w->notesFromCode, true);
    QTableWidget* list = w->notesLB;
    if (QTableWidgetItem* item = list->item(row, 1)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    // Comments open for typing only through a click; row 99 never does.
    item->setFlags(row == kLinkRow ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                   : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    list->setItem(row, 1, item);
}

int topRow(const QTableWidget* list) { return std::max(0, list->rowAt(0)); }

void setTopRow(QTableWidget* list, int row)
{
    if (QTableWidgetItem* item = list->item(std::clamp(row, 0, list->rowCount() - 1), 0))
        list->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Said once, when a comments file in another encoding is opened: its next save is UTF-8.
// Windows-1252 is a guess made line by line, for the lines that are not UTF-8.
void tellSavedAsUtf8(QWidget* parent, const QString& path, CommentsFile::Encoding encoding)
{
    const QString name = QFileInfo(path).fileName();
    if (encoding == CommentsFile::Encoding::Windows1252) {
        UI::message(parent, QStringLiteral("\"%1\" has lines that are not UTF-8: they are read as %2, shown as they "
                                           "are and will be saved as UTF-8.")
                                .arg(name, CommentsFile::encodingName(encoding)));
        return;
    }
    UI::message(parent, QStringLiteral("\"%1\" is written in %2. Its comments are shown as they are and "
                                       "will be saved as UTF-8.")
                            .arg(name, CommentsFile::encodingName(encoding)));
}

// Said when a file picked or linked as comments is not text: it is not read, and no save writes to it.
void tellNotText(QWidget* parent, const QString& path)
{
    UI::message(parent, QStringLiteral("\"%1\" is not a text file: Vorn does not read it as comments and leaves it "
                                       "as it is.")
                            .arg(QFileInfo(path).fileName()));
}

struct ReadComments {
    QByteArray bytes;
    CommentsFile::Contents contents;
};

// A comments file read whole; nothing (after telling the user why) when it cannot be read or is not text.
std::optional<ReadComments> readComments(QWidget* parent, const QString& path)
{
    const auto bytes = DocumentFiles::readFile(parent, path);
    if (!bytes)
        return std::nullopt;
    auto contents = CommentsFile::read(*bytes);
    if (!contents) {
        tellNotText(parent, path);
        return std::nullopt;
    }
    return ReadComments{*bytes, std::move(*contents)};
}

const QString kBadName = QStringLiteral(
    "A comments file name has 1 to 16 characters, all of them printable ASCII (no \"/\" or \"\\\"); it does "
    "not start with a dot or end with a blank. Please choose another name.");
} // namespace

// ---------------------------------------------------------------- the list

void mainWND::buildDefaultNotes()
{
    const QScopedValueRollback fromCode(notesFromCode, true);
    notesLB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    notesLB->clearContents();
    notesLB->setRowCount(GLOBAL_VARS::kPresetCount);
    for (int p = 0; p < GLOBAL_VARS::kPresetCount; ++p) {
        auto* label = new QTableWidgetItem(QStringLiteral("%1 - %2").arg(p / 10, 2, 10, QLatin1Char('0')).arg(p % 10 + 1));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        notesLB->setItem(p, 0, label);
        setCell(this, p, p == kLinkRow ? kUntitled : QString());
    }
    GLOBAL_VARS::gNotesFileName = kUntitled;
    GLOBAL_VARS::gOldNotesName = kUntitled;
    notesFilePath.clear();
    notesSeen = {};
    ++notesGeneration;
    notesTouched = false;
    notesLB->scrollToTop();
}

QString mainWND::noteComment(int row) const
{
    const QTableWidgetItem* item = notesLB->item(row, 1);
    return item ? item->text() : QString();
}

void mainWND::setNoteComment(int row, const QString& text)
{
    if (row < 0 || row >= GLOBAL_VARS::kPresetCount)
        return;
    setCell(this, row, CommentsFile::oneLine(text));
    if (row != kLinkRow)
        notesTouched = true;
}

void mainWND::watchCommentChanges()
{
    // A comment changes by a key, a paste from the field's menu or the middle button, a drop or
    // an undo: whatever the way, the list's data change and the save follows two seconds later.
    connect(notesLB->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (notesFromCode || topLeft.row() >= kLinkRow || topLeft.column() > 1 || bottomRight.column() < 1)
                    return;
                if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
                    return;
                noteKeyTimerON = true;
                timerNOTEkeys->start();
                notesTouched = true;
            });
}

bool mainWND::notesSavePending()
{
    if (!timerNOTEkeys->isActive())
        return false;
    timerNOTEkeys_Action();
    return true;
}

namespace {
QStringList commentsOf(const mainWND* w)
{
    QStringList comments;
    for (int p = 0; p < CommentsFile::kComments; ++p)
        comments << w->noteComment(p);
    return comments;
}

void showComments(mainWND* w, const QStringList& comments)
{
    for (int p = 0; p < CommentsFile::kComments; ++p)
        setCell(w, p, p < comments.size() ? CommentsFile::oneLine(comments[p]) : QString());
}
} // namespace

void mainWND::setNoteComments(const QStringList& comments) { showComments(this, comments); }

void mainWND::showNoteCellSelected()
{
    const int p = presetNumber;
    if (PagePanel1->currentIndex() != 0)
        setTopRow(notesLB, topRow(matrixLB));
    else if (p >= 0)
        setTopRow(notesLB, p < 14 ? 0 : p - 13);
    if (p < 0 || p >= GLOBAL_VARS::kPresetCount) {
        notesLB->clearSelection();
        return;
    }
    if (notesLB->currentRow() != p || !notesLB->item(p, 0)->isSelected()) {
        notesLB->clearSelection();
        notesLB->setCurrentCell(p, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void mainWND::showGUISSfromNotes(int row)
{
    if (row < 0 || row >= GLOBAL_VARS::kPresetCount)
        return;
    presetNumber = row;
    bypassNotesCellScroll = true;
    bankNumber = row / 10;
    setFootButton(row % 10);
    showFCBLEDNumber();
    showPresetData();
    bypassNotesCellScroll = false;
    setTopRow(matrixLB, topRow(notesLB));
}

void mainWND::autoShowNotes()
{
    if (windowContent->width() == kNarrow)
        setContentWidth(kWide);
}

void mainWND::notesShowHide_Action() { setContentWidth(windowContent->width() < kNarrow + 1 ? kWide : kNarrow); }

bool mainWND::notesLB_CellClick(int row, int column, QMouseEvent*)
{
    if (row < 0 || row >= GLOBAL_VARS::kPresetCount)
        return false;
    if (column == 0) {
        showGUISSfromNotes(row);
        return false;
    }
    if (row == kLinkRow)
        return true;
    // The comment opens for typing at once, on its own row.
    notesLB->clearSelection();
    notesLB->setCurrentCell(row, 1, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    showGUISSfromNotes(row);
    notesLB->editItem(notesLB->item(row, 1));
    return true;
}

bool mainWND::notesLB_CellKeyDown(int row, int column, QKeyEvent* event)
{
    if (row == kLinkRow)
        return column == 1;
    if (column != 1)
        return false;
    // Every key restarts the count, so the save follows the last key by two seconds.
    noteKeyTimerON = true;
    timerNOTEkeys->start();
    notesTouched = true;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && row + 1 < kLinkRow && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        const int next = row + 1;
        notesLB->clearSelection();
        notesLB->setCurrentCell(next, 1, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        notesLB->editItem(notesLB->item(next, 1));
        showGUISSfromNotes(next);
        return true;
    }
    return false;
}

void mainWND::notesLB_CellLostFocus(int, int) { notesLB->clearSelection(); }

void mainWND::timerNOTEkeys_Action()
{
    timerNOTEkeys->stop();
    noteKeyTimerON = false;
    notesSaveLB();
}

// ---------------------------------------------------------------- writing the current file

namespace {
// Whether the current file may be written over without asking: it is as Vorn last read or
// wrote it, or gone (nothing in it to lose). A file that cannot be read may hold someone's
// comments: it counts as changed, and so does anything at its place that is no plain file
// (a pipe would keep the read waiting for a writer).
bool mayWriteOver(const mainWND* w)
{
    if (!QFileInfo(w->notesFilePath).exists())
        return true;
    const std::optional<QByteArray> bytes = WholeFile::read(w->notesFilePath, DocumentFiles::kLargestDocument);
    return bytes && w->notesSeen.isAsLeft(*bytes);
}

// Writes the comments, and the lines that followed the 99th when their file was read, into a
// file that becomes the current one; every line ends as the lines of that file did (LF for
// comments from no file). With `onlyOverOurs` the file is looked at once more as the very last
// step of the write, and a version that someone else saved meanwhile stays in place.
DocumentFiles::Written writeComments(mainWND* w, const QString& path, const QStringList& comments, bool byteOrderMark,
                                     bool onlyOverOurs = false)
{
    // Something at the file's place that is not a file (a folder, a pipe) cannot be what Vorn
    // left there, and no new file can take its place.
    if (onlyOverOurs && QFileInfo::exists(path) && !QFileInfo(path).isFile())
        return DocumentFiles::Written::ChangedMeanwhile;
    const QByteArray rest = w->notesSeen.rest();
    const QByteArray lineEnd = w->notesSeen.lineEnd();
    const QByteArray bytes = CommentsFile::write(comments, byteOrderMark, rest, lineEnd);
    const auto written = onlyOverOurs
                             ? DocumentFiles::writeFileUnlessChanged(w, path, bytes, [w] { return mayWriteOver(w); })
                             : DocumentFiles::writeFile(w, path, bytes) ? DocumentFiles::Written::Yes
                                                                         : DocumentFiles::Written::Failed;
    if (written != DocumentFiles::Written::Yes)
        return written;
    w->notesFilePath = path;
    w->notesSeen.remember(bytes, comments, rest, lineEnd);
    return written;
}

enum class Saved { Yes, No, Overtaken };

// Reads the file that someone else changed and keeps what was typed since over it. False when
// the file could not be read (the user was told why).
bool reloadKeepingTyped(mainWND* w)
{
    const auto read = readComments(w, w->notesFilePath);
    if (!read)
        return false;
    showComments(w, CommentsFile::keepTyped(w->notesSeen.comments(), commentsOf(w), read->contents.comments));
    w->notesSeen.remember(read->bytes, read->contents.comments, read->contents.rest, read->contents.lineEnd);
    return true;
}

// Saves the comments into the current file. The file is looked at as the very last step of
// the write: when someone else has written it since Vorn last read or wrote it, the user
// chooses to reload it (keeping what was typed) or to write Vorn's comments over it; putting
// the question off leaves the comments unsaved.
Saved saveToCurrentFile(mainWND* w, bool byteOrderMark)
{
    // A save called while the question below is open waits for its answer.
    if (w->notesAsking)
        return Saved::No;
    for (;;) {
        const auto written = writeComments(w, w->notesFilePath, commentsOf(w), byteOrderMark, true);
        if (written != DocumentFiles::Written::ChangedMeanwhile)
            return written == DocumentFiles::Written::Yes ? Saved::Yes : Saved::No;
        // Nothing typed since the last read or write: the other version stays, and nothing is unsaved.
        if (commentsOf(w) == w->notesSeen.comments())
            return Saved::Yes;
        const QString path = w->notesFilePath;
        const unsigned generation = w->notesGeneration;
        w->notesAsking = true;
        // The comments are unsaved while the question is open: whatever would replace them
        // meanwhile (a dump that arrives) asks about them first.
        GLOBAL_VARS::gMadeNoteChanges = true;
        // Putting the question off loses nothing, so it is what Return and Escape do.
        const int answer = UI::instance().messageBox(
            w,
            QStringLiteral("\"%1\" was changed outside this window since Vorn last read or saved it.\n\n"
                           "Reload shows the other version and keeps the comments you typed since. Overwrite "
                           "replaces it with the comments shown here.")
                .arg(QFileInfo(path).fileName()),
            {QStringLiteral("Reload"), QStringLiteral("Overwrite"), QStringLiteral("Cancel")}, 2, 2);
        w->notesAsking = false;
        // Comments read or reset meanwhile are not the ones the question was about.
        if (w->notesGeneration != generation || w->notesFilePath != path)
            return Saved::Overtaken;
        if (answer == 1)
            return writeComments(w, path, commentsOf(w), byteOrderMark) == DocumentFiles::Written::Yes ? Saved::Yes
                                                                                                      : Saved::No;
        if (answer != 0 || !reloadKeepingTyped(w))
            return Saved::No;
        // Nothing typed over the other version: it stays as it is.
        if (commentsOf(w) == w->notesSeen.comments())
            return Saved::Yes;
        // The comments typed go into the reloaded file, which may have changed yet again meanwhile.
    }
}

// Shows the comments of a file just read and makes it the current comments file.
void showReadFile(mainWND* w, const QString& path, const ReadComments& read)
{
    showComments(w, read.contents.comments);
    w->notesFilePath = path;
    w->notesSeen.remember(read.bytes, read.contents.comments, read.contents.rest, read.contents.lineEnd);
    ++w->notesGeneration;
    w->notesTouched = false;
    w->autoShowNotes();
    if (read.contents.notUtf8())
        tellSavedAsUtf8(w, path, read.contents.encoding);
}
} // namespace

// ---------------------------------------------------------------- the link in preset 99

bool mainWND::noteTestPresetUsed() const { return !PresetRecord::allElementsOff(linkRecord()); }

QString mainWND::notesExtractFilename() const { return CommentsLink::extract(linkRecord()); }

bool mainWND::notesEmbedFilename(const QString& name)
{
    // A preset in use holds values, not a name: those stay.
    if (noteTestPresetUsed())
        return false;
    GLOBAL_VARS::gNotesFileName = name;
    CommentsLink::embed(linkRecord(), name);
    GLOBAL_VARS::gSetWindowModified(this, true);
    buildDefaultMatrixList(kLinkRow, kLinkRow, false);
    if (presetNumber >= 0 && presetNumber < GLOBAL_VARS::kPresetCount)
        showPresetData();
    return true;
}

namespace {
// Asks for the name of a comments file until it is one that can be kept and linked, or the
// user cancels (empty). With forLink the name goes into preset 99, where "Untitled" would read
// as no link at all, and the file must lie in the Comments folder, where the link finds it.
QString askCommentsName(mainWND* w, const QString& caption, const QString& suggested, bool forLink)
{
    for (;;) {
        const QString path = UI::instance().saveFileName(w, caption, inCommentsFolder(suggested),
                                                         QStringLiteral("Text (*.txt);;All files (*)"));
        if (path.isEmpty())
            return path;
        if (!CommentsLink::validName(QFileInfo(path).fileName())) {
            UI::message(w, kBadName);
            continue;
        }
        if (forLink && QFileInfo(path).fileName() == kUntitled) {
            UI::message(w, QStringLiteral("\"Untitled\" means that no comments file is linked. Please choose another name."));
            continue;
        }
        if (forLink && !liesInCommentsFolder(path)) {
            UI::message(w, QStringLiteral("A linked comments file is kept in the Comments folder. Please choose a name there."));
            continue;
        }
        return path;
    }
}

// Writes the comments into a file the user chose in a save dialog and makes it the current
// comments file; false when the write failed.
bool saveAsChosen(mainWND* w, const QString& path)
{
    if (writeComments(w, path, commentsOf(w), false) != DocumentFiles::Written::Yes)
        return false;
    GLOBAL_VARS::gNotesFileName = QFileInfo(path).fileName();
    return true;
}
} // namespace

void mainWND::notesLINK()
{
    // A preset in use holds values, not a name: nothing to ask for or write.
    if (noteTestPresetUsed())
        return;
    const QString name = GLOBAL_VARS::gNotesFileName;
    // A file already named is linked as it is, when the link can find it again.
    const bool named = name != kUntitled && CommentsLink::validName(name) &&
                       QFileInfo(notesFilePath) == QFileInfo(inCommentsFolder(name));
    if (named) {
        if (saveToCurrentFile(this, false) != Saved::Yes)
            return;
    } else {
        const QString path = askCommentsName(this, QStringLiteral("Linked Comments Name"), kUntitled, true);
        if (path.isEmpty() || !saveAsChosen(this, path))
            return;
    }
    const QString linked = QFileInfo(notesFilePath).fileName();
    notesEmbedFilename(linked);
    GLOBAL_VARS::gOldNotesName = linked;
    setCell(this, kLinkRow, linked);
    GLOBAL_VARS::gMadeNoteChanges = false;
}

void mainWND::notesUnlink()
{
    notesSavePending();
    const QString name = GLOBAL_VARS::gNotesFileName;
    notesEmbedFilename(kUntitled);
    setCell(this, kLinkRow, kUntitled);
    // The comments keep their file; only the data no longer name it.
    GLOBAL_VARS::gNotesFileName = name;
}

// ---------------------------------------------------------------- comments files

void mainWND::notesOpenFile()
{
    const auto name = CommentsLink::linkedName(linkRecord());
    // Preset 99 in use, no name a file could have, or the "Untitled" that Unlink leaves: no link.
    if (!name || *name == kUntitled)
        return;
    setCell(this, kLinkRow, *name);
    const QString path = inCommentsFolder(*name);
    std::optional<ReadComments> read;
    if (QFileInfo::exists(path)) {
        // A file that cannot be read, or is no comments file, is never written over: the
        // comments and the file they are saved to stay as they are.
        read = readComments(this, path);
        if (!read)
            return;
    }
    GLOBAL_VARS::gNotesFileName = *name;
    GLOBAL_VARS::gOldNotesName = *name;
    if (read) {
        showReadFile(this, path, *read);
        return;
    }
    // The comments stay as they are, with the lines after the 99th and the line end of the file
    // they came from; the next save makes the file.
    notesFilePath = path;
    notesSeen.remember(std::nullopt, commentsOf(this), notesSeen.rest(), notesSeen.lineEnd());
}

void mainWND::notesSaveLB()
{
    // This save writes what the one that typing started would have.
    timerNOTEkeys->stop();
    noteKeyTimerON = false;
    // Comments are named by the file they were opened from or saved to, whatever its name:
    // a file the user saved as "Untitled" is kept up to date like any other.
    if (notesFilePath.isEmpty()) {
        // Comments that were never written into are nothing to keep.
        const QStringList comments = commentsOf(this);
        const bool empty = std::all_of(comments.begin(), comments.end(), [](const QString& c) { return c.isEmpty(); });
        if (notesTouched || !empty)
            GLOBAL_VARS::gMadeNoteChanges = true;
        return;
    }
    // A write that failed or was put off leaves the comments marked unsaved, so closing still asks.
    const Saved saved = saveToCurrentFile(this, true);
    if (saved != Saved::Overtaken)
        GLOBAL_VARS::gMadeNoteChanges = saved != Saved::Yes;
}

bool mainWND::notesSaveAsMenu()
{
    // The new name follows a link only where Link itself could write one: a preset 99 in use
    // holds the user's values, which no name may overwrite. A linked file is kept in the
    // Comments folder, so the link and every later save lead to the file written here.
    const bool carriesLink = noteComment(kLinkRow) != kUntitled && !noteTestPresetUsed();
    const QString path = askCommentsName(this, QStringLiteral("Comments Name"), GLOBAL_VARS::gNotesFileName, carriesLink);
    if (path.isEmpty() || !saveAsChosen(this, path))
        return false;
    const QString name = QFileInfo(path).fileName();
    if (carriesLink && notesEmbedFilename(name))
        setCell(this, kLinkRow, name);
    GLOBAL_VARS::gMadeNoteChanges = false;
    return true;
}

namespace {
// The comments file the user picks for Open or Merge, read whole; nothing when cancelled,
// unreadable or not text.
std::optional<std::pair<QString, ReadComments>> askCommentsFile(mainWND* w)
{
    const QString path = UI::instance().openFileName(w, QStringLiteral("Select a Comments file"), commentsFolder(),
                                                     QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return std::nullopt;
    auto read = readComments(w, path);
    if (!read)
        return std::nullopt;
    return std::pair{path, std::move(*read)};
}
} // namespace

bool mainWND::notesOpenFileMenu()
{
    const auto picked = askCommentsFile(this);
    if (!picked)
        return false;
    const auto& [path, read] = *picked;
    GLOBAL_VARS::gNotesFileName = QFileInfo(path).fileName();
    GLOBAL_VARS::gMadeNoteChanges = false;
    // A merged file is only read; an opened one is written back by the next save.
    showReadFile(this, path, read);
    return true;
}

void mainWND::notesMergeFile()
{
    const auto picked = askCommentsFile(this);
    if (!picked)
        return;
    showComments(this, CommentsFile::merge(commentsOf(this), picked->second.contents.comments));
    notesTouched = true;
    // Unnamed comments stay marked unsaved after the merge, so closing asks about them.
    notesSaveLB();
}

bool mainWND::noteAskSaveChanges()
{
    const auto answer = DocumentFiles::askSave(this, QStringLiteral("Do you want to save changes to your Comments before closing?"),
                                               QStringLiteral("If you don't save, your note changes will be lost. "));
    if (answer == DocumentFiles::SaveAnswer::Save) {
        notesSaveLB();
        if (GLOBAL_VARS::gMadeNoteChanges)
            notesSaveAsMenu();
        return GLOBAL_VARS::gMadeNoteChanges; // still unsaved: as Cancel
    }
    return answer == DocumentFiles::SaveAnswer::Cancel;
}

bool mainWND::notesMayBeReplaced()
{
    notesSavePending();
    if (!GLOBAL_VARS::gMadeNoteChanges)
        return true;
    if (noteAskSaveChanges())
        return false;
    GLOBAL_VARS::gMadeNoteChanges = false; // saved, or dropped by the user
    return true;
}
