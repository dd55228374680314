/*
 * Builds the bar's three menus once in the constructor, through three helpers that give each menu,
 * item and separator an object name and an auto-enable property, then applies those flags. Lookups
 * by name go through findChild over the bar's descendants, so each name must be unique for item
 * and menu to return the intended object. Each menu is a Qt child of its parent menu or of the
 * bar, and menus_ also lists every menu in build order.
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QMenu>

namespace {
// Name of the dynamic property that holds each action's auto-enable flag; applyAutoEnableFlags and
// autoEnableFlag read it.
constexpr const char* kAutoEnable = "vornAutoEnable";
// U+2026, the single ellipsis character appended to the Open and both Save As captions.
constexpr QChar kEllipsis(0x2026);

// Wraps a key combination such as Qt::CTRL | Qt::Key_N as the QKeySequence that addItem takes.
QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }
} // namespace

MenuBar1::MenuBar1(QWidget* parent)
    : QMenuBar(parent)
{
    setObjectName(QStringLiteral("MenuBar1"));
    // The shortcut passed for items that have none.
    const QKeySequence none;

    // Every menu and submenu has an access letter, unique among its neighbours, so Alt+letter
    // opens it as in any desktop program.
    QMenu* file = addMenuNamed(this, "FileMenu", QStringLiteral("&File"));
    // Calling setMenuRole after addItem replaces the NoRole that addItem assigns.
    addItem(file, "FileAboutVorn", QStringLiteral("About Vorn"), none, true)->setMenuRole(QAction::AboutRole);
    addItem(file, "FileNew", QStringLiteral("New"), keys(Qt::CTRL | Qt::Key_N), true);
    addItem(file, "FileOpen", QStringLiteral("Open") + kEllipsis, keys(Qt::CTRL | Qt::Key_O), true);
    addItem(file, "FileSave", QStringLiteral("Save"), keys(Qt::CTRL | Qt::Key_S), false);
    addItem(file, "FileSaveAs", QStringLiteral("Save As") + kEllipsis, keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S), true);
    addItem(file, "FileSaveAsSYSEX", QStringLiteral("Save As SYSEX"), none, true);
    addSeparatorNamed(file, "UntitledItem3");
    addItem(file, "FileImportFCBBits", QStringLiteral("Import FCB-Bits"), none, false);
    addItem(file, "FileExportFCBBits", QStringLiteral("Export FCB-Bits"), none, false);
    addSeparatorNamed(file, "UntitledItem1");
    QMenu* notes = addMenuNamed(file, "FileNotes", QStringLiteral("&Comments"));
    addItem(notes, "SMnotenew", QStringLiteral("New"), none, true);
    addItem(notes, "SMnoteopen", QStringLiteral("Open"), none, true);
    addItem(notes, "SMnotesaveas", QStringLiteral("Save As") + kEllipsis, none, true);
    addItem(notes, "SMnotemerge", QStringLiteral("Merge"), none, true);
    addSeparatorNamed(notes, "smblank");
    addItem(notes, "SMnotelink", QStringLiteral("Link"), none, false);
    addItem(notes, "SMnoteunlink", QStringLiteral("Unlink"), none, false);
    addSeparatorNamed(file, "UntitledItem4");
    QMenu* lists = addMenuNamed(file, "FileCreatePresetList", QStringLiteral("Create Preset &List"));
    addItem(lists, "CreatePresetListBehringerVAMP", QStringLiteral("Behringer V-AMP"), none, true);
    addItem(lists, "CreatePresetListLine6PODxt", QStringLiteral("Line 6 PODxt"), none, true);
    addItem(file, "FilePreferences", QStringLiteral("Preferences"), keys(Qt::CTRL | Qt::Key_Comma), true)
        ->setMenuRole(QAction::PreferencesRole);
    addItem(file, "FileQuit", QStringLiteral("Quit"), keys(Qt::CTRL | Qt::Key_Q), true)->setMenuRole(QAction::QuitRole);

    QMenu* edit = addMenuNamed(this, "EditMenu", QStringLiteral("&Edit"));
    addItem(edit, "EditUndo", QStringLiteral("&Undo"), keys(Qt::CTRL | Qt::Key_Z), true);
    addSeparatorNamed(edit, "UntitledMenu1");
    addItem(edit, "EditCut", QStringLiteral("Cu&t"), keys(Qt::CTRL | Qt::Key_X), true);
    addItem(edit, "EditCopy", QStringLiteral("&Copy"), keys(Qt::CTRL | Qt::Key_C), true);
    addItem(edit, "EditPaste", QStringLiteral("&Paste"), keys(Qt::CTRL | Qt::Key_V), true);
    addSeparatorNamed(edit, "UntitledSeparator");
    addItem(edit, "EditSetTapTempo", QStringLiteral("Set Tap Tempo"), keys(Qt::CTRL | Qt::Key_T), true);

    QMenu* help = addMenuNamed(this, "HelpMenu", QStringLiteral("&Help"));
    addItem(help, "HelpQuarlHelp", QStringLiteral("Vorn Help"), keys(Qt::CTRL | Qt::Key_Question), true);
    addItem(help, "HelpQuarlWebSite", QStringLiteral("Vorn Web Site"), none, true);
    addItem(help, "HelpeMailSupport", QStringLiteral("eMail Support"), none, true);
    addItem(help, "HelpCheckforupdate", QStringLiteral("Check for update..."), none, false);
    addSeparatorNamed(help, "UntitledSeparator0");
    addItem(help, "HelpLoopBackTest", QStringLiteral("LoopBack Test"), none, false);

    // Runs after every item exists, so each flagged item starts enabled and each unflagged one
    // starts disabled.
    applyAutoEnableFlags();
}

QAction* MenuBar1::item(const QString& name) const { return findChild<QAction*>(name); }

QMenu* MenuBar1::menu(const QString& name) const { return findChild<QMenu*>(name); }

// Returns false for an action that never got the property, since an invalid QVariant converts to
// false.
bool MenuBar1::autoEnableFlag(const QAction* action) { return action->property(kAutoEnable).toBool(); }

void MenuBar1::applyAutoEnableFlags()
{
    // findChildren searches recursively, so it includes the items of submenus and the menu action
    // of each menu.
    for (QAction* action : findChildren<QAction*>()) {
        // Menus and separators carry the flag set, so they always stay usable.
        const QVariant flag = action->property(kAutoEnable);
        // Actions without the property keep their current enabled state.
        if (flag.isValid())
            action->setEnabled(flag.toBool());
    }
}

QMenu* MenuBar1::addMenuNamed(QWidget* parentMenu, const char* name, const QString& title)
{
    // The menu becomes a Qt child of parentMenu, which is either another QMenu, for a submenu, or
    // the bar itself.
    auto* menu = new QMenu(title, parentMenu);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu action gets the same name, so item() finds a menu by that name just as menu() does.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setProperty(kAutoEnable, true);
    // qobject_cast yields null when parentMenu is the bar, which selects QMenuBar::addMenu
    // instead.
    if (auto* parent = qobject_cast<QMenu*>(parentMenu))
        parent->addMenu(menu);
    else
        addMenu(menu);
    menus_.append(menu);
    return menu;
}

QAction* MenuBar1::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                           bool autoEnable)
{
    // Owned by the menu it goes into.
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    // An empty QKeySequence leaves the action with no shortcut.
    action->setShortcut(shortcut);
    action->setProperty(kAutoEnable, autoEnable);
    // Only the three marked items may move into an application menu, never by their caption.
    action->setMenuRole(QAction::NoRole);
    menu->addAction(action);
    return action;
}

void MenuBar1::addSeparatorNamed(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    // Named so that item() can find each separator by name.
    separator->setObjectName(QString::fromLatin1(name));
    separator->setProperty(kAutoEnable, true);
}
