#pragma once
// The main window. It is one class because the program knows its methods by these
// names, but its methods live beside the subsystem they belong to: device/ defines the
// preset-memory, dump and MIDI methods, and so on. Logic that needs no widget lives in
// plain classes (device/PresetRecord, device/DumpCodec, ...) that these methods call.

#include "device/DumpCodec.h"
#include "device/MyMidiPort.h"
#include "device/PresetRecord.h"
#include "mainwindow/MainWindowControls.h"
#include "platform/MidiService.h"

#include <QMainWindow>
#include <optional>
#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
namespace FcbProtocol { enum class Request : std::uint8_t; }
class introWND;

class mainWND : public QMainWindow, public MainWindowControls {
    Q_OBJECT
public:
    explicit mainWND(QWidget* parent = nullptr);
    ~mainWND() override;

    // ---- Layout: building the controls and their change handlers (mainwindow/)
    // (begin layout section)
    // (end layout section)

    // ---- Preset memory and record setters (device/mainWND_memory.cpp)
    int toggle7thBit(int value, bool setBit);
    int togValue(int oldValue, int newValue);
    void toggleProgramChange(int i, bool off);
    void toggleControlChange(int which, bool off);
    void toggleRelayState(int which, bool on);
    void toggleExpressionPedal(int which, bool off);
    void togNoteOnOFF(bool off);
    void togPCValue(int i, int value);
    void togCCValue(int which, int value);
    void togControlChangeValue(int which, int value);
    void togEPValue(int which, int value);
    void togNoteValue(int value);
    void togExpressPedalChange(int type, int value);
    void setDefaultFCBData();
    QByteArray BHNewDefault();

    // ---- Dump codec (device/mainWND_dump.cpp)
    void buildSysex();
    // Unpacks a dump of at least 2351 bytes; a shorter buffer changes nothing.
    void buildFCBListSysx(const std::uint8_t* dump, int length);

    // ---- MIDI client, ports and endpoints (device/mainWND_midi.cpp)
    void openMidiClientListen();
    void openMidiClientOut();
    void setupMidiSources();
    void setupMidiDestinations();
    void setMidiSelectINDefault();
    void setMidiSelectOUTDefault();
    void setMidiChannelDefault();
    QString GetDeviceNames(MidiEndpointRef endpoint);
    static QString CFString(const std::optional<QString>& value);
    void closeMidiClient();
    void midiInPortPU_Change();
    void midiOutPortPU_Change();
    void midiCHPU_Change();
    // The row text of an endpoint: model ":" name [":" connected device].
    QString endpointText(MidiEndpointRef endpoint);
    // True when the client was made and can be used.
    bool midiUsable() const;

    // ---- MIDI input port (device/mainWND_midi.cpp)
    void emptyMidiBuffer();
    void parseCtrlChange(const MidiPacket& packet);

    // ---- Channel message senders (device/mainWND_midi.cpp)
    void sendProgramChange(int channel, int program);
    void sendCtrlChange(int channel, int controller, int value);
    void sendMIDINote(int status, int channel, int note, int velocity);

    // ---- FCB1010 requests, router, polling, sending (device/mainWND_link.cpp)
    void sendIdentifyFirmware();
    void getFCBPresetsALL();
    void sendGetCurrentPreset();
    void parseSysEx(const std::uint8_t* message, int length);
    void startPolling();
    void startConnectTimer();
    void connectTimer_Action();
    void butReceive_Action();
    void butSync_Action();
    void startRequestTimer();
    void requestTimer_Action();
    void UNOtimer_Action();
    void butSendSysex_Action();
    void SendSysexToFCB();
    void sendSysexToFCBFast(const QByteArray& dump);
    void SendSysexToFCBBlockLARGE(const QByteArray& dump);
    void SendSYSEXToFCBAudioInterface(const QByteArray& dump);
    void SendSysexToFCBBlockSMALL(const QByteArray& dump);
    void showBufferSize();

    enum class PowerLamp { None, Green, Red };
    void setPowerLamp(PowerLamp lamp);
    PowerLamp powerLamp = PowerLamp::None;
    void showProgressWheel(bool on);

    int connectTries = 0;
    int introCounter = 0;
    int firmwareVersion = 0;
    // While the loopback window is open it takes our own test message when it comes back.
    bool loopWNDVis = false;
    std::function<void(const std::uint8_t*, int)> loopbackHandler;
    // One dump send at a time; what timers would send meanwhile waits for its end.
    bool sendInProgress = false;
    bool requestAfterSend = false;
    bool closeAfterSend = false;

    // MIDI objects. midiClient is the client's error code once made (0: usable).
    std::optional<int> midiClient;
    std::unique_ptr<MyMidiPort> midiPort;
    MidiPortRef outport = 0;
    std::vector<MidiEndpointRef> midiSources;
    std::vector<MidiEndpointRef> midiDestinations;
    MidiEndpointRef currentDest = 0;
    int oldMidiSourceOffset = 0;
    bool bypassMidiConnect = false;

    // Current preset: bank * 10 + lit foot button, or PresetRecord::kNoPreset after bank up or down.
    int presetNumber = 0;
    int bankNumber = 0;
    // Device number 0-15; goes only into the SysEx headers we send.
    int midiChannel = 0;
    // While set, control change handlers do nothing (filling controls from data).
    bool masterBypass = false;
    // The last dump built by buildSysex.
    DumpCodec::Dump sysexFCB{};

    // ---- Least of the floor board, editor, matrix and comments that the link needs
    // (floorboard/, editor/, matrix/, documents/)
    void setFootButton(int button);
    void showFCBLEDNumber();
    void showPresetData();
    void clearPresetDisplayData();
    void buildDefaultMatrixList(int first, int last, bool rebuild);
    void buildDefaultNotes();
    void notesOpenFile();
    // Simulation mode is on (the Sim button carries its picture).
    bool simMode = false;

private:
    int sendSysexBytes(const QByteArray& bytes);
    void sendRequest(FcbProtocol::Request r);
    void receiveDump(const std::uint8_t* message, int length);
    void afterIdentifyReply(const std::uint8_t* message, int length);
    void handLoopbackMessage(const std::uint8_t* message, int length);
    void endPollingRun();
    void giveUpPolling();
    void setSendInProgress(bool on);
    bool sendDumpInBlocks(const QByteArray& dump, int blockSize, bool pauseAfterLast, QProgressBar* bar, int page);
};
