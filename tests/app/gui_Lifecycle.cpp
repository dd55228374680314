// Start-up and closing of the main window.

#include "app/App.h"
#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "device/DefaultImage.h"
#include "platform/Paths.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(Lifecycle, FirstStartShowsTheDefaultDataAndPolls)
{
    VornHarness h;
    // The data-folder tree is made while the window is built; the window waits for it before it
    // lists the reference lists seeded there.
    static_cast<App*>(qApp)->Event_Open();
    auto* w = h.open();
    EXPECT_TRUE(QDir(DataFolders::folder(DataFolders::kComments)).exists());
    EXPECT_TRUE(h.ui.boxes.empty()) << "a whole install brings no message";
    for (const DataFolders::BuiltInList& list : DataFolders::kBuiltInLists)
        EXPECT_GE(w->refFilePU->findText(QString::fromUtf8(list.fileName)), 0) << list.fileName;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vorn - Untitled[*]"));
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
    EXPECT_EQ(w->pcPU[0]->itemText(0), QStringLiteral("1"));  // programs from 1
    EXPECT_EQ(w->ccPU[0]->itemText(0), QStringLiteral("0"));  // controllers from 0
    EXPECT_EQ(GLOBAL_VARS::gMIDInotes[60], QStringLiteral("C3"));
    EXPECT_TRUE(GLOBAL_VARS::gMIDInotes[128].isEmpty());
    const QByteArray image = DefaultImage::make();
    EXPECT_TRUE(std::equal(image.begin(), image.end(), reinterpret_cast<const char*>(GLOBAL_VARS::gFCB.data())));
    EXPECT_EQ(w->matrixLB->rowCount(), 100);
    EXPECT_EQ(cellAt(w->matrixLB, 36, 1)->text(), QStringLiteral("37")); // preset 36 plays program 36, shown 37
    EXPECT_EQ(cellAt(w->notesLB, 99, 1)->text(), QStringLiteral("Untitled"));
    EXPECT_TRUE(w->link->connectTimer->isActive());
    EXPECT_TRUE(w->ProgressWheel1->isVisible());
}

// A damaged install is named at start, in one box, and the default presets it cannot give are not
// made up from what is left of the file: every element of every preset is off. Pictures are named
// whether they are read ahead for the window (the board, its buttons) or not (the bank digits), also
// when only their picture data is cut short.
TEST(Lifecycle, ADamagedInstallIsNamedAtStartAndMakesUpNoPresets)
{
    VornHarness h({.withFcb = false, .prepare = {}});
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString dataFolder = installData(prefix.path());
    ASSERT_FALSE(dataFolder.isEmpty());
    const QDir data(dataFolder);
    const QString image = data.filePath(QStringLiteral("BHNewDefault"));
    const QString picture = data.filePath(QStringLiteral("butUP.png"));
    const QString board = data.filePath(QStringLiteral("FCBLANK.png"));
    const QString digit = data.filePath(QStringLiteral("D0.png"));
    ASSERT_TRUE(QFile::resize(image, 100));
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(cutInsidePictureData(board));
    ASSERT_TRUE(cutInsidePictureData(digit));
    Paths::setResourcesFolderOverride(data.path());

    // Checked while the window is built, and named in one box once it is; the first pictures are
    // read ahead before, as the program starts.
    mainWND::readFirstPicturesAhead();
    static_cast<App*>(qApp)->Event_Open();
    auto* w = h.open();
    ASSERT_EQ(h.ui.boxes.size(), 1u);
    const QString text = h.ui.boxes[0].text;
    EXPECT_TRUE(text.contains(image + QStringLiteral(" is damaged: 100 bytes, not 1600"))) << text.toStdString();
    EXPECT_TRUE(text.contains(picture + QStringLiteral(" is missing"))) << text.toStdString();
    for (const QString& cut : {board, digit})
        EXPECT_TRUE(text.contains(cut + QStringLiteral(" is damaged: not a picture that loads"))) << text.toStdString();
    EXPECT_EQ(text.count(QLatin1Char('\n')), 5) << "a line for each file: " << text.toStdString();

    for (int p = 0; p < 100; ++p)
        ASSERT_EQ(presetRecord(p), PresetRecord::kAllOff) << "preset " << p;
    EXPECT_EQ(cellAt(w->matrixLB, 7, 1)->text(), cellAt(w->matrixLB, 98, 1)->text());
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);
}

