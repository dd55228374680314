#pragma once
// The application object: Fusion style on every desktop, quits with its last window; its windows
// carry the desktop entry's id and the application icon.

#include <QApplication>

#include <functional>

class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    // Runs before the main window is made: starts setting up the data-folder tree with its
    // reference lists and checking the bundled files (every picture decoded whole), which go on
    // while the window is built.
    void Event_Open();
    // Waits for that work, names in one box what failed and hands the pictures it decoded to the
    // accessors; the window calls it before it reads the data folders. Does nothing when no start
    // is under way.
    static void finishOpen();
    // The window icon is given once a window is first on screen, so no icon file is read before;
    // the constructor arranges it.
    static void giveWindowIconOnceOnScreen();
    // Runs work once the first window is on screen (mapped, its first paint on its way): for what
    // the first window does not show.
    static void onceOnScreen(std::function<void()> work);
};
