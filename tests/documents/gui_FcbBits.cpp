// FCB-Bits export and import on the real main window.

#include "app/GLOBAL_VARS.h"
#include "documents/CommentsLink.h"
#include "documents/FcbBits.h"
#include "documents/exportWND.h"
#include "documents/importWND.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Every preset p holds the byte p in its program-change 1 field.
void numberPresets()
{
    // Only byte 0 of each 16-byte record is set, so preset 40's record starts at byte 640 and
    // holds 40 there; the export tests read records[k][0] to learn which preset went into the
    // file.
    for (int p = 0; p < 100; ++p)
        GLOBAL_VARS::gFCB[std::size_t(p * 16)] = std::uint8_t(p);
}

void choosePreset(mainWND* w, int p)
{
    // The preset number splits into bank and foot button: for 97 this is bank 9 and button 7, and
    // for 7 it is bank 0 and button 7.
    w->bankNumber = p / 10;
    w->setFootButton(p % 10);
    // Runs after both bank and button are set, so the window shows preset p.
    w->showPresetData();
}

// Answers the export dialog with a description and the comments box.
std::function<int(QDialog*)> exportAnswer(const QString& description, bool comments)
{
    // Builds an answer for the harness's dialog queue: it fills the description and the comments
    // box, clicks Save and returns Accepted as the dialog's result.
    return answerAs<exportWND>([=](exportWND* dialog) {
        dialog->commentEF->setPlainText(description);
        dialog->CBsavenotes->setChecked(comments);
        dialog->BTNSave->click();
        return int(QDialog::Accepted);
    });
}
} // namespace

