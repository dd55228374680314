/*
 * Implements UserInteraction with Qt dialogs, menus and desktop services, and holds the
 * process-wide instance: UI::instance() makes a QtUserInteraction on first use unless install()
 * has already put another one there. Message boxes and dialogs run modally, window-modal when they
 * have a parent and application-modal otherwise.
 */
#include "platform/QtUserInteraction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::unique_ptr<UserInteraction>& current()
{
    static std::unique_ptr<UserInteraction> ui;
    return ui;
}
} // namespace

UserInteraction& UI::instance()
{
    if (!current())
        current() = std::make_unique<QtUserInteraction>();
    return *current();
}

void UI::install(std::unique_ptr<UserInteraction> ui) { current() = std::move(ui); }

int QtUserInteraction::messageBox(QWidget* parent, const QString& text, const QStringList& buttons,
                                  int defaultIndex, int cancelIndex)
{
    QMessageBox box(parent);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.setText(text);
    // An empty button list gives a single "OK" button.
    const QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    QList<QPushButton*> made;
    for (int i = 0; i < captions.size(); ++i) {
        // Only the button at cancelIndex gets RejectRole. An out-of-range defaultIndex or
        // cancelIndex is skipped below, so the default cancelIndex of -1 sets no escape button.
        const auto role = i == cancelIndex ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        made << box.addButton(captions[i], role);
    }
    if (defaultIndex >= 0 && defaultIndex < made.size())
        box.setDefaultButton(made[defaultIndex]);
    if (cancelIndex >= 0 && cancelIndex < made.size())
        box.setEscapeButton(made[cancelIndex]);
    box.exec();
    // clickedButton() is null when the box closes without a button press, so indexOf gives -1 and
    // the result falls back to cancelIndex, which is -1 by default.
    const int pressed = static_cast<int>(made.indexOf(static_cast<QPushButton*>(box.clickedButton())));
    return pressed >= 0 ? pressed : cancelIndex;
}

int QtUserInteraction::execDialog(QDialog* dialog)
{
    // Modality must be set before exec(), which blocks until the dialog closes.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    return dialog->exec();
}

QString QtUserInteraction::openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtUserInteraction::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                        const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

QString QtUserInteraction::popupMenu(QWidget* parent, const QStringList& items, const QPoint& globalPosition)
{
    QMenu menu(parent);
    for (const QString& item : items) {
        // A "-" item becomes a separator and has no action, so it can never be returned. Items
        // with the same text cannot be told apart by the result.
        if (item == QLatin1String("-"))
            menu.addSeparator();
        else
            menu.addAction(item);
    }
    const QAction* chosen = menu.exec(globalPosition);
    // exec() returns null when the menu is dismissed, which gives the empty string.
    return chosen ? chosen->text() : QString();
}

bool QtUserInteraction::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

void QtUserInteraction::beep() { QApplication::beep(); }

Qt::KeyboardModifiers QtUserInteraction::keyboardModifiers() { return QApplication::queryKeyboardModifiers(); }
