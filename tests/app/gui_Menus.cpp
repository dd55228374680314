// The menu bar: its items, the enabling rules, shortcuts and the Help commands, on the real
// main window with a scripted user.

#include "VornVersion.h"
#include "app/GLOBAL_VARS.h"
#include "app/MenuBar1.h"
#include "documents/CommentsLink.h"
#include "tests/support/TableCell.h"
#include "tests/support/VornHarness.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The named menu item; a missing one fails the test and a stand-in owned by the window takes
// its place, so the test goes on to report the rest instead of crashing.
QAction* item(mainWND* w, const char* name)
{
    QAction* action = w->menuBar1->item(QString::fromLatin1(name));
    if (!action) {
        ADD_FAILURE() << "no menu item " << name;
        action = new QAction(w);
    }
    return action;
}

// What the user sees of a menu's items when it opens.
void openMenu(mainWND* w, const char* menu)
{
    QMenu* opened = w->menuBar1->menu(QString::fromLatin1(menu));
    ASSERT_NE(opened, nullptr) << menu;
    emit opened->aboutToShow();
}

QStringList names(const QMenu* menu)
{
    QStringList list;
    if (!menu) {
        ADD_FAILURE() << "no such menu";
        return list;
    }
    for (const QAction* a : menu->actions())
        list << a->objectName();
    return list;
}

} // namespace

