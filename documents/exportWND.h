#pragma once
// The "Export FCB-Bits" dialog: a description of the run and whether the comments go along.
// Made afresh for every export; buttonPressed tells how it was closed ("Save" or "Cancel").
// Escape cancels, as "Cancel" does (and as in the import dialog); Return does nothing, so a
// line break can be typed into the description.

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class exportWND : public QDialog {
public:
    explicit exportWND(QWidget* parent);

    QString buttonPressed;
    QPlainTextEdit* commentEF = nullptr;
    QCheckBox* CBsavenotes = nullptr;
    QPushButton* BTNCancel = nullptr;
    QPushButton* BTNSave = nullptr;

    void BTNSave_Action();
    void BTNCancel_Action();

    void reject() override { BTNCancel_Action(); }
};
