// Every open and save dialog of the program as it is set up: its caption, the folder it
// starts in, the name it suggests and the file types it offers, with and without Shift.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "device/PresetRecord.h"
#include "documents/exportWND.h"
#include "tests/support/VornHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Expected folders are cleaned just as the recorded ones are in checkDialogs, so separators or "."
// parts cannot make equal folders differ.
QString dataFolder() { return QDir::cleanPath(DataFolders::folder(DataFolders::kDataFolder)); }
QString commentsFolder() { return QDir::cleanPath(DataFolders::folder(DataFolders::kComments)); }
QString programFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath()); }

// Describes one recorded file dialog. save tells a save dialog from an open one, and patterns are
// compared with the patterns taken from the dialog's filter.
struct Expected {
    bool save;
    QString caption;
    // Called in checkDialogs only after the harness is open and the action has run, not when the
    // case table is built.
    std::function<QString()> folder; // empty result: no folder given
    QString name;
    QStringList patterns;
};

struct Case {
    const char* what;
    // The modifiers the harness reports while the action runs; with Shift, some open dialogs offer
    // "*" in place of their own types.
    Qt::KeyboardModifiers held;
    std::function<void(VornHarness&)> run;
    Expected dialog;
};

// Each case runs in a fresh harness showing preset 0 and must open exactly one file dialog. A
// failed ASSERT returns from this function, so the cases after it are not run.
void checkDialogs(const Case* begin, const Case* end)
{
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->what);
        VornHarness h({.withFcb = false, .prepare = {}});
        h.open();
        h.showPreset(0);
        h.ui.modifiers = c->held;
        c->run(h);
        ASSERT_EQ(h.ui.fileDialogs.size(), 1u);
        const ScriptedInteraction::FileDialog& d = h.ui.fileDialogs[0];
        EXPECT_EQ(d.save, c->dialog.save);
        EXPECT_EQ(d.caption, c->dialog.caption);
        EXPECT_EQ(d.folder.isEmpty() ? QString() : QDir::cleanPath(d.folder), c->dialog.folder());
        EXPECT_EQ(d.name, c->dialog.name);
        // On failure, prints the dialog's raw filter string next to the patterns taken from it.
        EXPECT_EQ(d.patterns(), c->dialog.patterns) << qPrintable(d.filter);
    }
}

} // namespace

TEST(FileDialogs, DataFileDialogs)
{
    const QStringList dumpOrData{QStringLiteral("*.syx"), QStringLiteral("*.fcb")};
    const QStringList any{QStringLiteral("*")};
    const Case cases[] = {
        {"Open", Qt::NoModifier, [](VornHarness& h) { h.w->_FileOpen_Action(); },
         {false, QStringLiteral("Select a Sysex or Vorn file"), dataFolder, {}, dumpOrData}},
        {"Open with Shift", Qt::ShiftModifier, [](VornHarness& h) { h.w->_FileOpen_Action(); },
         {false, QStringLiteral("Select a Sysex or Vorn file"), dataFolder, {}, any}},
        {"Save with no current file", Qt::NoModifier,
         [](VornHarness& h) {
             // Marks the data changed, so this Save has changes to write.
             GLOBAL_VARS::gMadeChanges = true;
             h.w->_FileSave_Action();
         },
         {true, QStringLiteral("Save Vorn Data File"), dataFolder, QStringLiteral("Vorn Data"), {QStringLiteral("*.fcb")}}},
        {"Save As", Qt::NoModifier, [](VornHarness& h) { h.w->_FileSaveAs_Action(); },
         {true, QStringLiteral("Save Vorn Data File"), dataFolder, QStringLiteral("Vorn Data"), {QStringLiteral("*.fcb")}}},
        // The program's own folder is seldom writable on Linux: the dump starts beside the data files.
        {"Save As SYSEX", Qt::NoModifier, [](VornHarness& h) { h.w->_FileSaveAsSYSEX_Action(); },
         {true, QStringLiteral("Save SYSEX Data File"), dataFolder, QStringLiteral("SYSEX Data.syx"),
          {QStringLiteral("*.syx")}}},
    };
    checkDialogs(std::begin(cases), std::end(cases));
}