// Which presets land in the file depends on the page. The matrix page writes its selected rows in
// ascending order whatever the order of picking, so {40, 2, 5} gives {2, 5, 40}. The floor board
// page writes the current preset 7 and ignores the selection.
TEST(FcbBitsExport, WhatTheWindowShows)
{
    struct Case {
        const char* what;
        bool matrixPage;
        std::vector<int> selected; // in the order the user picked them
        std::vector<int> written;
    } cases[] = {
        {"matrix rows 40, 2, 5", true, {40, 2, 5}, {2, 5, 40}},
        {"matrix without selection", true, {}, {}},
        {"floor board", false, {40, 2}, {7}},
        {"preset 99", true, {99}, {99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens its own harness.
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        numberPresets();
        choosePreset(w, 7);
        // These are the presets the cases write, other than 99, so every written record except 99
        // has a comment to compare.
        for (int p : {2, 5, 7, 40})
            w->setNoteComment(p, QStringLiteral("note %1").arg(p));
        // Index 1 is the matrix page and index 0 the floor board, as the cases use them.
        w->PagePanel1->setCurrentIndex(c.matrixPage ? 1 : 0);
        w->matrixLB->clearSelection();
        for (int r : c.selected)
            w->matrixLB->selectionModel()->select(w->matrixLB->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        h.ui.dialogAnswers.push_back(exportAnswer(QStringLiteral("Set"), true));
        // The name is answered without an extension; the read below finds the file only under
        // "bits.fpp".
        h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/bits")); // ".fpp" is added
        w->_FileExportFCBBits_Action();
        const auto bits = FcbBits::read(readFile(h.home() + QStringLiteral("/bits.fpp")));
        ASSERT_TRUE(bits);
        EXPECT_EQ(bits->description, QStringLiteral("Set"));
        ASSERT_EQ(bits->records.size(), c.written.size());
        // With the comments box checked, every record carries a comment, even an empty one, so
        // both counts match.
        ASSERT_EQ(bits->comments.size(), static_cast<qsizetype>(c.written.size()));
        for (std::size_t k = 0; k < c.written.size(); ++k) {
            EXPECT_EQ(bits->records[k][0], c.written[k]);
            // Row 99 holds the linked file's name, which is no comment.
            EXPECT_EQ(bits->comments[int(k)],
                      c.written[k] == 99 ? QString() : QStringLiteral("note %1").arg(c.written[k]));
        }
    }
}

// Three exports run in turn. The first has no answer queued. The second answers the export dialog
// with Save but has no file name queued. The third is left with Escape.
TEST(FcbBitsExport, CancelWritesNothing)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    w->_FileExportFCBBits_Action(); // the dialog is closed without Save
    // Save with the comments box unchecked; this is the only one of the three exports that reaches
    // a file dialog.
    h.ui.dialogAnswers.push_back(exportAnswer(QStringLiteral("x"), false));
    w->_FileExportFCBBits_Action(); // the save dialog is cancelled
    // Escape cancels, as in the import dialog; no save dialog follows.
    h.ui.dialogAnswers.push_back(answerAs<exportWND>([](exportWND* dialog) {
        bool cancelled = false;
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [&cancelled](int result) { cancelled = result == QDialog::Rejected; });
        QTest::keyClicks(dialog->commentEF, QStringLiteral("typed"));
        QTest::keyClick(dialog->commentEF, Qt::Key_Escape);
        EXPECT_TRUE(cancelled) << "Escape closes the dialog";
        EXPECT_EQ(dialog->buttonPressed, QStringLiteral("Cancel"));
        // Returns the dialog's own result, which Escape has set, rather than a fixed code.
        return dialog->result();
    }));
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/escaped.fpp"));
    w->_FileExportFCBBits_Action();
    // Each of the three calls opened the export dialog once.
    EXPECT_EQ(h.ui.dialogs.size(), 3u);
    EXPECT_EQ(h.ui.fileDialogs.size(), 1u) << "only the export answered with Save asks for a name";
    // The name queued for the Escape case is never asked for, so no file by that name exists.
    EXPECT_FALSE(QFile::exists(h.home() + QStringLiteral("/escaped.fpp")));
    EXPECT_TRUE(h.ui.boxes.empty());
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

namespace {
// fill is left empty for the drops, which do not go through the clipboard. inserts tells whether
// "pasted" is expected after "kept".
struct PasteCase {
    const char* what;
    std::function<void(QClipboard*)> fill; // what the clipboard or the selection holds
    std::function<void(QPlainTextEdit*)> act;
    bool inserts;
};

void ctrlV(QPlainTextEdit* field) { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); }

void middleButton(QPlainTextEdit* field)
{
    // Clicks near the top right of the viewport, past the end of the one line "kept", so anything
    // pasted lands after it as "keptpasted".
    QTest::mouseClick(field->viewport(), Qt::MiddleButton, {}, QPoint(field->viewport()->width() - 5, 5));
}

// A drag enters, then drops.
void drop(QPlainTextEdit* field, const QMimeData* data)
{
    // The same spot as the middle click, so dropped text also goes after "kept".
    const QPoint at(field->viewport()->width() - 5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    // The drop below is sent whether or not the field accepted the enter event.
    QApplication::sendEvent(field->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(field->viewport(), &dropped);
}

// A drop of data made for it, gone with the drop.
void dropData(QPlainTextEdit* field, QMimeData* data)
{
    // Deletes the data once the drop has been handled; the clipboard cases hand theirs to the
    // clipboard through setMimeData instead.
    const std::unique_ptr<QMimeData> owned(data);
    drop(field, owned.get());
}

QMimeData* textOnly()
{
    // Owned by whoever receives it: the clipboard, or dropData, which deletes it.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("pasted"));
    return data;
}

// Every case gets a fresh, visible dialog whose description holds "kept", with the cursor at its
// end and the focus in the field. The source is filled and the action run only after that.
void expectPastes(const std::vector<PasteCase>& cases)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        exportWND dialog(nullptr);
        dialog.show();
        // Key and mouse events are sent only once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.commentEF->setPlainText(QStringLiteral("kept"));
        // With the cursor at the end, a Ctrl+V paste appends to "kept".
        dialog.commentEF->moveCursor(QTextCursor::End);
        dialog.commentEF->setFocus();
        if (c.fill)
            c.fill(clipboard);
        c.act(dialog.commentEF);
        EXPECT_EQ(dialog.commentEF->toPlainText(), c.inserts ? QStringLiteral("keptpasted") : QStringLiteral("kept"));
    }
    // Clears the clipboard and the selection after the last case, so no later test finds "pasted"
    // left in either.
    clipboard->clear();
    if (clipboard->supportsSelection())
        clipboard->clear(QClipboard::Selection);
}
} // namespace

// Ctrl+V or a drop that brings no text leaves the description as it is; text still goes in. Where
// nothing was copied, X11 hands over mime data with no format at all, the offscreen platform none:
// both kinds of empty source are tried, for a paste and for a drop.
TEST(FcbBitsExport, PastingNothingIntoTheDescriptionLeavesItAsItIs)
{
    // Three Ctrl+V cases and three drop cases: two empty sources and one with text for each.
    expectPastes({
        {"Ctrl+V, clipboard emptied", [](QClipboard* c) { c->clear(); }, ctrlV, false},
        {"Ctrl+V, clipboard with no format", [](QClipboard* c) { c->setMimeData(new QMimeData); }, ctrlV, false},
        {"Ctrl+V, text", [](QClipboard* c) { c->setMimeData(textOnly()); }, ctrlV, true},
        {"a drop that carries nothing", {}, [](QPlainTextEdit* field) { drop(field, nullptr); }, false},
        {"a drop with no format", {}, [](QPlainTextEdit* field) { dropData(field, new QMimeData); }, false},
        {"a drop of text", {}, [](QPlainTextEdit* field) { dropData(field, textOnly()); }, true},
    });
}

// The same for the middle button, which pastes the primary selection: only some platforms have
// one (X11 does, offscreen not).
TEST(FcbBitsExport, MiddleClickingNothingIntoTheDescriptionLeavesItAsItIs)
{
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform \"" << qPrintable(QGuiApplication::platformName())
                     << "\" has no primary selection for the middle button to paste";
    // Middle-button cases, with the clipboard cases' empty sources and text.
    expectPastes({
        {"selection emptied", [](QClipboard* c) { c->clear(QClipboard::Selection); }, middleButton, false},
        {"selection with no format", [](QClipboard* c) { c->setMimeData(new QMimeData, QClipboard::Selection); },
         middleButton, false},
        {"text", [](QClipboard* c) { c->setMimeData(textOnly(), QClipboard::Selection); }, middleButton, true},
    });
}

// The most an export can carry: all 100 presets, each with the longest comment, and the longest
// description. The file imports whole over other presets, from the first on.
TEST(FcbBitsExport, AHundredPresetExportImports)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    // Byte b of preset p holds (p + b) masked to 7 bits; the largest sum here is 99 + 15 = 114, so
    // the mask changes nothing.
    for (int p = 0; p < 100; ++p) {
        for (int b = 0; b < 16; ++b)
            GLOBAL_VARS::gFCB[std::size_t(p * 16 + b)] = std::uint8_t((p + b) & 0x7F);
        // Each comment is kMaxComment − 3 copies of one letter plus the preset number in three
        // digits. Preset 57, for example, gets 'f' repeated and then "057", for kMaxComment
        // characters in all.
        if (p != CommentsLink::kLinkPreset)
            w->setNoteComment(p, QString(FcbBits::kMaxComment - 3, QLatin1Char('a' + p % 26)) + QString::number(p).rightJustified(3, QLatin1Char('0')));
    }
    // A copy of every byte as exported, which the import must restore exactly.
    const auto exported = GLOBAL_VARS::gFCB;
    w->PagePanel1->setCurrentIndex(1);
    // On the matrix page, selecting all rows exports all 100 presets.
    w->matrixLB->selectAll();
    h.ui.dialogAnswers.push_back(exportAnswer(QString(FcbBits::kMaxDescription, QLatin1Char('d')), true));
    const QString file = h.home() + QStringLiteral("/all.fpp");
    h.ui.fileAnswers.push_back(file);
    w->_FileExportFCBBits_Action();
    // Row 99 names the comments file, which is no comment of preset 99.
    ASSERT_EQ(QFileInfo(file).size(), FcbBits::kLargestFile - FcbBits::kMaxComment);

    // Clears comments 0 to 98 only; row 99 keeps the link's name.
    for (int p = 0; p < 99; ++p)
        w->setNoteComment(p, QString());
    std::fill(GLOBAL_VARS::gFCB.begin(), GLOBAL_VARS::gFCB.end(), std::uint8_t(0));
    // The import dialog starts at the current preset, so 100 entries fit only when that preset is
    // 0.
    choosePreset(w, 0);
    h.ui.fileAnswers.push_back(file);
    h.ui.dialogAnswers.push_back(answerAs<importWND>([](importWND* dialog) {
        EXPECT_EQ(dialog->totalST->text(), QStringLiteral("Entries: (100)"));
        EXPECT_TRUE(dialog->BTNSave->isEnabled());
        dialog->BTNSave->click();
        return int(QDialog::Accepted);
    }));
    w->_FileImportFCBBits_Action();
    // On failure, prints the text of the first message box, if there is one.
    EXPECT_TRUE(h.ui.boxes.empty()) << (h.ui.boxes.empty() ? std::string() : h.ui.boxes[0].text.toStdString());
    EXPECT_EQ(GLOBAL_VARS::gFCB, exported);
    // Checks the first, a middle and the last commented preset by the three-digit number at the
    // end of each comment.
    for (int p : {0, 57, 98})
        EXPECT_TRUE(w->noteComment(p).endsWith(QString::number(p).rightJustified(3, QLatin1Char('0')))) << p;
}

