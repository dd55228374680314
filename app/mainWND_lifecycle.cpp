// mainWND's start-up and closing, and the preferences it reads and writes.

#include "app/App.h"
#include "app/DataFolders.h"
#include "app/GLOBAL_VARS.h"
#include "app/PreferencesFile.h"
#include "app/WindowPlacement.h"
#include "device/DefaultImage.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
QPointer<mainWND>& theWindow()
{
    static QPointer<mainWND> window;
    return window;
}

void readPrefs(mainWND* w)
{
    const QString path = preferencesPath();
    QString why;
    const Preferences p = readPreferences(path, &why);
    if (!why.isEmpty())
        UI::message(w, QStringLiteral("Unable to read the preferences file \"%1\".\n%2\nVorn starts with its default "
                                      "settings.")
                           .arg(QDir::toNativeSeparators(path), why));
    GLOBAL_VARS::gMidiIN = p.midiIn;
    GLOBAL_VARS::gMidiOUT = p.midiOut;
    GLOBAL_VARS::gMidiPortChannel = p.deviceNumber;
    GLOBAL_VARS::gWinPLeft = p.windowLeft;
    GLOBAL_VARS::gWinPTop = p.windowTop;
    GLOBAL_VARS::gDefaultRefFile = p.referenceList;
    w->autoUPDCB->setChecked(p.autoUpdateCheck);
    GLOBAL_VARS::gPortNumberCC = p.ccBase;
    GLOBAL_VARS::gPortNumberEXP = p.expBase;
    GLOBAL_VARS::gPortNumberPC = p.pcBase;
    GLOBAL_VARS::gMIDINoteRange = p.noteNaming;
    GLOBAL_VARS::gSYSEXSendStyle = p.sendStyle;
    GLOBAL_VARS::gSendSYSEXSlow = p.slowSend;
    w->butWNDLeft = p.miniLeft;
    w->butWNDTop = p.miniTop;
}

void writePrefs(mainWND* w)
{
    Preferences p;
    p.midiIn = w->midiInChoice();
    p.midiOut = w->midiOutChoice();
    p.deviceNumber = w->midiCHPU->currentText();
    p.windowLeft = GLOBAL_VARS::gWinPLeft;
    p.windowTop = GLOBAL_VARS::gWinPTop;
    p.referenceList = GLOBAL_VARS::gDefaultRefFile;
    p.autoUpdateCheck = w->autoUPDCB->isChecked();
    p.ccBase = GLOBAL_VARS::gPortNumberCC;
    p.expBase = GLOBAL_VARS::gPortNumberEXP;
    p.pcBase = GLOBAL_VARS::gPortNumberPC;
    p.noteNaming = GLOBAL_VARS::gMIDINoteRange;
    p.sendStyle = GLOBAL_VARS::gSYSEXSendStyle;
    p.slowSend = GLOBAL_VARS::gSendSYSEXSlow;
    w->rememberMiniPosition();
    p.miniLeft = w->butWNDLeft;
    p.miniTop = w->butWNDTop;
    QString reason;
    if (!writePreferences(preferencesPath(), p, &reason))
        UI::message(w, QStringLiteral("Unable to save Vorn Preferences.") + QLatin1Char('\n') + reason);
}
} // namespace

mainWND* mainWND::existing() { return theWindow(); }

mainWND* mainWND::open()
{
    if (!theWindow()) {
        auto* w = new mainWND;
        w->setAttribute(Qt::WA_DeleteOnClose);
        theWindow() = w;
        w->AddMenuHandlers();
        w->Event_Open();
        w->show();
        w->Constructor();
        // The network look-up put off at start (AddMenuHandlers), made once the window is on
        // screen so that the Help menu finds the answer ready; so is the hidden matrix list,
        // ready before the user turns to it.
        App::onceOnScreen([window = QPointer<mainWND>(w)] {
            if (!window)
                return;
            if (window->networkConnected)
                window->networkConnected();
            window->matrixLB.get();
        });
    }
    return theWindow();
}

