#pragma once
// The "Sequential Note Add" dialog: a starting note by name (with both spellings of the
// sharps) or by number, "Enable NOTE", and OK for ascending notes or "Reset Selected" for
// the same note over the selected matrix rows. Made anew for every use.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class noteWND : public QDialog {
    Q_OBJECT
public:
    explicit noteWND(QWidget* parent);

    // Caption of the button that closed the dialog ("OK", "Cancel" or "Reset Selected");
    // empty when it was closed with its close box.
    QString buttonpressed;

    QPushButton* okBTN = nullptr;
    QPushButton* cancelBTN = nullptr;
    QLabel* StaticText1[3] = {};
    QComboBox* notePU = nullptr;
    QComboBox* midiNumberPU = nullptr;
    QPushButton* resetBTN = nullptr;
    QCheckBox* noteENCB = nullptr;

    void okBTN_Action();
    void cancelBTN_Action();
    void resetBTN_Action();
    // The two popups stand on the same note.
    void notePU_Change();
    void midiNumberPU_Change();

private:
    void closeWith(QPushButton* button);
};
