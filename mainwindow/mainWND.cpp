#include "mainwindow/mainWND.h"

mainWND::mainWND(QWidget* parent)
    : QMainWindow(parent)
{
    // Every control exists, with its events bound, before anything else of the window runs.
    createControls();
    applyLayoutPictures();
    layoutWindow();
    openControls();
    setWindowTitle(QStringLiteral("Vorn - Untitled"));
}

mainWND::~mainWND() = default;
