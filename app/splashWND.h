#pragma once
// The About box: the program's picture and logo, its version, the testers' credits and the
// size of the largest SysEx packet the MIDI input has received. A borderless modal dialog
// made anew at each opening; a click on it (released) closes it. It changes nothing outside
// itself. Its controls are children of the dialog (Qt parent ownership).

#include <QDialog>
#include <array>

class Canvas;
class QLabel;
class mainWND;

class splashWND : public QDialog {
    Q_OBJECT
public:
    // The labels take their texts from the main window as they open.
    explicit splashWND(mainWND* main);

    Canvas* Canvas1 = nullptr;            // the backdrop picture, under everything else
    Canvas* Canvas2 = nullptr;            // the logo
    std::array<QLabel*, 7> StaticText1{}; // 1 the version, 6 the buffer size; others unused
    std::array<QLabel*, 2> StaticText2{}; // 0 "Beta testers:", 1 the credits

    void StaticText1_Open(int index);
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Presses and releases outside the backdrop (on the buffer-size label) act as on it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    mainWND* main_;
};