void mainWND::Event_Open()
{
    // The data folders and their lists are ready from here on.
    App::finishOpen();
    opening = true;
    showDefaultsOnceOpen = false;
    GLOBAL_VARS::gNotesFileName = QStringLiteral("Untitled");
    GLOBAL_VARS::gOldNotesName = QStringLiteral("Untitled");
    for (QTimer* t :
         {timerNOTEkeys, matrixReorderTimer, chkUPDTimer, reselectTimer, UNOtimer, dropCCTimer, matrixTimer})
        t->stop();
    GLOBAL_VARS::gFCB.fill(0);
    GLOBAL_VARS::gFCBGlobal.fill(0);
    GLOBAL_VARS::gFCBRelays.fill(0);
    GLOBAL_VARS::gPortNumberPC = 1;
    GLOBAL_VARS::gPortNumberCC = 0;
    GLOBAL_VARS::gPortNumberEXP = 0;
    readPrefs(this);
    buildPOPS();
    setWindowTitle(QStringLiteral("Vorn - Untitled"));
    openMidiClientListen();
    openMidiClientOut();
    if (midiClient) {
        setupMidiSources();
        setupMidiDestinations();
        watchMidiPorts();
    }
    bankNumber = 0;
    setupSliders();
    GLOBAL_VARS::gSetWindowModified(this, false);
    buildRefFilePU();
    handleRefFileChange();
    copyBuffer.fill(0);
    copyLength = 0;
    tapTimeFlag = false;
    buildMIDINoteTable();
    // Without MIDI the editor shows the default preset 1 with its button lit; the data, the empty
    // comments and the matrix (which marks its row once it is made) come once, the notes' names known.
    if (showDefaultsOnceOpen) {
        DefaultImage::copyIntoMemory(BHNewDefault());
        setFootButton(0);
        showPresetData();
    }
    setDefaultFCBData();
    opening = false;
}

void mainWND::Constructor()
{
    if (GLOBAL_VARS::gWinPLeft + GLOBAL_VARS::gWinPTop != 0) {
        QList<QRect> screens;
        for (const QScreen* s : QGuiApplication::screens())
            screens << s->availableGeometry();
        const QScreen* primary = QGuiApplication::primaryScreen();
        move(WindowPlacement::startPosition(QPoint(GLOBAL_VARS::gWinPLeft, GLOBAL_VARS::gWinPTop),
                                            frameGeometry().size(), screens,
                                            primary ? primary->availableGeometry() : QRect()));
    }
    // Without both ports and the chosen output, nothing polls and the commands that talk to the
    // unit stay off (watchMidiPorts set them).
    if (linkShown().receive)
        link->startPolling();
}

bool mainWND::Event_CancelClose()
{
    // A dump is half sent: close once its last block has gone out.
    if (link->closeAfterSend())
        return true;
    // Comments typed (or dropped) just before the quit are saved or asked about like the rest.
    if (timerNOTEkeys->isActive())
        timerNOTEkeys_Action();
    if (GLOBAL_VARS::gMadeNoteChanges && noteAskSaveChanges())
        return true;
    if (GLOBAL_VARS::gMadeChanges && handleAskSaveChanges())
        return true;
    GLOBAL_VARS::gDefaultRefFile = refFilePU->currentText();
    GLOBAL_VARS::gWinPLeft = x();
    GLOBAL_VARS::gWinPTop = y();
    writePrefs(this);
    return false;
}

void mainWND::changeEvent(QEvent* event)
{
    // Whoever names the window, its title keeps Qt's place for the unsaved-changes mark.
    if (event->type() == QEvent::WindowTitleChange && !windowTitle().contains(QLatin1String("[*]")))
        setWindowTitle(windowTitle() + QStringLiteral("[*]"));
    QMainWindow::changeEvent(event);
}

void mainWND::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose())
        event->ignore();
    else
        event->accept();
}
