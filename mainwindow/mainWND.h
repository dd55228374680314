#pragma once
// The main window. It is one class because the program knows its methods by these
// names, but its methods live beside the subsystem they belong to: device/ defines the
// preset-memory, dump and MIDI methods, and so on. Logic that needs no widget lives in
// plain classes (device/PresetRecord, device/DumpCodec, ...) that these methods call.

#include "device/DumpCodec.h"
#include "device/PresetRecord.h"
#include "mainwindow/MainWindowControls.h"

#include <QMainWindow>
#include <QByteArray>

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

    // Current preset: bank * 10 + lit foot button, or PresetRecord::kNoPreset after bank up or down.
    int presetNumber = 0;
    int bankNumber = 0;
    // Device number 0-15; goes only into the SysEx headers we send.
    int midiChannel = 0;
    // While set, control change handlers do nothing (filling controls from data).
    bool masterBypass = false;
    // The last dump built by buildSysex.
    DumpCodec::Dump sysexFCB{};
};
