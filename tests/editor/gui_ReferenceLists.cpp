// Reference lists on the real main window: the popup of list files, loading a list, dragging a
// row out, and File > Create Preset List.

#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shorthand for the data folder of a DataFolders kind; every path these tests write or read is
// built on it.
QString folder(const char* name) { return DataFolders::folder(name); }

// Returns the popup's texts in order, with separators as empty strings, so a whole popup can be
// compared against one list.
QStringList popupRows(const QComboBox* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows << popup->itemText(i);
    return rows;
}

// Collects the reference table's column headings; the tests read the first one to tell a program
// list ("PC") from a control list ("CC").
QStringList headings(const QTableWidget* list)
{
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->horizontalHeaderItem(c)->text();
    return texts;
}

// Returns one row's texts, using an empty string for a cell with no item, so unfilled Min and Max
// columns compare equal to "".
QStringList rowCells(const QTableWidget* list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << (list->item(row, c) ? list->item(row, c)->text() : QString());
    return cells;
}

void choose(mainWND* w, const char* name)
{
    // Refreshes the menu's enabled state first, because the item is checked for being enabled
    // before it is triggered; an ASSERT failure here leaves only this helper, not the calling
    // test.
    w->Event_EnableMenuItems();
    QAction* item = w->menuBar1->item(QString::fromLatin1(name));
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
}

// The folders of the popup's example: a list and a hidden file, a list without a dot, nothing.
void exampleFolders()
{
    // The test below expects this file in the popup as "A", with the ".txt" dropped, while
    // ".hidden" never appears there.
    writeFile(folder(DataFolders::kPresetReference) + "/A.txt", "//programs\n5,Clean\n6,Lead\n");
    writeFile(folder(DataFolders::kPresetReference) + "/.hidden", "1,Hidden\n");
    // Holds a comment line, a blank line and a lone number, none of which become rows, and a
    // five-field line whose extra field is not shown.
    writeFile(folder(DataFolders::kControlReference) + "/B",
          "//Control list\n\n12\n5,Expression\n7,Volume,0,127,spare\n");
    // The third folder exists but holds nothing, so it adds no entry to the popup.
    QDir().mkpath(folder(DataFolders::kControlSurfaceReference));
}

// A V-AMP SysEx file of count records, 40 bytes each, named "<prefix> k".
QByteArray vampFile(bool bass, int count, const QByteArray& prefix)
{
    // Nine header bytes come first: five fixed bytes, a kind byte that differs for a Bass V-AMP,
    // 0x01, the record count and the record length 64. A count of 3 therefore gives 9 + 3 * 64 + 1
    // = 202 bytes.
    QByteArray data = QByteArray::fromHex("F000203200") + char(bass ? 0x13 : 0x11) + '\x01' + char(count) + char(64);
    for (int k = 0; k < count; ++k) {
        QByteArray record(64, '\x00');
        // The name lies 32 bytes into a V-AMP record and 40 into a Bass V-AMP record, padded with
        // blanks to 16 bytes, e.g. "Amp3 0" followed by ten blanks.
        record.replace(bass ? 40 : 32, 16, (prefix + ' ' + QByteArray::number(k)).leftJustified(16, ' '));
        data += record;
    }
    return data + '\xF7';
}

QByteArray podxtFile(const QList<QByteArray>& names)
{
    // Filler comes first. Then, for each name, the marker padded with 0x02 to 21 bytes, the name
    // with a zero byte after each character, and three zero bytes.
    QByteArray data("bundle");
    for (const QByteArray& name : names) {
        data += QByteArray("L6PAPINF").leftJustified(21, '\x02');
        for (char c : name)
            data += QByteArray(1, c) + '\x00';
        data += QByteArray(3, '\x00');
    }
    return data;
}

} // namespace