// Three records of 0xA1, 0xA2 and 0xA3 with comments "one", "" and "three". From preset 97 they
// fill 97, 98 and 99. A start at index 98 would need a preset 100, so the warning shows and Save
// is disabled.
TEST(FcbBitsImport, StartPointTestAndImport)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    numberPresets();
    choosePreset(w, 97);
    w->setNoteComment(97, QStringLiteral("kept?"));
    // Clears the modified state, so the change flags checked at the end come from the import.
    GLOBAL_VARS::gSetWindowModified(w, false);
    FcbBits::Bits bits;
    bits.description = QStringLiteral("Three \u00e9\nlines");
    bits.withComments = true;
    for (std::uint8_t b : {0xA1, 0xA2, 0xA3}) {
        std::array<std::uint8_t, 16> r;
        r.fill(b);
        bits.records.push_back(r);
    }
    // The empty middle comment leaves preset 98 without a comment. The third comment would belong
    // to 99, which keeps the link's name.
    bits.comments = {QStringLiteral("one"), QString(), QStringLiteral("three")};
    const QString file = h.home() + QStringLiteral("/three.fpp");
    writeFile(file, FcbBits::write(bits));

    h.ui.fileAnswers.push_back(file);
    h.ui.dialogAnswers.push_back(answerAs<importWND>([](importWND* dialog) {
        EXPECT_EQ(dialog->totalST->text(), QStringLiteral("Entries: (3)"));
        EXPECT_EQ(dialog->commentEF->toPlainText(), QStringLiteral("Three \u00e9\nlines"));
        EXPECT_EQ(dialog->commentsLB->rowCount(), 3);
        EXPECT_EQ(dialog->startPU->currentText(), QStringLiteral("09 - 8")) << "starts at the current preset";
        EXPECT_FALSE(dialog->warningST->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->BTNSave->isEnabled());
        // The index here is the start preset number.
        dialog->startPU->setCurrentIndex(98); // does not fit
        EXPECT_TRUE(dialog->warningST->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->BTNSave->isEnabled());
        dialog->startPU->setCurrentIndex(97); // fits again
        EXPECT_FALSE(dialog->warningST->isVisibleTo(dialog));
        EXPECT_TRUE(dialog->BTNSave->isEnabled());
        dialog->BTNSave->click();
        return int(QDialog::Accepted);
    }));
    w->_FileImportFCBBits_Action();
    // Preset 96 lies before the start and keeps 96 from numberPresets. Byte 1599 (99 × 16 + 15) is
    // the last byte of the third record.
    EXPECT_EQ(GLOBAL_VARS::gFCB[96 * 16], 96);
    EXPECT_EQ(GLOBAL_VARS::gFCB[97 * 16], 0xA1);
    EXPECT_EQ(GLOBAL_VARS::gFCB[99 * 16 + 15], 0xA3);
    EXPECT_EQ(w->noteComment(97), QStringLiteral("one"));
    EXPECT_TRUE(w->noteComment(98).isEmpty());
    EXPECT_EQ(w->noteComment(99), QStringLiteral("Untitled")) << "row 99 keeps the link's name";
    // The import leaves the current preset where it was.
    EXPECT_EQ(w->presetNumber, 97);
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_TRUE(GLOBAL_VARS::gMadeNoteChanges) << "imported comments are to be saved";
}

