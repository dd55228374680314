#pragma once
// The "Set Tap Tempo" dialog: a delay of up to 1270 ms kept as the preset's note (delay / 10)
// and control change 1's controller and value for a delay pedal's tap input. Made afresh for
// every opening; btnPressed tells how it was closed ("Apply" or "Cancel"). Neither Return
// nor Escape closes it; a close request (the window's close button, or a quit that closes every
// window) cancels it, as Cancel does, so a quit is never held up by it.

#include <QDialog>

class QCloseEvent;
class QComboBox;
class QLineEdit;
class QPushButton;

class taptempoWND : public QDialog {
public:
    explicit taptempoWND(QWidget* parent);

    // The note for the delay shown: rounded to the nearest 10 ms and limited to 0-1270 ms, so
    // always 0-127; text without leading digits reads as 0.
    static int noteForDelay(const QString& delayText);

    QString btnPressed;
    QComboBox* delayPOP = nullptr;
    QComboBox* ccChange = nullptr;
    QLineEdit* ccVal = nullptr;
    QPushButton* okBTN = nullptr;
    QPushButton* cancelBTN = nullptr;

    void okBTN_Action();
    void cancelBTN_Action();
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};
