#pragma once
// The "Import FCB-Bits" dialog: shows a file's description, entries and comments and lets the
// user choose the preset where the run starts. "Import" is offered only while the run fits
// (start + entries <= 100). Made afresh for every import; buttonPressed tells how it was
// closed ("Import" or "Cancel"). Escape cancels, as "Cancel" does; Return does nothing. The
// description only shows the file's text: nothing keeps it, so it is not editable.

#include "documents/FcbBits.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class importWND : public QDialog {
public:
    // The start point is first the given preset.
    importWND(QWidget* parent, int startPreset);

    // Shows what was read from a file.
    void showBits(const FcbBits::Bits& bits);
    // The chosen start preset 0-99.
    int startPoint() const;
    // Shows the warning and disables "Import" while the run does not fit.
    void startPointTest();

    QString buttonPressed;
    int tempEntries = 0;
    QLabel* warningST = nullptr;
    QLabel* totalST = nullptr;
    QPlainTextEdit* commentEF = nullptr;
    QTableWidget* commentsLB = nullptr;
    QComboBox* startPU = nullptr;
    QPushButton* BTNCancel = nullptr;
    QPushButton* BTNSave = nullptr;

    void BTNSave_Action();
    void BTNCancel_Action();
    void reject() override { BTNCancel_Action(); }
};