TEST(ReferencePopup, ListsTheThreeFoldersAndLoadsTheFirstList)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    // Expected popup: list "A", a separator, list "B", another separator; the empty third folder
    // adds nothing.
    EXPECT_EQ(popupRows(w->refFilePU), QStringList({"A", "", "B", ""}));
    EXPECT_EQ(w->refFilePU->currentIndex(), 0) << "with no saved choice the first list";
    // A program list heads its table "PC" and "Remark", with blank headings over the two unused
    // columns.
    EXPECT_EQ(headings(w->referenceLB), QStringList({"PC", "Remark", " ", " "}));
    ASSERT_EQ(w->referenceLB->rowCount(), 2);
    // Row 1 is the file's third line, because the "//" line gives no row.
    EXPECT_EQ(rowCells(w->referenceLB, 1), QStringList({"6", "Lead", "", ""}));

    // Every line kind of a control list.
    w->refFilePU->setCurrentIndex(2);
    // Index 2 loads "B" as a control list, and its Min and Max columns now have headings.
    EXPECT_EQ(headings(w->referenceLB), QStringList({"CC", "Remark", "Min", "Max"}));
    ASSERT_EQ(w->referenceLB->rowCount(), 2);
    EXPECT_EQ(rowCells(w->referenceLB, 0), QStringList({"5", "Expression", "", ""}));
    EXPECT_EQ(rowCells(w->referenceLB, 1), QStringList({"7", "Volume", "0", "127"}));
}

TEST(ReferencePopup, TheListChosenAtQuitIsShownAtTheNextStart)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    w->refFilePU->setCurrentIndex(2);
    ASSERT_TRUE(w->close());
    h.closeQuietly();

    // Clears the globals, so the second open can only know the chosen list from what closing the
    // first window saved.
    GLOBAL_VARS::gResetState();
    w = h.open();
    EXPECT_EQ(w->refFilePU->currentText(), "B");
    EXPECT_EQ(w->referenceLB->rowCount(), 2);
    EXPECT_EQ(headings(w->referenceLB)[0], "CC");
}

TEST(ReferencePopup, NothingToLoadGivesAnEmptyList)
{
    // Each case must end with an empty table whose first heading is the case's heading.
    struct Case {
        const char* what;
        std::function<void(mainWND*)> act;
        const char* heading;
    } cases[] = {
        {"no reference folders", [](mainWND*) {}, "CC"},
        {"a separator",
         [](mainWND* w) {
             ASSERT_EQ(w->refFilePU->itemText(2), "");
             // The empty popup row is also marked as a separator in referenceFiles, so choosing it
             // loads nothing.
             ASSERT_TRUE(w->referenceFiles.at(2).separator);
             w->refFilePU->setCurrentIndex(2);
         },
         "CC"},
        {"a folder in the program folder",
         [](mainWND* w) { w->refFilePU->setCurrentIndex(w->refFilePU->findText("Sub")); }, "PC"},
        {"a list removed after the popup was built",
         [](mainWND* w) {
             // The popup was built while "A" existed; removing its file and rerunning the change
             // handler must load no rows and keep the program heading.
             QFile::remove(folder(DataFolders::kPresetReference) + "/A.txt");
             w->handleRefFileChange();
         },
         "PC"},
    };
    // Each case gets a fresh harness, so the folders made for one case never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VornHarness h;
        // Every case except the first needs the example lists plus a subfolder "Sub" in the
        // program folder, which the popup then offers as an entry.
        if (std::string_view(c.what) != "no reference folders") {
            exampleFolders();
            QDir().mkpath(folder(DataFolders::kPresetReference) + "/Sub");
        }
        auto* w = h.open();
        if (std::string_view(c.what) == "no reference folders") {
            // With no folders at all, the popup is empty and nothing is chosen, yet the table
            // still gets the control list heading.
            EXPECT_EQ(w->refFilePU->count(), 0);
            EXPECT_EQ(w->refFilePU->currentIndex(), -1);
        }
        c.act(w);
        EXPECT_EQ(w->referenceLB->rowCount(), 0);
        EXPECT_EQ(headings(w->referenceLB)[0], QLatin1String(c.heading));
    }
}

