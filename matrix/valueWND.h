#pragma once
// The "Value" dialog of the matrix: one number, or a note name in the note column, for the
// cell whose context menu was opened, with a check box for sequential values over a
// selection. Made anew for every use; mainWND.handleMatrixValue prepares, shows and reads it.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class valueWND : public QDialog {
    Q_OBJECT
public:
    explicit valueWND(QWidget* parent);

    // Caption of the button that closed the dialog ("OK" or "Cancel"); empty until then.
    QString buttonPressed;
    // The range the value field accepts.
    int max = 0;
    int min = 0;

    QPushButton* okBTN = nullptr;
    QPushButton* cancelBTN = nullptr;
    QLabel* StaticText1 = nullptr; // the prompt, "Value (0-127):"
    QLineEdit* valueEF = nullptr;
    QLabel* StaticText2 = nullptr; // "Note C-2 to G8:", shown in the note column
    QLineEdit* noteField = nullptr;
    QCheckBox* seqNUMBCB = nullptr;

    // Validates the entry; a valid one closes the dialog, an invalid one beeps.
    void okBTN_Action();
    void cancelBTN_Action();

    // Escape counts as Cancel.
    void reject() override;
};