TEST(Menus, ItemsInOrderWithTheirCaptionsAndShortcuts)
{
    VornHarness h;
    auto* w = h.open();
    ASSERT_EQ(w->menuBar(), w->menuBar1);
    EXPECT_EQ(names(w->menuBar1->menu(QStringLiteral("FileMenu"))),
              QStringList({"FileAboutVorn", "FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileSaveAsSYSEX",
                           "UntitledItem3", "FileImportFCBBits", "FileExportFCBBits", "UntitledItem1", "FileNotes",
                           "UntitledItem4", "FileCreatePresetList", "FilePreferences", "FileQuit"}));
    EXPECT_EQ(names(w->menuBar1->menu(QStringLiteral("FileNotes"))),
              QStringList({"SMnotenew", "SMnoteopen", "SMnotesaveas", "SMnotemerge", "smblank", "SMnotelink",
                           "SMnoteunlink"}));
    EXPECT_EQ(names(w->menuBar1->menu(QStringLiteral("EditMenu"))),
              QStringList({"EditUndo", "UntitledMenu1", "EditCut", "EditCopy", "EditPaste", "UntitledSeparator",
                           "EditSetTapTempo"}));
    EXPECT_EQ(names(w->menuBar1->menu(QStringLiteral("HelpMenu"))),
              QStringList({"HelpQuarlHelp", "HelpQuarlWebSite", "HelpeMailSupport", "HelpCheckforupdate",
                           "UntitledSeparator0", "HelpLoopBackTest"}));

    struct Case {
        const char* name;
        QString caption;
        QKeySequence keys;
    } cases[] = {
        {"FileOpen", QStringLiteral("Open\u2026"), QKeySequence(QStringLiteral("Ctrl+O"))},
        {"FileSaveAs", QStringLiteral("Save As\u2026"), QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        {"SMnotesaveas", QStringLiteral("Save As\u2026"), QKeySequence()},
        {"FilePreferences", QStringLiteral("Preferences"), QKeySequence(QStringLiteral("Ctrl+,"))},
        {"EditCut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X"))},
        {"HelpQuarlHelp", QStringLiteral("Vorn Help"), QKeySequence(Qt::CTRL | Qt::Key_Question)},
        {"HelpCheckforupdate", QStringLiteral("Check for update..."), QKeySequence()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(item(w, c.name)->text(), c.caption) << c.name;
        EXPECT_EQ(item(w, c.name)->shortcut(), c.keys) << c.name;
    }
    EXPECT_EQ(item(w, "FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(item(w, "FileAboutVorn")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(item(w, "FileNew")->menuRole(), QAction::NoRole);
}

TEST(Menus, EnablingFollowsTheState)
{
    struct State {
        const char* what;
        bool modified = false;
        bool buttonLit = true;   // false: bank up left no foot button lit
        bool preset99Used = false;
        bool linkedName = false; // row 99 of the comments names a file
        bool simEnabled = true;
        bool network = true;
        bool sending = false;
    };
    struct Expect {
        bool save, bits, link, unlink, loopback, update, fileCommands;
    };
    const std::pair<State, Expect> cases[] = {
        {{"at start"}, {false, true, true, false, true, true, true}},
        {{"modified", true}, {true, true, true, false, true, true, true}},
        {{"after bank up", false, false}, {false, false, true, false, true, true, true}},
        {{"preset 99 in use", false, true, true}, {false, true, false, false, true, true, true}},
        {{"linked", false, true, false, true}, {false, true, false, true, true, true, true}},
        {{"linked, preset 99 in use", false, true, true, true}, {false, true, false, true, true, true, true}},
        {{"Sim disabled", false, true, false, false, false}, {false, true, true, false, false, true, true}},
        {{"offline", false, true, false, false, true, false}, {false, true, true, false, true, false, true}},
        {{"sending", true, true, false, false, true, true, true}, {false, false, false, false, false, true, false}},
    };
    for (const auto& [s, e] : cases) {
        VornHarness h;
        auto* w = h.open();
        w->setFootButton(3);
        GLOBAL_VARS::gMadeChanges = s.modified;
        if (!s.buttonLit)
            w->footButtonUP->click();
        if (s.preset99Used)
            GLOBAL_VARS::gFCB[CommentsLink::kLinkPreset * 16] &= 0x7F; // PC1 on
        if (s.linkedName)
            cellAt(w->notesLB, CommentsLink::kLinkPreset, 1)->setText(QStringLiteral("Live set"));
        w->BUTSymMode->setEnabled(s.simEnabled);
        w->networkConnected = [network = s.network] { return network; };
        if (s.sending) {
            GLOBAL_VARS::gSYSEXSendStyle = 1; // blocks with waits: the send is under way after its first block
            w->link->SendSysexToFCB(QByteArray(2352, '\0'));
            ASSERT_TRUE(w->link->sending());
        }

        for (const char* menu : {"FileMenu", "FileNotes", "EditMenu", "HelpMenu"}) {
            openMenu(w, menu);
            EXPECT_EQ(item(w, "FileSave")->isEnabled(), e.save) << s.what << " in " << menu;
            EXPECT_EQ(item(w, "FileImportFCBBits")->isEnabled(), e.bits) << s.what;
            EXPECT_EQ(item(w, "FileExportFCBBits")->isEnabled(), e.bits) << s.what;
            EXPECT_EQ(item(w, "SMnotelink")->isEnabled(), e.link) << s.what;
            EXPECT_EQ(item(w, "SMnoteunlink")->isEnabled(), e.unlink) << s.what;
            EXPECT_EQ(item(w, "HelpLoopBackTest")->isEnabled(), e.loopback) << s.what;
            EXPECT_EQ(item(w, "HelpCheckforupdate")->isEnabled(), e.update) << s.what;
            for (const char* name : {"FileNew", "FileOpen", "FileSaveAs", "FileSaveAsSYSEX", "SMnotenew", "SMnoteopen",
                                     "SMnotesaveas", "SMnotemerge", "CreatePresetListBehringerVAMP",
                                     "CreatePresetListLine6PODxt", "FilePreferences", "EditSetTapTempo"})
                EXPECT_EQ(item(w, name)->isEnabled(), e.fileCommands) << s.what << ": " << name;
            for (const char* name : {"FileAboutVorn", "FileQuit", "EditUndo", "EditCut", "EditCopy", "EditPaste",
                                     "HelpQuarlHelp", "HelpQuarlWebSite", "HelpeMailSupport"})
                EXPECT_TRUE(item(w, name)->isEnabled()) << s.what << ": " << name;
        }
        // The rules run afresh each time: a state that passes takes its items back.
        h.finishSend();
        GLOBAL_VARS::gMadeChanges = false;
        openMenu(w, "FileMenu");
        EXPECT_FALSE(item(w, "FileSave")->isEnabled()) << s.what;
        EXPECT_TRUE(item(w, "FileNew")->isEnabled()) << s.what;
    }
}

TEST(Menus, AShortcutFindsItsItemInTheStateOfTheMomentWithoutAMenuOpened)
{
    VornHarness h;
    auto* w = h.open();
    QApplication::setActiveWindow(w);
    openMenu(w, "FileMenu"); // leaves Save disabled: nothing is modified yet
    ASSERT_FALSE(item(w, "FileSave")->isEnabled());
    GLOBAL_VARS::gMadeChanges = true;
    const QString file = h.home() + QStringLiteral("/shortcut.fcb");
    h.ui.fileAnswers.push_back(file);
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(file)) << "Ctrl+S saved";
    EXPECT_FALSE(GLOBAL_VARS::gMadeChanges);

    // Now unmodified: Ctrl+S does nothing, though the item was enabled when it last fired.
    h.ui.fileAnswers.push_back(h.home() + QStringLiteral("/second.fcb"));
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(h.home() + QStringLiteral("/second.fcb")));
}

