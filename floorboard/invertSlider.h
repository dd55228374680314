#pragma once
// An expression pedal: a vertical slider read from the bottom up. Its reading is 0 with the
// thumb at the bottom and maximum - minimum at the top (Qt's vertical slider already has its
// minimum at the bottom, so the reading is value - minimum).
//
// Every change of value, each step of a drag included, reports pedalMoved with the pedal and
// the reading, unless byPassUpdate is set: code that moves the thumb or changes the range sets
// it, so nothing it does is sent. The floor board and the mini window both use this class.

#include <QSlider>

class invertSlider : public QSlider {
    Q_OBJECT
public:
    explicit invertSlider(QWidget* parent = nullptr);

    int getVal() const { return value() - minimum(); }
    void setVal(int reading) { setValue(minimum() + reading); }
    // Moves the thumb or changes the range without reporting it.
    void setValQuietly(int reading);
    void setRangeQuietly(int minimum, int maximum);

    bool byPassUpdate = false;
    int midiCtrlID = 0; // 0 pedal A, 1 pedal B

signals:
    void pedalMoved(int midiCtrlID, int reading);
};
