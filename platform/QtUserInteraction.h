/*
 * Declares the Qt-backed UserInteraction. Each override wraps the matching Qt dialog, menu or
 * desktop call, and UI::instance() creates one of these when nothing else was installed.
 */
#pragma once
#include "platform/UserInteraction.h"

// The real user interaction, with Qt's dialogs and services.
class QtUserInteraction : public UserInteraction {
public:
    int messageBox(QWidget* parent, const QString& text, const QStringList& buttons, int defaultIndex,
                   int cancelIndex) override;
    int execDialog(QDialog* dialog) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    QString popupMenu(QWidget* parent, const QStringList& items, const QPoint& globalPosition) override;
    bool openUrl(const QUrl& url) override;
    void beep() override;
    Qt::KeyboardModifiers keyboardModifiers() override;
};
