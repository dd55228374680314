#include "mainwindow/mainWND.h"

#include "app/GLOBAL_VARS.h"
#include "mainwindow/LayoutHelpers.h"

mainWND::mainWND(QWidget* parent)
    : QMainWindow(parent)
{
    // Every control exists, with its events bound, before anything else of the window runs.
    createControls();
    wireLink();
    GLOBAL_VARS::gSetDocumentWindow(this);
    applyLayoutPictures();
    layoutWindow();
    setEditorTabOrder();
    openControls();
    setWindowTitle(QStringLiteral("Vorn - Untitled"));
}

mainWND::~mainWND()
{
    layout::unhookEvents(this);
}
