#pragma once
// The program's MIDI input port: assembles SysEx over packet lists and writes the
// debug dump files. The window wires its handlers (router, request timer, pedals,
// the overflow message) into the assembler.

#include "device/SysexAssembler.h"
#include "platform/MidiService.h"

#include <QString>
#include <functional>

class MyMidiPort {
public:
    MyMidiPort() = default;

    // The read callback of the input port.
    void Event_Read(MidiEndpointRef source, const MidiPacketList& list);

    SysexAssembler& assembler() { return m_assembler; }
    const SysexAssembler& assembler() const { return m_assembler; }

    // Debug files: a received message up to and including its first F7 (the whole buffer
    // when it holds none). dumpSysex numbers its files from 0 each run; dumpA0 keeps the latest.
    void dumpSysex(const std::uint8_t* data, int length);
    void dumpA0(const std::uint8_t* data, int length);
    int debugCounter = 0;

    // Where the debug files go: the program's folder when it can be written, else the
    // "Vorn" data folder. Tests set their own.
    static QString debugFolder();
    static void setDebugFolderOverride(const QString& folder);

    MidiPortRef handle = 0;
    // Told about the first debug file of the run that could not be written.
    std::function<void(const QString& path, const QString& reason)> writeFailed;

private:
    // Empty when written, else the reason.
    static QString writeDebugFile(const QString& name, const std::uint8_t* data, int length);
    void report(const QString& name, const QString& reason);
    bool m_reported = false;
    SysexAssembler m_assembler;
};
