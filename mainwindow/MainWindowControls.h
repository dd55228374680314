#pragma once
// The controls of the main window, by the names the program knows them by.
// mainWND inherits this, so a control is reached as mainWND::footButton[3] and so on.
// Built by mainWND's layout code in mainwindow/; Qt parent ownership holds them.

#include <array>

class QTimer;

struct MainWindowControls {
    // Timers of the main window: created periodic by the layout, switched on and off by code.
    QTimer* connectTimer = nullptr;
    QTimer* requestTimer = nullptr;
    QTimer* timerNOTEkeys = nullptr;
    QTimer* matrixReorderTimer = nullptr;
    QTimer* chkUPDTimer = nullptr;
    QTimer* reselectTimer = nullptr;
    QTimer* UNOtimer = nullptr;
    QTimer* dropCCTimer = nullptr;
};