// The Whammy DT list as the start seeds it and the window shows it: the manual's names, with
// the Drop Tune side's word "SHIFT", active and bypassed, the Shift Down runs counted backwards.
TEST(BuiltInReferenceLists, WhammyRowsAsTheManualNamesThem)
{
    VornHarness h;
    // An empty result from seeding the support folders is what this test takes as success before
    // it looks for the built-in list.
    ASSERT_TRUE(GLOBAL_VARS::gSetupSupportFolders().isEmpty());
    auto* w = h.open();
    const int list = w->refFilePU->findText("Digitech Whammy Presets");
    ASSERT_GE(list, 0);
    w->refFilePU->setCurrentIndex(list);
    ASSERT_EQ(w->referenceLB->rowCount(), 78);
    const std::pair<int, const char*> rows[] = {
        {1, "WHAMMY 2 OCT UP (active)"},
        {42, "HARMONY OCT DN/OCT UP (bypassed)"},
        {43, "DROP TUNE SHIFT UP 1 semitone (active)"},
        {51, "DROP TUNE SHIFT UP 1 octave + dry (active)"},
        {52, "DROP TUNE SHIFT DOWN 1 octave + dry (active)"},
        {60, "DROP TUNE SHIFT DOWN 1 semitone (active)"},
        {61, "DROP TUNE SHIFT UP 1 semitone (bypassed)"},
        {78, "DROP TUNE SHIFT DOWN 1 semitone (bypassed)"},
    };
    // Table row number - 1 holds list entry number, and only the number and name columns are
    // compared.
    for (const auto& [number, name] : rows)
        EXPECT_EQ(rowCells(w->referenceLB, number - 1).mid(0, 2), QStringList({QString::number(number), name}));
    // Rows 43 to 78 all belong to the Drop Tune side: active rows run 43-60 and bypassed rows
    // 61-78, each run ending on the 1 semitone shift down.
    for (int number = 43; number <= 78; ++number)
        EXPECT_TRUE(rowCells(w->referenceLB, number - 1)[1].startsWith("DROP TUNE SHIFT ")) << number;
}

TEST(ReferenceDrag, RowCarriesItsListsTypeAndOnlyOurOwnRowIsTaken)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    QDrag drag(w->referenceLB);
    // List "A" has two rows, so row 2 is out of range and no drag starts.
    EXPECT_FALSE(w->referenceLB_DragRow(&drag, 2)) << "no such row";
    ASSERT_TRUE(w->referenceLB_DragRow(&drag, 1));
    // A successful drag records its row in refRow.
    EXPECT_EQ(w->refRow, 1);
    ASSERT_TRUE(drag.mimeData());
    // A row from a program list is offered under the format "BWPC".
    EXPECT_EQ(drag.mimeData()->data("BWPC"), "Who Cares");
    // The drag is accepted only for the format of the list it came from.
    EXPECT_TRUE(w->referenceDragAccepted(drag.mimeData(), "BWPC"));
    EXPECT_FALSE(w->referenceDragAccepted(drag.mimeData(), "BWCC"));

    // The same type from another program carries no mark of ours.
    QMimeData foreign;
    foreign.setData("BWPC", "Who Cares");
    // This has the same format and data, but the window did not make it, so the window turns it
    // down.
    EXPECT_FALSE(w->referenceDragAccepted(&foreign, "BWPC"));

    // A control list gives "BWCC"; a drag from before the reload is no longer taken.
    QDrag before(w->referenceLB);
    ASSERT_TRUE(w->referenceLB_DragRow(&before, 0));
    // Loading list "B" after the drag started makes the older drag stale, even for its own format.
    w->refFilePU->setCurrentIndex(2);
    EXPECT_FALSE(w->referenceDragAccepted(before.mimeData(), "BWPC"));
    QDrag control(w->referenceLB);
    ASSERT_TRUE(w->referenceLB_DragRow(&control, 0));
    EXPECT_TRUE(control.mimeData()->hasFormat("BWCC"));
    EXPECT_TRUE(w->referenceDragAccepted(control.mimeData(), "BWCC"));
}

