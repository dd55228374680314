#pragma once
// "FCB1010 Mini": a small floating copy of the floor board shown while simulation mode is on.
// Ten foot buttons (1-5 below, 6-10 above), the bank number with up and down arrows, and the
// two pedals. It keeps no state of its own: every press, release, bank step and pedal move is
// carried out by the main window, and the main window mirrors its lit button and bank here
// (mainWND::setupMINIBut). It stays in front of other windows and has no close, minimise or
// zoom box: it goes when simulation mode goes.
//
// A child window of the main window (Qt parent ownership); event-loop thread only.

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class invertSlider;
class mainWND;

class butWND : public QWidget {
    Q_OBJECT
public:
    explicit butWND(mainWND* main);

    // Handlers: a press of mini foot button n (0-9, n = 9 is button "0"), the release of any,
    // and the bank arrows.
    void butMB_MouseDown(int index);
    void butMB_MouseUp(int index);
    void bankSEL_Up();
    void bankSEL_Down();

    // The mini pedals take the floor-board pedals' ranges and positions, sending nothing.
    void setupSliders();

    std::array<QPushButton*, 10> butMB{};
    std::array<invertSlider*, 2> expression{};
    QWidget* bankSEL = nullptr;
    std::array<QToolButton*, 2> bankArrow{}; // 0 up, 1 down
    QFrame* Rectangle1 = nullptr;
    QLabel* STbankNumber = nullptr;

private:
    void afterBankStep();
    mainWND* main_;
};