TEST(FcbBitsImport, CommentsOnlyFromAFileThatHasThemAndNothingOnCancelOrEscape)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    auto* w = h.open();
    choosePreset(w, 10);
    w->setNoteComment(10, QStringLiteral("mine"));
    // Cleared here, so the last check shows that a file without comments does not set it.
    GLOBAL_VARS::gMadeNoteChanges = false;
    FcbBits::Bits bits;
    bits.description = QStringLiteral("Plain");
    // A single record with no comments set; withComments keeps its constructed value.
    bits.records = {PresetRecord::kAllOff};
    const QString file = h.home() + QStringLiteral("/plain.fpp");
    writeFile(file, FcbBits::write(bits));
    // Closes the dialog with its button, or with Escape, which cancels.
    auto press = [](const char* which) {
        // Builds the answer for "Cancel", "Escape" or "Import". "Import" clicks Save, and any
        // other name except "Escape" clicks Cancel.
        return answerAs<importWND>([which](importWND* dialog) {
            if (QLatin1String(which) == QLatin1String("Escape")) {
                bool cancelled = false;
                QObject::connect(dialog, &QDialog::finished, dialog,
                                 [&cancelled](int result) { cancelled = result == QDialog::Rejected; });
                // The description only shows the file's text.
                EXPECT_TRUE(dialog->commentEF->isReadOnly());
                const QString shown = dialog->commentEF->toPlainText();
                // Typing and Backspace in the read-only field leave its text as shown.
                QTest::keyClicks(dialog->commentEF, QStringLiteral("typed"));
                QTest::keyClick(dialog->commentEF, Qt::Key_Backspace);
                EXPECT_EQ(dialog->commentEF->toPlainText(), shown);
                QTest::keyClick(dialog->commentEF, Qt::Key_Escape);
                EXPECT_TRUE(cancelled) << "Escape closes the dialog";
                EXPECT_EQ(dialog->buttonPressed, QStringLiteral("Cancel"));
                return dialog->result();
            }
            (QLatin1String(which) == QLatin1String("Import") ? dialog->BTNSave : dialog->BTNCancel)->click();
            return 0;
        });
    };

    const auto before = GLOBAL_VARS::gFCB;
    for (const char* way : {"Cancel", "Escape"}) {
        SCOPED_TRACE(way);
        h.ui.fileAnswers.push_back(file);
        h.ui.dialogAnswers.push_back(press(way));
        // Resets the modified state on each pass, so a leftover change from the other way of
        // closing cannot hide one from this way.
        GLOBAL_VARS::gSetWindowModified(w, false);
        w->_FileImportFCBBits_Action();
        EXPECT_EQ(GLOBAL_VARS::gFCB, before);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    }

    h.ui.fileAnswers.push_back(file);
    h.ui.dialogAnswers.push_back(press("Import"));
    w->_FileImportFCBBits_Action();
    // Byte 160 is preset 10 × 16, the current preset, where the one record lands because the start
    // defaults to it.
    EXPECT_TRUE(std::equal(PresetRecord::kAllOff.begin(), PresetRecord::kAllOff.end(), GLOBAL_VARS::gFCB.begin() + 160));
    // The file has no comments, so the existing comment stays and no note change is flagged.
    EXPECT_EQ(w->noteComment(10), QStringLiteral("mine"));
    EXPECT_TRUE(GLOBAL_VARS::gMadeChanges);
    EXPECT_FALSE(GLOBAL_VARS::gMadeNoteChanges);
}

TEST(FcbBitsImport, AFileThatCannotBeImportedOpensNoDialog)
{
    // name appears in the expected message, which quotes the file's name.
    struct Case {
        const char* what;
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"one record and a half", "bad.fpp", QByteArray::fromHex("0002" "00" "0000") + QByteArray(20, '\x01'),
         "\"bad.fpp\" is not an FCB-Bits file Vorn can import: it ends before its last entry."},
        {"no entries", "empty.fpp", QByteArray::fromHex("0000" "01" "0004") + "none",
         "\"empty.fpp\" holds no presets, so there is nothing to import."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h({.withFcb = false, .prepare = {}});
        auto* w = h.open();
        choosePreset(w, 3);
        GLOBAL_VARS::gSetWindowModified(w, false);
        const auto before = GLOBAL_VARS::gFCB;
        const QString file = h.home() + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(file, c.bytes);
        h.ui.fileAnswers.push_back(file);
        w->_FileImportFCBBits_Action();
        // Neither file gets as far as the import dialog: a single message box explains why, and
        // nothing is changed.
        EXPECT_TRUE(h.ui.dialogs.empty());
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_EQ(h.ui.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(GLOBAL_VARS::gFCB, before);
        EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    }
}