TEST(Menus, EveryMenuOpensWithItsAccessLetter)
{
    VornHarness h;
    auto* w = h.open();
    // The search for the pedalboard ends first, so its window does not hold the keyboard.
    h.tick();
    h.deliver();
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::activeWindow(), w);

    // The bar's menus with Alt+letter; the submenus with their letter while the File menu is open.
    struct Case {
        const char* menu;
        const char* parent; // nullptr: on the bar
        Qt::Key key;
    } cases[] = {
        {"FileMenu", nullptr, Qt::Key_F},      {"EditMenu", nullptr, Qt::Key_E},
        {"HelpMenu", nullptr, Qt::Key_H},      {"FileNotes", "FileMenu", Qt::Key_C},
        {"FileCreatePresetList", "FileMenu", Qt::Key_L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        QMenu* menu = w->menuBar1->menu(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        if (c.parent) {
            QMenu* parent = w->menuBar1->menu(QString::fromLatin1(c.parent));
            ASSERT_NE(parent, nullptr);
            QTest::keyClick(w, Qt::Key_F, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return parent->isVisible(); }, 10000));
            QTest::keyClick(parent, c.key);
        } else {
            QTest::keyClick(w, c.key, Qt::AltModifier);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 10000)) << "the letter opens the menu";
        // Escape closes the open menus one by one, as the user would, and the window is in front again.
        for (int k = 0; k < 4 && QApplication::activePopupWidget(); ++k)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // No two neighbours share a letter, or one of them could not be reached by it.
    std::vector<const QWidget*> containers{w->menuBar1};
    for (const QMenu* m : w->menuBar1->menus())
        containers.push_back(m);
    for (const QWidget* container : containers) {
        QStringList letters;
        for (const QAction* a : container->actions()) {
            // Every menu has a letter; a command with one must not take a menu's either.
            const QKeySequence letter = QKeySequence::mnemonic(a->text());
            if (a->menu()) {
                EXPECT_FALSE(letter.isEmpty()) << a->objectName().toStdString() << " has no access letter";
            }
            if (letter.isEmpty())
                continue;
            EXPECT_FALSE(letters.contains(letter.toString())) << a->objectName().toStdString();
            letters << letter.toString();
        }
    }
}

TEST(Menus, EditCommandsActOnTheFocusedTextField)
{
    VornHarness h;
    auto* w = h.open();
    QApplication::setActiveWindow(w);
    QLineEdit* field = w->ccValueEF[0];
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->setText(QStringLiteral("64"));
    field->selectAll();
    item(w, "EditCut")->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    item(w, "EditPaste")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("64"));
    item(w, "EditUndo")->trigger();
    EXPECT_TRUE(field->text().isEmpty());

    // Without a focused text field they do nothing. (Leaving the field applies it, so it
    // shows the stored value from then on.)
    w->matrixLB->setFocus();
    const QString shown = field->text();
    item(w, "EditPaste")->trigger();
    EXPECT_EQ(field->text(), shown);
}

namespace {
// The help page lies in the data folder beside the program's bin folder, as after an install.
QString helpPage()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/vorn/Help/Vorn_Help.html");
}
} // namespace

TEST(Menus, HelpCommandsOpenTheirTargets)
{
    struct Case {
        const char* item;
        QByteArray url;
    } cases[] = {
        {"HelpQuarlHelp", QUrl::fromLocalFile(helpPage()).toEncoded()},
        {"HelpQuarlWebSite", VORN_WEB_PAGE},
        // The blank of the subject is encoded, so every mail program reads the whole subject.
        {"HelpeMailSupport", "mailto:" VORN_SUPPORT_MAIL "?subject=Vorn%20" VORN_VERSION},
    };
    VornHarness h;
    auto* w = h.open();
    for (const Case& c : cases) {
        h.ui.openedUrls.clear();
        item(w, c.item)->trigger();
        ASSERT_EQ(h.ui.openedUrls.size(), 1u) << c.item;
        EXPECT_EQ(h.ui.openedUrls[0].toEncoded(), c.url) << c.item;
    }
    EXPECT_TRUE(h.ui.boxes.empty());

    QTemporaryDir noHelp;
    h.ui.openedUrls.clear();
    w->launchHelpFrom(noHelp.path());
    EXPECT_TRUE(h.ui.openedUrls.empty());
    EXPECT_EQ(h.ui.boxTexts(), QStringList{QStringLiteral("Sorry, unable to locate Vorn_Help.htm")});
}

TEST(Menus, HelpCommandsNameTheAddressWhenNoProgramTakesIt)
{
    struct Case {
        const char* item;
        QString named;
    } cases[] = {
        {"HelpQuarlHelp", helpPage()},
        {"HelpQuarlWebSite", VORN_WEB_PAGE},
        {"HelpeMailSupport", VORN_SUPPORT_MAIL},
    };
    VornHarness h;
    auto* w = h.open();
    h.ui.urlsOpen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        h.ui.boxes.clear();
        h.ui.openedUrls.clear();
        item(w, c.item)->trigger();
        EXPECT_EQ(h.ui.openedUrls.size(), 1u);
        EXPECT_EQ(h.ui.boxTexts(), QStringList{QStringLiteral("No program could be found to open ") + c.named});
    }
}
