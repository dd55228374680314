/*
 * Shows a fixed-size modal notice that the unit runs firmware the program does not support, with
 * an icon, the text and an OK button. showModalOver centres the notice over the main window and
 * runs it through UI::instance().execDialog, and OK accepts the dialog, which ends that call.
 */
#include "device/unoWND.h"

#include "app/Pictures.h"
#include "app/WindowHelpers.h"
#include "platform/UserInteraction.h"

#include <QLabel>
#include <QPushButton>

unoWND::unoWND(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Uno Firmware Detected"));
    setFixedSize(670, 119);
    StaticText1 = new QLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setBold(true);
    StaticText1->setFont(font);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setWordWrap(true);
    // The label starts just right of the 74-pixel icon placed at x 6, and ends at 669, inside the
    // 670-pixel width.
    StaticText1->setGeometry(78, 12, 591, 78);
    StaticText1->setText(
        QStringLiteral("Sorry, Vorn has determined that the FCB1010 has 3rd party UNO firmware installed.\n\n"
                       "UNO firmware is not supported by Vorn."));
    Canvas1 = new QLabel(this);
    Canvas1->setGeometry(6, 8, 74, 73);
    Canvas1->setPixmap(Pictures::X_Mark());
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(570, 79, 80, 20);
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &unoWND::PushButton1_Action);
}

void unoWND::showModalOver(QWidget* main)
{
    GLOBAL_VARS::gCenterAllWindow(this, main, false);
    UI::instance().execDialog(this);
}

void unoWND::PushButton1_Action() { accept(); }
