#include "device/introWND.h"

#include "app/Pictures.h"
#include "app/WindowHelpers.h"
#include "mainwindow/mainWND.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

QPointer<introWND> introWND::s_instance;

introWND::introWND(mainWND* main)
    : QDialog(main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_main(main)
{
    setWindowTitle(QStringLiteral("Connecting\u2026"));
    setFixedSize(489, 273);
    setAttribute(Qt::WA_DeleteOnClose);
    Canvas1 = new QLabel(this);
    Canvas1->setGeometry(2, 0, 487, 228);
    Canvas1->setPixmap(Pictures::VornSplash());
    Canvas1->setFocusPolicy(Qt::NoFocus);
    StaticText1 = new QLabel(QStringLiteral("Looking for FCB1010..."), this);
    StaticText1->setGeometry(107, 240, 154, 20);
    progress = new QProgressBar(this);
    progress->setGeometry(256, 240, 100, 20);
    progress->setRange(0, 4);
    progress->setValue(0);
    progress->setTextVisible(false);
}

introWND* introWND::shared(mainWND* main)
{
    if (!s_instance)
        s_instance = new introWND(main);
    return s_instance;
}

introWND* introWND::existing() { return s_instance; }

void introWND::closeShared()
{
    // Forget it at once: the closed window is deleted later, and the next run makes a fresh one.
    if (introWND* w = s_instance) {
        s_instance = nullptr;
        w->close();
    }
}

void introWND::showOver(QWidget* main)
{
    hide();
    GLOBAL_VARS::gCenterAllWindow(this, main, false);
    show();
}

void introWND::closeEvent(QCloseEvent* event)
{
    Event_CancelClose();
    event->accept();
}

void introWND::Event_CancelClose()
{
    // Each end of a polling run arms the quiet update check, or cancels a pending one.
    if (m_main->autoUPDCB->isChecked())
        m_main->chkUPDTimer->start();
    else
        m_main->chkUPDTimer->stop();
}
