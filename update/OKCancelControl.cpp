/*
 * Builds a two-button foot with fixed geometry and turns it into a cancel and action pair once, in
 * Event_Open. The host's Open handlers run before the captions are read, so any caption they set
 * is the one shown. After that, keyboard shortcuts are bound to the buttons. Clicks go out as
 * CancelAction from the left button and OKAction from the right.
 */
#include "update/OKCancelControl.h"

#include <QPushButton>
#include <QShortcut>

OKCancelControl::OKCancelControl(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OKCancelControl"));
    resize(212, 54);
    setFocusPolicy(Qt::NoFocus);

    LeftButton = new QPushButton(QStringLiteral("&OK"), this);
    LeftButton->setObjectName(QStringLiteral("LeftButton"));
    LeftButton->setGeometry(20, 14, 80, 20);
    RightButton = new QPushButton(QStringLiteral("&Cancel"), this);
    RightButton->setObjectName(QStringLiteral("RightButton"));
    RightButton->setGeometry(112, 14, 80, 20);
    // Return and Esc are the pair's own keys, not the dialog's, so they are bound below.
    for (QPushButton* b : {LeftButton, RightButton})
        b->setAutoDefault(false);
    // Tab moves from the action button to the cancel button.
    QWidget::setTabOrder(RightButton, LeftButton);

    connect(LeftButton, &QPushButton::clicked, this, &OKCancelControl::LeftButton_Action);
    connect(RightButton, &QPushButton::clicked, this, &OKCancelControl::RightButton_Action);
}

bool OKCancelControl::ActionButtonEnabled() const { return RightButton->isEnabled(); }

void OKCancelControl::setActionButtonEnabled(bool enabled) { RightButton->setEnabled(enabled); }

void OKCancelControl::Event_Open()
{
    // The flag stops a second call, such as the one from showEvent after the host has already
    // opened the pair, from raising Open again and binding a second set of shortcuts.
    if (opened_)
        return;
    opened_ = true;
    // Emitted before the captions are applied, so a handler that changes ActionButtonText or
    // CancelButtonText still affects this opening.
    emit Open();
    LeftButton->setText(CancelButtonText);
    LeftButton->setDefault(false);
    RightButton->setText(ActionButtonText);
    RightButton->setDefault(true);
    // A disabled button takes no press, so each key asks the button itself.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, LeftButton, &QPushButton::click);
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* ret = new QShortcut(QKeySequence(key), this);
        connect(ret, &QShortcut::activated, RightButton, &QPushButton::click);
    }
    // Enabling comes after Open, so a handler of Open that disables the action button is
    // overridden here.
    setActionButtonEnabled(true);
}

void OKCancelControl::showEvent(QShowEvent* event)
{
    // Opening before the base handling gives the buttons their captions before they are first
    // shown.
    Event_Open();
    QWidget::showEvent(event);
}

void OKCancelControl::LeftButton_Action() { emit CancelAction(); }

void OKCancelControl::RightButton_Action() { emit OKAction(); }
