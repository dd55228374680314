#pragma once
// Starts the real main window on the virtual MIDI network, with a scripted user and a
// private home folder, and with an emulated FCB1010 unless asked not to.
// Time is driven by calling the timer handlers; replies by fcb->flush().
//
// Made with OnAlsa, the window runs on the real ALSA backend over a model of the kernel's
// sequencer instead: "Midi Through" (client 14) and a USB MIDI interface (client 20) whose
// cable leads to the emulated FCB1010. The model's clock steps at every reading, so the
// program's own waiting moves it; settle() lets the cable and the program run until quiet.

#include "app/GLOBAL_VARS.h"
#include "mainwindow/mainWND.h"
#include "platform/AlsaMidiService.h"
#include "platform/VirtualMidiService.h"
#include "tests/support/EmulatedFcb1010.h"
#include "tests/support/FakeAlsaSequencer.h"
#include "tests/support/LinkDriver.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class VornHarness {
public:
    struct Options {
        bool withFcb = true;
        // Runs on the network before the window opens (add endpoints, inject failures).
        std::function<void(VirtualMidiService&)> prepare;
    };
    struct OnAlsa {
        bool fcbOnCable = true;
        // Runs on the model of the kernel before the window opens.
        std::function<void(FakeSequencerKernel&)> prepareKernel;
    };
    static constexpr const char* kInterfaceClientName = "USB MIDI Interface";
    static constexpr const char* kInterfacePortName = "USB MIDI Interface MIDI 1";

    VornHarness();
    explicit VornHarness(Options options);
    explicit VornHarness(OnAlsa options);
    ~VornHarness();

    // Opens the main window as the program does at start.
    mainWND* open();
    // Closes it without questions, if it is still open.
    void closeQuietly();

    // The home folder in use and the debug-file folder.
    QString home() const { return m_home.path(); }
    QString debugFolder() const { return m_home.path() + QStringLiteral("/debug"); }

    // A polling run answered: flush the identify reply, then the dump and the preset reply.
    void tick() { w->link->connectTimer_Action(); }
    // Runs the send under way to its end (see runSend); the length of each wait in ms.
    std::vector<int> finishSend(const std::function<void()>& eachWait = {}) { return runSend(*w->link, eachWait); }
    void deliver()
    {
        if (alsa)
            settle();
        else
            while (fcb && fcb->flush() > 0) {}
    }
    // ALSA: plugs the interface in (again, perhaps as another client) and cables the FCB1010 to it.
    int plugInterface(int client = 0);
    // ALSA: moves the clock, flushes the pedalboard's replies and lets the program read, until
    // a round brings nothing new.
    void settle();
    // Makes a preset current as a foot-button press in its bank does, shows it in the editor
    // and starts from an unmodified document.
    void showPreset(int preset);

    // A private home folder and the program's state as at a fresh start.
    void useOwnHome();

    QTemporaryDir m_home;
    ScriptedInteraction& ui;
    VirtualMidiService* net = nullptr; // owned by the MIDI seam; none on ALSA
    // ALSA: the model of the kernel, the service (owned by the MIDI seam) and the interface's
    // client number; the pedalboard's side of the cable is a network of its own.
    std::unique_ptr<FakeSequencerKernel> kernel;
    AlsaMidiService* alsa = nullptr;
    int interfaceClient = 0;
    std::unique_ptr<VirtualMidiService> pedalNet;
    MidiPortRef pedalIn = 0;
    MidiPortRef pedalOut = 0;
    std::unique_ptr<EmulatedFcb1010> fcb;
    // Empty once the window has deleted itself (a Quit that closes it while events run).
    QPointer<mainWND> w;
    QByteArray oldHome;
};

// The 16 bytes of one preset in the memory.
using RecordBytes = std::array<std::uint8_t, 16>;

inline RecordBytes presetRecord(int preset)
{
    RecordBytes r{};
    std::ranges::copy(PresetRecord::record(preset), r.begin());
    return r;
}

inline void setPresetRecord(int preset, const RecordBytes& record)
{
    std::ranges::copy(record, PresetRecord::record(preset).begin());
}
