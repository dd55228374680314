#pragma once
// The notice that the FCB1010 runs UnO firmware, which Vorn does not read.

#include <QDialog>

class QLabel;
class QPushButton;

class unoWND : public QDialog {
    Q_OBJECT
public:
    explicit unoWND(QWidget* parent);
    // Centres the notice over the main window and waits for OK.
    void showModalOver(QWidget* main);

    QLabel* StaticText1 = nullptr;
    QLabel* Canvas1 = nullptr;
    QPushButton* PushButton1 = nullptr;

private:
    void PushButton1_Action();
};
