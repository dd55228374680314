#pragma once
// Everything that waits on the user or talks to the desktop goes through here:
// message boxes with their exact texts and buttons, modal dialogs, file dialogs, popup
// menus, opening a file or URL, beep and the held keyboard modifiers.
// The program installs QtUserInteraction; tests install a scripted one, so no test
// ever blocks on a modal window.

#include <QString>
#include <QStringList>
#include <QPoint>
#include <QUrl>
#include <Qt>
#include <memory>

class QDialog;
class QWidget;

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // Shows a modal message box; buttons are the captions from left to right (empty: "OK").
    // Returns the index of the button pressed; Escape or closing gives cancelIndex.
    virtual int messageBox(QWidget* parent, const QString& text, const QStringList& buttons = {},
                           int defaultIndex = 0, int cancelIndex = -1) = 0;
    // Shows a dialog modal within its parent window; returns QDialog's result.
    virtual int execDialog(QDialog* dialog) = 0;
    // File dialogs; an empty result means cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
    // Shows a popup menu of the items ("-" is a separator) at a global position and waits for
    // the choice; returns the chosen item's text, or an empty string when the menu is dismissed.
    virtual QString popupMenu(QWidget* parent, const QStringList& items, const QPoint& globalPosition) = 0;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void beep() = 0;
    virtual Qt::KeyboardModifiers keyboardModifiers() = 0;
};

namespace UI {
UserInteraction& instance();
void install(std::unique_ptr<UserInteraction> ui);

// Shortcuts for the common boxes.
inline void message(QWidget* parent, const QString& text) { instance().messageBox(parent, text); }
} // namespace UI
