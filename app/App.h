#pragma once
// The application object: Fusion style on every desktop, quits with its last window.

#include <QApplication>

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
};
