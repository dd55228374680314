#pragma once
// User interaction for tests: records every box, dialog, file dialog (caption, folder,
// suggested name and filter), URL and beep, and answers
// from a script. With no scripted answer a box is answered with its default button,
// a dialog with its rejection, a file dialog with an empty name (cancel) and a popup menu
// by dismissing it.

#include "platform/UserInteraction.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class ScriptedInteraction : public UserInteraction {
public:
    struct Box {
        QString text;
        QStringList buttons;
        // The buttons that Return and Escape press (indexes into buttons; -1: none).
        int defaultButton = 0;
        int escapeButton = -1;
    };
    // An open or save dialog as it was set up. A save dialog's suggestion is split into the
    // folder it starts in and the name it offers.
    struct FileDialog {
        bool save = false;
        QString caption;
        QString folder;    // empty: the system chooses
        QString name;      // the suggested name (save dialogs)
        QString filter;
        // The name patterns the filter lets through, from every "(...)" of the filter.
        QStringList patterns() const;
    };

    // Installs a fresh scripted interaction and returns it (owned by the seam).
    static ScriptedInteraction& install();

    // Answers, used in order.
    std::deque<int> boxAnswers;                         // button index
    std::deque<std::function<int(QDialog*)>> dialogAnswers; // fills the dialog, returns its result
    std::deque<QString> fileAnswers;
    std::deque<QString> menuAnswers; // the item text to choose; empty dismisses the menu
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool urlsOpen = true; // whether some program takes an address handed to the desktop

    // What was shown.
    std::vector<Box> boxes;
    std::vector<QString> dialogs; // window titles
    std::vector<FileDialog> fileDialogs;
    std::vector<QStringList> menus; // the items of every popup menu shown
    std::vector<QUrl> openedUrls;
    int beeps = 0;
    // Called on every box, after it is recorded (for example to check state meanwhile).
    std::function<void(const Box&)> onBox;

    int messageBox(QWidget* parent, const QString& text, const QStringList& buttons, int defaultIndex,
                   int cancelIndex) override;
    int execDialog(QDialog* dialog) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString popupMenu(QWidget* parent, const QStringList& items, const QPoint& globalPosition) override;
    bool openUrl(const QUrl& url) override;
    void beep() override { ++beeps; }
    Qt::KeyboardModifiers keyboardModifiers() override { return modifiers; }

    QStringList boxTexts() const;

private:
    QString nextFileAnswer();
};

// An answer for a dialog of type D: any other dialog fails the test and is closed with 0.
template <class D>
std::function<int(QDialog*)> answerAs(std::function<int(D*)> answer)
{
    return [answer = std::move(answer)](QDialog* d) {
        auto* dialog = dynamic_cast<D*>(d);
        EXPECT_NE(dialog, nullptr);
        return dialog ? answer(dialog) : 0;
    };
}