TEST(CreatePresetList, VampFilesOfBothKinds)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    const QString programs = folder(DataFolders::kPresetReference);
    struct Case {
        const char* what;
        bool bass;
        int count;
        const char* list;
        const char* message;
    } cases[] = {
        {"V-AMP, 3 presets", false, 3, "V-AMP Presets", "V-AMP Preset list created."},
        {"V-AMP, 2 presets", false, 2, "V-AMP Presets", "V-AMP Preset list created."},
        {"Bass V-AMP, 125 presets", true, 125, "Bass V-AMP Presets", "Bass V-AMP Preset list created."},
    };
    // All cases run on one window in this order, so each one writes over the list of the case
    // before: the 2-preset file follows the 3-preset one into "V-AMP Presets".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray prefix = QByteArray(c.bass ? "Bass" : "Amp") + QByteArray::number(c.count);
        writeFile(h.home() + "/in.syx", vampFile(c.bass, c.count, prefix));
        // Drops earlier message boxes and queues the path the file dialog will answer with.
        h.ui.boxes.clear();
        h.ui.fileAnswers.push_back(h.home() + "/in.syx");
        choose(w, "CreatePresetListBehringerVAMP");
        ASSERT_EQ(h.ui.boxTexts(), QStringList({c.message}));
        const QList<QByteArray> lines = readFile(programs + '/' + c.list).split('\n');
        // 125 lines plus the empty piece after the last line end; entries missing from the file
        // are written as the bare number and a comma.
        ASSERT_EQ(lines.size(), 126);
        EXPECT_EQ(lines[0], "1," + (prefix + " 0").leftJustified(16, ' '));
        // Only this file's names: the earlier, longer file's third name is gone.
        EXPECT_EQ(lines[2], c.count > 2 ? "3," + (prefix + " 2").leftJustified(16, ' ') : QByteArray("3,"));
        EXPECT_EQ(lines[124], c.count == 125 ? "125," + (prefix + " 124").leftJustified(16, ' ') : QByteArray("125,"));
        EXPECT_TRUE(popupRows(w->refFilePU).contains(c.list));
    }
    // The window keeps the names it last read for each kind: two for the V-AMP and 125 for the
    // Bass V-AMP.
    EXPECT_EQ(w->vampPresets.size(), 2u);
    EXPECT_EQ(w->vampBassPresets.size(), 125u);
    EXPECT_EQ(w->refFilePU->currentText(), "A") << "the list being looked at stays chosen";

    // New lists take the permissions of the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(programs + "/V-AMP Presets").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // A cancelled dialog: nothing written, nothing said.
    h.ui.boxes.clear();
    // No file answer is queued this time, and the test expects no message box at all.
    choose(w, "CreatePresetListBehringerVAMP");
    EXPECT_TRUE(h.ui.boxes.empty());
}

