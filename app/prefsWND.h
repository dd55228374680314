#pragma once
// The Preferences window: the MIDI ports and device number of the FCB1010, the dump send
// style, the number bases and the note naming, and the automatic update check.
//
// Two kinds of setting: the send style, the bases and the naming are globals that the radio
// buttons set the moment they are selected (the affected popups and the matrix of the main
// window follow at once); neither OK nor Cancel undoes them. The ports, the device number
// and the update check are copies of the main window's hidden controls, which
// mainWND::handlePrefsWND takes back only on OK.
//
// Made anew at each opening and discarded when it closes. Controls are children of the
// dialog (Qt parent ownership). Event-loop thread only.

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class mainWND;

class prefsWND : public QDialog {
    Q_OBJECT
public:
    // The radio buttons act on this main window's popups and matrix.
    explicit prefsWND(mainWND* main);

    // The caption of the push button that ended the dialog, "OK" or "Cancel"; empty until then.
    QString buttonPressed;

    QGroupBox* GroupBox1 = nullptr; // "MIDI Setup"
    QGroupBox* GroupBox2 = nullptr; // "MIDI Numbering"
    // Labels by index 1-8, as the window numbers them; index 0 is unused.
    std::array<QLabel*, 9> StaticText1{};
    QComboBox* midiInPortPU = nullptr;
    QComboBox* midiOutPortPU = nullptr;
    QComboBox* midiCHPU = nullptr; // "1"-"16"
    // Radio buttons by index, which is the value each stands for:
    // send style 0 "Fast", 1 "Block-L", 2 "Single", 3 "Block-S"; bases 0 "0-127", 1 "1-128";
    // note naming 0 "C-2", 1 "C-1".
    std::array<QRadioButton*, 4> RBSendStyle{};
    std::array<QRadioButton*, 2> pcStart{};
    std::array<QRadioButton*, 2> ccStart{};
    std::array<QRadioButton*, 2> expStart{};
    std::array<QRadioButton*, 2> noteST{};
    // Plain containers that make each pair of base or naming buttons a group of its own.
    QWidget* Canvas1 = nullptr; // program change
    QWidget* Canvas2 = nullptr; // control change
    QWidget* Canvas3 = nullptr; // expression pedals
    QWidget* Canvas4 = nullptr; // note range
    QCheckBox* autoUPDCB = nullptr;
    QPushButton* cancelBTN = nullptr;
    QPushButton* okBTN = nullptr;

    // Opening handlers: select the button whose value is the current setting.
    void RBSendStyle_Open(int v);
    void pcStart_Open(int v);
    void ccStart_Open(int v);
    void expStart_Open(int v);
    void noteST_Open(int v);
    // Selection handlers: the setting takes the button's value at once.
    void RBSendStyle_Action(int v);
    void pcStart_Action(int v);
    void ccStart_Action(int v);
    void expStart_Action(int v);
    void noteST_Action(int v);
    void okBTN_Action();
    void cancelBTN_Action();

    // Escape and the window manager's close request act as Cancel.
    void reject() override;

private:
    void place(QWidget* control, int left, int top, int width, int height);
    QLabel* makeLabel(QWidget* parent, int element, int left, int top, int width, const QString& text);
    QRadioButton* makeRadio(QWidget* parent, const QString& name, int left, int top, int width, const QString& text);
    // Shows the stored presets' numbers and note names again in every matrix row.
    void refillMatrix();

    mainWND* main_;
};
