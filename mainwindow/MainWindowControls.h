#pragma once
// The controls of the main window, under the names the rest of Vorn calls them by.
// mainWND inherits this, so a control is reached as mainWND::footButton[3] and so on.
// Built once by mainWND's layout code in mainwindow/ (Layout_*.cpp) while the window is
// constructed; Qt parent ownership holds them until the window is destroyed.
//
// Control arrays are std::arrays indexed like the program's arrays. footBoardGB has no
// member 4: that slot stays null. Every other member of every array exists once built.

#include "floorboard/invertSlider.h"
#include "mainwindow/BuiltOnFirstUse.h"
#include "mainwindow/ArrowGlyph.h"
#include "mainwindow/Canvas.h"
#include "mainwindow/ProgressWheel.h"
#include "mainwindow/TabPanel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;
// Event types the layout's handlers in mainWND take.
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;

struct MainWindowControls {
    // The window's content area (932 x 535, or 1264 wide with the comments panel):
    // the origin of every window coordinate the layout uses.
    QWidget* windowContent = nullptr;

    // ---- Frame
    ProgressWheel* ProgressWheel1 = nullptr; // hidden and disabled until polling starts
    QStackedWidget* PagePanel1 = nullptr;    // page 0 floor board with editor, page 1 matrix

    // ---- Floor-board page: the board picture
    Canvas* FCBcanvas = nullptr;
    std::array<QPushButton*, 10> footButton{}; // member i is foot button i + 1
    QPushButton* footButtonUP = nullptr;
    QPushButton* footButtonDown = nullptr;
    std::array<invertSlider*, 2> expressSlider{}; // pedal A, pedal B; range 0-127

    // ---- Group boxes of both pages and the comments panel (no member 4)
    std::array<QGroupBox*, 13> footBoardGB{};

    // ---- Floor-board page: editor panel
    std::array<QComboBox*, 5> pcPU{};        // program of PC1-PC5
    std::array<QComboBox*, 2> ccPU{};        // controller of CC1, CC2
    std::array<QComboBox*, 2> epPU{};        // controller of pedal A, B
    std::array<QCheckBox*, 5> pcCB{};        // PC1-PC5 on
    std::array<QCheckBox*, 2> ccCB{};        // CC1, CC2 on
    std::array<QLineEdit*, 2> ccValueEF{};   // value of CC1, CC2
    std::array<QCheckBox*, 2> relayCB{};     // switch 1, 2
    std::array<ArrowGlyph*, 2> latchArrow{}; // switch 1, 2 latches
    std::array<QCheckBox*, 2> epCC{};        // pedal A, B on
    std::array<QLineEdit*, 4> epValueEF{};   // pedal A min, A max, B min, B max
    QCheckBox* noteCCCB = nullptr;
    QComboBox* notePU = nullptr;             // note names
    QComboBox* midiNumberPU = nullptr;       // note numbers 0-127
    QComboBox* refFilePU = nullptr;          // reference list names
    // Labels: 0 "CC", 1 "Value", 2 "CC", 3 "Min", 4 "Max", 5-9 "PC1:"-"PC5:", 10 "CC1:",
    // 11 "Enable", 12 "CC2:", 13 "EPA:", 14 "EPB:", 15 "Note:", 16-17 "Latch",
    // 18 "View", 19 "Comments", 20 "SYSEX Block Send:", 21 "SYSEX Single Byte:".
    std::array<QLabel*, 22> StaticText1{};
    TabPanel* panelOptions = nullptr;        // tabs "Reference" and "Global"
    QTableWidget* referenceLB = nullptr;
    std::array<QComboBox*, 10> fcbMIDIChannel{}; // channel block entries 0-9
    // 0 over the comments list's headings, 1 over the reference list's headings.
    std::array<Canvas*, 2> notesHeaderCanvas{};

    // ---- Matrix page
    // The list and the canvas over its headings are made on first use: the page is hidden at start.
    BuiltOnFirstUse<QTableWidget> matrixLB;
    BuiltOnFirstUse<Canvas> matrixHeaderBlock;
    QPushButton* noteBTN = nullptr;
    std::array<QToolButton*, 3> baseBTN{};   // note column as names, decimal, hexadecimal

    // ---- Bottom bar (both pages)
    QPushButton* butReceive = nullptr;
    QPushButton* butSendSysex = nullptr;
    QPushButton* BUTSymMode = nullptr;       // toggle: simulation on while down
    QPushButton* butSync = nullptr;
    QToolButton* BtnView = nullptr;
    QToolButton* notesShowHide = nullptr;

    // ---- Comments panel, right of the 932-pixel width
    QTableWidget* notesLB = nullptr;

    // ---- Status strip: page 0 link state, 1 block-wise send, 2 byte-wise send
    QStackedWidget* PagePanel2 = nullptr;
    QLabel* productNameST = nullptr;
    Canvas* powerCanvas = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

    // ---- Setting holders below the window's bottom edge, never seen
    QComboBox* midiInPortPU = nullptr;
    QComboBox* midiOutPortPU = nullptr;
    QComboBox* midiCHPU = nullptr;           // device number "1"-"16"
    QPushButton* connectBTN = nullptr;       // hidden for good
    QCheckBox* autoUPDCB = nullptr;
    // 0 "Buffer Size:", 1 the buffer-size value, 2 "In Port:", 3 "Out Port:", 4 "Channel:".
    std::array<QLabel*, 5> StaticText2{};

    // ---- Drag highlight, parked below the bottom edge between drags
    Canvas* dragCanvas = nullptr;

    // Timers of the main window: created repeating and stopped by the layout, switched on
    // and off by code.
    QTimer* matrixTimer = nullptr;
    QTimer* timerNOTEkeys = nullptr;
    QTimer* matrixReorderTimer = nullptr;
    QTimer* chkUPDTimer = nullptr;
    QTimer* reselectTimer = nullptr;
    QTimer* UNOtimer = nullptr;
    QTimer* dropCCTimer = nullptr;
};
