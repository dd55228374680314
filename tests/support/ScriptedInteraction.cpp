/*
 * Implements the scripted user: each prompt the program raises is first recorded in a public log,
 * then answered from the front of its own answer queue. When a queue is empty, a box gets its
 * default index, a dialog is rejected, and file dialogs and menus get an empty string. install
 * hands ownership to UI::install and returns a reference to that object.
 */
#include "tests/support/ScriptedInteraction.h"

#include <QDialog>
#include <QFileInfo>
#include <QRegularExpression>

ScriptedInteraction& ScriptedInteraction::install()
{
    auto ui = std::make_unique<ScriptedInteraction>();
    // The reference is taken before the move, since the unique_ptr is empty afterwards while the
    // object stays put.
    auto& ref = *ui;
    UI::install(std::move(ui));
    return ref;
}

int ScriptedInteraction::messageBox(QWidget*, const QString& text, const QStringList& buttons, int defaultIndex,
                                    int cancelIndex)
{
    // An empty button list is recorded as a single OK button.
    boxes.push_back({text, buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons, defaultIndex, cancelIndex});
    // onBox runs after recording and before answering, so it sees this box as boxes.back().
    if (onBox)
        onBox(boxes.back());
    if (boxAnswers.empty())
        return defaultIndex;
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

int ScriptedInteraction::execDialog(QDialog* dialog)
{
    dialogs.push_back(dialog->windowTitle());
    if (dialogAnswers.empty())
        return QDialog::Rejected;
    auto answer = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    // The answer gets the live dialog to fill, and its return value becomes the exec result.
    return answer(dialog);
}

QStringList ScriptedInteraction::FileDialog::patterns() const
{
    QStringList all;
    // For "Images (*.png *.jpg);;All (*)" the patterns are *.png, *.jpg and *.
    static const QRegularExpression group(QStringLiteral("\\(([^)]*)\\)"));
    for (auto it = group.globalMatch(filter); it.hasNext();)
        all += it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return all;
}

QString ScriptedInteraction::openFileName(QWidget*, const QString& caption, const QString& folder,
                                          const QString& filter)
{
    fileDialogs.push_back({false, caption, folder, QString(), filter});
    return nextFileAnswer();
}

QString ScriptedInteraction::nextFileAnswer()
{
    if (fileAnswers.empty())
        return {};
    QString f = fileAnswers.front();
    fileAnswers.pop_front();
    return f;
}

QString ScriptedInteraction::saveFileName(QWidget*, const QString& caption, const QString& suggested,
                                          const QString& filter)
{
    // "/tmp/a.syx" is recorded as folder "/tmp" and name "a.syx"; a bare name leaves the folder
    // empty.
    const bool inFolder = suggested.contains(QLatin1Char('/'));
    fileDialogs.push_back({true, caption, inFolder ? QFileInfo(suggested).path() : QString(),
                           inFolder ? QFileInfo(suggested).fileName() : suggested, filter});
    return nextFileAnswer();
}

QString ScriptedInteraction::popupMenu(QWidget*, const QStringList& items, const QPoint&)
{
    menus.push_back(items);
    if (menuAnswers.empty())
        return {};
    QString answer = menuAnswers.front();
    menuAnswers.pop_front();
    // Only an item the menu offers can be chosen.
    return items.contains(answer) && answer != QLatin1String("-") ? answer : QString();
}

bool ScriptedInteraction::openUrl(const QUrl& url)
{
    openedUrls.push_back(url);
    // The URL is recorded either way; urlsOpen only decides the result.
    return urlsOpen;
}

QStringList ScriptedInteraction::boxTexts() const
{
    QStringList texts;
    for (const auto& b : boxes)
        texts << b.text;
    return texts;
}