TEST(CreatePresetList, FilesThatCannotBeMadeIntoAList)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    const QString programs = folder(DataFolders::kPresetReference);
    // These lists exist beforehand, and every failing case must leave them unchanged.
    writeFile(programs + "/V-AMP Presets", "1,Kept\n");
    writeFile(programs + "/Line 6 PODxt Presets", "1,Kept,1A\n");
    // Ten 64-byte records; the cut cases below take leading parts of it.
    const QByteArray whole = vampFile(false, 10, "Cut");
    // An FCB1010 dump chosen by mistake: as in a unit's own dumps, the bytes where a V-AMP file
    // has its count and record length are 0 (preset 1 sends program 0).
    DumpCodec::Dump dump{};
    std::array<std::uint8_t, 1600> presets{};
    std::fill(presets.begin() + 16, presets.end(), 0x22);
    DumpCodec::build(dump, presets, std::array<std::uint8_t, 10>{}, std::array<std::uint8_t, 22>{}, 1);
    // A V-AMP file whose every name is the given bytes.
    const auto allNamed = [](bool bass, int count, const QByteArray& name) {
        QByteArray file = vampFile(bass, count, "x");
        for (int k = 0; k < count; ++k)
            file.replace(9 + k * 64 + (bass ? 40 : 32), 16, name.leftJustified(16, ' '));
        return file;
    };
    const QByteArray dumpFile(reinterpret_cast<const char*>(dump.data()), qsizetype(dump.size()));
    // In "V-AMP records cut" the header promises ten records, but only 9 + 9 * 64 + 10 = 595 bytes
    // remain: nine whole records and ten bytes of the tenth.
    struct Case {
        const char* what;
        const char* item;
        QByteArray data; // empty: no such file
        const char* message;
    } cases[] = {
        {"missing V-AMP file", "CreatePresetListBehringerVAMP", {}, "Unable to read in.syx"},
        {"V-AMP header cut", "CreatePresetListBehringerVAMP", whole.left(8), "shorter than its header says"},
        {"V-AMP records cut", "CreatePresetListBehringerVAMP", whole.left(9 + 9 * 64 + 10),
         "shorter than its header says"},
        {"nine zero bytes", "CreatePresetListBehringerVAMP", QByteArray(9, '\0'), "No V-AMP preset names were found"},
        {"a count of 0", "CreatePresetListBehringerVAMP", vampFile(false, 0, "None"), "No V-AMP preset names were found"},
        {"blank names", "CreatePresetListBehringerVAMP", allNamed(false, 3, QByteArray(16, ' ')),
         "No V-AMP preset names were found"},
        {"control bytes as names", "CreatePresetListBehringerVAMP", allNamed(false, 3, QByteArray("\x07\x1B\x01\0\x7F", 5)),
         "No V-AMP preset names were found"},
        {"blank Bass V-AMP names", "CreatePresetListBehringerVAMP", allNamed(true, 2, QByteArray()),
         "No Bass V-AMP preset names were found"},
        {"an FCB1010 dump", "CreatePresetListBehringerVAMP", dumpFile, "No V-AMP preset names were found"},
        {"missing PODxt file", "CreatePresetListLine6PODxt", {}, "Unable to read in.syx"},
        {"no PODxt marker", "CreatePresetListLine6PODxt", "no presets here", "No PODxt presets were found in in.syx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file first, so a case with empty data has no file at all and gets the read
        // failure.
        QFile::remove(h.home() + "/in.syx");
        if (!c.data.isEmpty())
            writeFile(h.home() + "/in.syx", c.data);
        h.ui.boxes.clear();
        h.ui.fileAnswers.push_back(h.home() + "/in.syx");
        choose(w, c.item);
        // Each failure shows exactly one message, and that message must name the cause.
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_TRUE(h.ui.boxes[0].text.contains(QLatin1String(c.message))) << h.ui.boxes[0].text.toStdString();
        EXPECT_EQ(readFile(programs + "/V-AMP Presets"), "1,Kept\n");
        EXPECT_EQ(readFile(programs + "/Line 6 PODxt Presets"), "1,Kept,1A\n");
    }
    // No case, not even the Bass V-AMP one, may create a list when it fails.
    EXPECT_FALSE(QFile::exists(programs + "/Bass V-AMP Presets"));

    // A folder that cannot be written: the reason, and no word of success.
    if (::geteuid() != 0) {
        QFile::remove(programs + "/V-AMP Presets");
        ASSERT_EQ(::chmod(QFile::encodeName(programs).constData(), 0555), 0);
        writeFile(h.home() + "/in.syx", whole);
        h.ui.boxes.clear();
        h.ui.fileAnswers.push_back(h.home() + "/in.syx");
        choose(w, "CreatePresetListBehringerVAMP");
        ::chmod(QFile::encodeName(programs).constData(), 0755);
        ASSERT_EQ(h.ui.boxes.size(), 1u);
        EXPECT_TRUE(h.ui.boxes[0].text.startsWith("Unable to save V-AMP Presets.")) << h.ui.boxes[0].text.toStdString();
        // The old list was removed above, so finding no file shows that nothing was written.
        EXPECT_FALSE(QFile::exists(programs + "/V-AMP Presets"));
    }
}

TEST(CreatePresetList, PodxtBundle)
{
    VornHarness h;
    exampleFolders();
    auto* w = h.open();
    // The second bundle is read after the first, and its list replaces the first one's file.
    for (const QList<QByteArray>& names : {QList<QByteArray>{"Clean", "Crunch", "Lead", "Solo", "Bass"},
                                           QList<QByteArray>{"Only"}}) {
        writeFile(h.home() + "/set.l6b", podxtFile(names));
        h.ui.boxes.clear();
        h.ui.fileAnswers.push_back(h.home() + "/set.l6b");
        choose(w, "CreatePresetListLine6PODxt");
        EXPECT_EQ(h.ui.boxTexts(), QStringList({"PODxt Preset list created."}));
    }
    EXPECT_EQ(readFile(folder(DataFolders::kPresetReference) + "/Line 6 PODxt Presets"),
              "//Line 6 PODxt Preset File List\n//Created by Vorn\n1,Only,1A\n");
    const int row = w->refFilePU->findText("Line 6 PODxt Presets");
    ASSERT_GE(row, 0);
    w->refFilePU->setCurrentIndex(row);
    ASSERT_EQ(w->referenceLB->rowCount(), 1);
    EXPECT_EQ(rowCells(w->referenceLB, 0), QStringList({"1", "Only", "1A", ""}));
    // The PODxt list loads as a program list, with its channel label in the third column.
    EXPECT_EQ(headings(w->referenceLB)[0], "PC");
}