TEST(FileDialogs, CommentsDialogs)
{
    const QStringList text{QStringLiteral("*.txt"), QStringLiteral("*")};
    const QStringList any{QStringLiteral("*")};
    const Case cases[] = {
        {"Save As with no comments file", Qt::NoModifier, [](VornHarness& h) { h.w->_SMnotesaveas_Action(); },
         {true, QStringLiteral("Comments Name"), commentsFolder, QStringLiteral("Untitled"), text}},
        {"Save As with a comments file named", Qt::NoModifier,
         [](VornHarness& h) {
             // The named comments file becomes the name the dialog suggests, in place of
             // "Untitled".
             GLOBAL_VARS::gNotesFileName = QStringLiteral("Gig");
             h.w->_SMnotesaveas_Action();
         },
         {true, QStringLiteral("Comments Name"), commentsFolder, QStringLiteral("Gig"), text}},
        {"Link with no name yet", Qt::NoModifier,
         [](VornHarness& h) {
             setPresetRecord(99, PresetRecord::kAllOff); // a preset in use holds no name
             h.w->_SMnotelink_Action();
         },
         {true, QStringLiteral("Linked Comments Name"), commentsFolder, QStringLiteral("Untitled"), text}},
        {"Open", Qt::NoModifier, [](VornHarness& h) { h.w->_SMnoteopen_Action(); },
         {false, QStringLiteral("Select a Comments file"), commentsFolder, {}, any}},
        {"Merge", Qt::NoModifier, [](VornHarness& h) { h.w->_SMnotemerge_Action(); },
         {false, QStringLiteral("Select a Comments file"), commentsFolder, {}, any}},
    };
    checkDialogs(std::begin(cases), std::end(cases));
}

TEST(FileDialogs, FcbBitsAndPresetListDialogs)
{
    const QStringList bits{QStringLiteral("*.fpp")};
    const QStringList any{QStringLiteral("*")};
    // Answers the export dialog with Save and leaves the description empty, so the export goes on
    // to its file dialog.
    auto exportBits = [](VornHarness& h) {
        h.ui.dialogAnswers.push_back([](QDialog* d) {
            auto* dialog = dynamic_cast<exportWND*>(d);
            // A different dialog fails the test without being clicked, because the null check
            // below guards the click.
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                dialog->BTNSave->click();
            return int(QDialog::Accepted);
        });
        h.w->_FileExportFCBBits_Action();
    };
    const Case cases[] = {
        {"Export FCB-Bits", Qt::NoModifier, exportBits,
         {true, QStringLiteral("Export FCB-Bit"), dataFolder, QStringLiteral("FCB-Bit Data"), bits}},
        {"Import FCB-Bits", Qt::NoModifier, [](VornHarness& h) { h.w->_FileImportFCBBits_Action(); },
         {false, QStringLiteral("Select an Vorn Morvane File"), dataFolder, {}, bits}},
        {"Import FCB-Bits with Shift", Qt::ShiftModifier, [](VornHarness& h) { h.w->_FileImportFCBBits_Action(); },
         {false, QStringLiteral("Select an Vorn Morvane File"), dataFolder, {}, any}},
        {"Create Preset List > Behringer V-AMP", Qt::NoModifier,
         [](VornHarness& h) { h.w->_CreatePresetListBehringerVAMP_Action(); },
         {false, QStringLiteral("Select a VAMP Sysex file"), programFolder, {}, any}},
        {"Create Preset List > Line 6 PODxt", Qt::NoModifier,
         [](VornHarness& h) { h.w->_CreatePresetListLine6PODxt_Action(); },
         {false, QStringLiteral("Select a Line 6 PODxt Sysex file"), programFolder, {}, {QStringLiteral("*.l6b")}}},
    };
    // Each case's folder is compared against the data folder, the comments folder or the program's
    // own folder.
    checkDialogs(std::begin(cases), std::end(cases));
}
