#pragma once
// The "MIDI Loopback Test" window: sends a dump-shaped test message out of the main
// window's output port and compares, part by part, what comes back on its input port.
//
// Made anew for every opening (mainWND::showLoopbackWND) and shown modal within the main
// window. While it is open the main window's SysEx router hands it every returned test
// message (DeviceLink::setLoopbackReceiver); the window's timers drive the verification, one part
// per tick. Widgets are owned through Qt parents; event-loop thread only.

#include "device/DumpCodec.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

class Canvas;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class mainWND;

class loopbackWND : public QDialog {
    Q_OBJECT
public:
    // Builds the controls and runs Event_Open: the window is ready to be shown.
    explicit loopbackWND(mainWND* main);
    ~loopbackWND() override;

    // Controls, in the order they are made (later ones lie above earlier ones).
    QPushButton* closeBTN = nullptr;
    QPushButton* sendBTN = nullptr;
    QTimer* recvTimer = nullptr;    // 1000 ms: the wait between an echo and its first part
    QTimer* verifyTimer = nullptr;  // 500 ms: one part per tick
    QTimer* SYSEXTIMEOUT = nullptr; // 5000 ms after a send: nothing came back
    QGroupBox* resultsGB = nullptr;
    std::array<Canvas*, 6> progressCanvas{};
    std::array<QLabel*, 6> partST{};
    QLabel* timeoutST = nullptr;
    QGroupBox* interfaceGB = nullptr;
    std::array<QLabel*, 3> captionST{};
    QLabel* sendingST = nullptr;
    QLabel* receiveST = nullptr;
    QLabel* sendStyle = nullptr;

    void Event_Open();
    // The window is closing (Close, the close box, or the dialog ending): the router stops
    // handing messages over. Runs once.
    void Event_Close();
    void closeBTN_Action();
    // Builds the test message from the current memory.
    void setup();

    // Test: empties the results, sends the message, waits for it to come back.
    void sendBTN_Action();
    // Starts the test message in the send style of the preferences; the link sends it block by
    // block from its timers, and the wait for the echo starts when the last block has gone out.
    void sendLoopSysex();
    void SendLoopFast();
    void SendLoopBlock();
    void SendLoopSingle();
    // "Block-S": 3-byte blocks without pauses.
    void SendLoopSmallBlock();

    // The router's hand-over of a returned test message (length counts its F7).
    void gotLoopSysexBack(const std::uint8_t* data, int length);
    void recvTimer_Action();
    void verifyTimer_Action();
    void SYSEXTIMEOUT_Action();
    // Compares part verifyStep and arms the next one.
    void doSysexVerify();

    // What each part's canvas shows; the picture follows this state.
    enum class Result { None, Same, Different };
    Result result(int part) const { return m_results[static_cast<std::size_t>(part)]; }

    // The test message exactly as sent, and the bytes that came back (at most its size).
    DumpCodec::Dump sentSYSEX{};
    std::vector<std::uint8_t> receiveSYSEX;
    int verifyStep = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    enum class OnRefusal { IdentifyBoxAndStop, SendBoxAndStop };
    void sendPieces(int style, OnRefusal onRefusal);
    void setResult(int part, Result r);
    void buildControls();

    mainWND* m_main;
    std::array<Result, 6> m_results{};
    bool m_closed = false;
};
