#pragma once
// DeviceLink alone on the virtual network, wired to an emulated FCB1010 and an input port as
// the program wires them, with a scripted user and no window. It records what the link
// reports; time is driven by calling the timer handlers.

#include "app/GLOBAL_VARS.h"
#include "device/DeviceLink.h"
#include "device/MyMidiPort.h"
#include "platform/VirtualMidiService.h"
#include "tests/support/EmulatedFcb1010.h"
#include "tests/support/LinkDriver.h"
#include "tests/support/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct LinkRig {
    LinkRig()
        : ui(ScriptedInteraction::install())
    {
        GLOBAL_VARS::gResetState();
        MyMidiPort::setDebugFolderOverride(debug.path());
        auto network = std::make_unique<VirtualMidiService>();
        net = network.get();
        MidiServices::install(std::move(network));
        fcb = std::make_unique<EmulatedFcb1010>(*net);
        MidiService& midi = MidiServices::instance();
        EXPECT_EQ(midi.createClient(QStringLiteral("DUDEZI")), 0);
        port.assembler().setHandlers({
            .message = [this](const std::uint8_t* m, int n) { link.parseSysEx(m, n); },
            .overflow = [this] { link.linkMessage(QStringLiteral("overflow")); },
            .followChannelMessages = [] { return true; },
            .startRequestTimer = [this] { link.startRequestTimer(); },
            .controlChange = [](const MidiPacket&) {},
        });
        port.handle = midi.createInputPort(QStringLiteral("FCBin"),
                                           [this](MidiEndpointRef src, const MidiPacketList& l) { port.Event_Read(src, l); });
        midi.connectSource(port.handle, fcb->source());
        link.port = &port;
        link.usable = [] { return true; };
        link.destination = [this] { return fcb->destination(); };
        link.simMode = [this] { return sim; };
        link.mayReplaceMemory = [this] { return takeDumps; };
        QObject::connect(&link, &DeviceLink::statusText, [this](const QString& t) { status = t; });
        QObject::connect(&link, &DeviceLink::lampChanged, [this](DeviceLink::Lamp l) { lamp = l; });
        QObject::connect(&link, &DeviceLink::wheelShown, [this](bool on) { wheel = on; });
        QObject::connect(&link, &DeviceLink::memoryReplaced, [this](const QByteArray& d) { dumps.push_back(d); });
        QObject::connect(&link, &DeviceLink::progressShown,
                         [this](int page, int value, int maximum) { progress.push_back({page, value, maximum}); });
        QObject::connect(&link, &DeviceLink::progressEnded, [this](int page) { progress.push_back({0, page, 0}); });
    }
    ~LinkRig()
    {
        fcb.reset();
        MidiServices::install(nullptr);
        MyMidiPort::setDebugFolderOverride({});
        UI::install(nullptr);
    }
    LinkRig(const LinkRig&) = delete;
    LinkRig& operator=(const LinkRig&) = delete;

    void deliver() { while (fcb->flush() > 0) {} }
    // The requests that reached the unit, by kind.
    int requests(FcbProtocol::Request r) const { return fcb->requestCount(r); }
    // The dump the unit sends, as the link hands it on.
    QByteArray unitDump() const
    {
        const auto d = fcb->dump();
        return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
    }
    // The start of a dump whose end never came (the interface dropped it).
    void halfADumpArrives(int bytes = 512)
    {
        const auto d = fcb->dump();
        fcb->sendFromPedal({{0, std::vector<std::uint8_t>(d.begin(), d.begin() + bytes)}});
        deliver();
        ASSERT_TRUE(port.assembler().collecting());
    }

    struct Progress {
        int page, value, maximum;
        friend bool operator==(const Progress&, const Progress&) = default;
    };

    QTemporaryDir debug;
    ScriptedInteraction& ui;
    VirtualMidiService* net = nullptr; // owned by the MIDI seam
    std::unique_ptr<EmulatedFcb1010> fcb;
    MyMidiPort port;
    DeviceLink link;
    bool sim = false;
    bool takeDumps = true;

    QString status;
    DeviceLink::Lamp lamp = DeviceLink::Lamp::None;
    bool wheel = false;
    std::vector<QByteArray> dumps;
    std::vector<Progress> progress;
};
