#include "mainwindow/mainWND.h"

mainWND::mainWND(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vorn - Untitled"));
    resize(800, 600);
}

mainWND::~mainWND() = default;
