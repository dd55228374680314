#pragma once
// The menu bar of the main window: File, Edit and Help, built once and never changed
// afterwards except for the enabled state of its items.
//
// Every item is a QAction found by its name (objectName). Each carries an auto-enable flag:
// before a menu is used, items with the flag start enabled and items without it start
// disabled; the main window's enabling rules then adjust them (mainWND::Event_EnableMenuItems).
// The menus and their actions are children of the bar (Qt parent ownership).
// Event-loop thread only.

#include <QMenuBar>

class QAction;
class QMenu;

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar1(QWidget* parent = nullptr);

    // The item of that name (menus, submenus and separators included); null when none.
    QAction* item(const QString& name) const;
    // The menu or submenu of that name ("FileMenu", "FileNotes", ...); null when none.
    QMenu* menu(const QString& name) const;
    // Every menu and submenu, in the order they were built.
    const QList<QMenu*>& menus() const { return menus_; }

    // Enables exactly the items whose auto-enable flag is set.
    void applyAutoEnableFlags();
    static bool autoEnableFlag(const QAction* action);

private:
    QMenu* addMenuNamed(QWidget* parentMenu, const char* name, const QString& title);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                     bool autoEnable);
    void addSeparatorNamed(QMenu* menu, const char* name);

    QList<QMenu*> menus_;
};