TEST(Lifecycle, StartWithoutDestinationDoesNotPoll)
{
    VornHarness h({.withFcb = false, .prepare = [](VirtualMidiService& net) { net.addSource(QStringLiteral("In")); }});
    auto* w = h.open();
    EXPECT_FALSE(w->link->connectTimer->isActive());
    EXPECT_FALSE(w->butReceive->isEnabled());
    EXPECT_FALSE(w->butSendSysex->isEnabled());
    EXPECT_FALSE(w->butSync->isEnabled());
    w->butReceive_Action(); // nothing happens without a destination
    EXPECT_FALSE(w->link->connectTimer->isActive());
}

TEST(Lifecycle, StoredPositionIsUsedUnlessItAddsUpToZero)
{
    struct Case {
        int left, top;
        bool moved;
    } cases[] = {{0, 0, false}, {-40, 40, false}, {120, 80, true}};
    for (const Case& c : cases) {
        VornHarness h;
        Preferences p;
        p.windowLeft = c.left;
        p.windowTop = c.top;
        ASSERT_TRUE(writePreferences(preferencesPath(), p));
        auto* w = h.open();
        if (c.moved) {
            EXPECT_EQ(w->pos(), QPoint(c.left, c.top));
        }
        EXPECT_EQ(GLOBAL_VARS::gWinPLeft, c.left);
    }
}

TEST(Lifecycle, StoredPositionOffEveryScreenMovesOntoThePrimaryScreen)
{
    // From a monitor that is gone, or a damaged preferences file.
    for (const QPoint stored : {QPoint(-30000, 25000), QPoint(5000, 40)}) {
        VornHarness h;
        Preferences p;
        p.windowLeft = stored.x();
        p.windowTop = stored.y();
        ASSERT_TRUE(writePreferences(preferencesPath(), p));
        auto* w = h.open();
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_TRUE(screen.contains(w->pos())) << w->pos().x() << "," << w->pos().y();
    }
}

TEST(Lifecycle, ClosingAsksAboutCommentsThenData)
{
    struct Case {
        bool notes, data;
        std::vector<int> answers; // button indexes: 0 Save, 1 Don't Save, 2 Cancel
        int questions;
        bool closes;
    } cases[] = {
        {true, true, {2}, 1, false},     // Cancel on the comments asks nothing more
        {true, true, {1, 2}, 2, false},  // then Cancel on the data
        {false, true, {1}, 1, true},     // Don't Save closes
        {false, false, {}, 0, true},
        {false, true, {0}, 1, false},    // Save, then the save dialog cancelled: stays open
    };
    for (const Case& c : cases) {
        VornHarness h;
        auto* w = h.open();
        GLOBAL_VARS::gMadeNoteChanges = c.notes;
        GLOBAL_VARS::gMadeChanges = c.data;
        h.ui.boxes.clear();
        for (int a : c.answers)
            h.ui.boxAnswers.push_back(a);
        w->refFilePU->setCurrentIndex(w->refFilePU->count() - 1);
        const bool closed = w->close();
        EXPECT_EQ(closed, c.closes);
        ASSERT_EQ(static_cast<int>(h.ui.boxes.size()), c.questions);
        if (c.notes) {
            EXPECT_TRUE(h.ui.boxes[0].text.startsWith(QStringLiteral("Do you want to save changes to your Comments")));
        }
        if (c.data && c.questions == (c.notes ? 2 : 1)) {
            EXPECT_TRUE(h.ui.boxes.back().text.startsWith(QStringLiteral("Do you want to save changes to this document")));
        }
        EXPECT_EQ(QFile::exists(preferencesPath()), c.closes);
        if (!closed)
            h.closeQuietly();
        else
            h.w = nullptr;
    }
}
