// The ALSA MIDI service against a model of the kernel's sequencer that behaves as the kernel
// does for a port of a hardware interface (tests/support/FakeAlsaSequencer.h): subscriptions,
// an output buffer that drops what does not fit, ports that come and go, a bounded input pool.

#include "platform/AlsaMidiService.h"
#include "tests/support/SysexWait.h"
#include "tests/support/FakeAlsaSequencer.h"

#include <QCoreApplication>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

QByteArray dumpLike(int size, int seed)
{
    QByteArray b(size, '\0');
    b[0] = static_cast<char>(0xF0);
    for (int i = 1; i < size - 1; ++i)
        b[i] = static_cast<char>((i * 7 + seed) & 0x7F);
    b[size - 1] = static_cast<char>(0xF7);
    return b;
}

// Our client on the model, with "FCBin" and "FCBout", and a USB interface as client 20.
class AlsaKernelModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel.addMidiThrough();
        usb = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
        ASSERT_EQ(service.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        in = service.createInputPort(QStringLiteral("FCBin"), [this](MidiEndpointRef from, const MidiPacketList& list) {
            for (const MidiPacket& p : list) {
                received.append(reinterpret_cast<const char*>(p.data.data()), static_cast<qsizetype>(p.data.size()));
                sources.push_back(from);
            }
        });
        out = service.createOutputPort(QStringLiteral("FCBout"));
        ASSERT_NE(in, 0u);
        ASSERT_NE(out, 0u);
        service.setPortsChangedCallback([this] { ++portsChanged; });
    }

    // Sends one request to the end, the model's clock stepping at each reading as it would run.
    int sendWhole(SysexSendRequest r)
    {
        service.sendSysex(r);
        waitForCompletion(service, r);
        return r.result;
    }
    int sendWhole(MidiEndpointRef to, const QByteArray& data) { return sendWhole(SysexSendRequest::whole(to, data)); }
    // Another program on the sequencer with an input port whose pool holds `cells`; `to` names that port.
    std::unique_ptr<AlsaSequencer> otherProgram(int cells, MidiEndpointRef& to)
    {
        int error = 0;
        std::unique_ptr<AlsaSequencer> other = kernel.open(error);
        if (!other || other->setInputPool(cells) != 0)
            return nullptr;
        const int port = other->createPort("other in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                           SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0)
            return nullptr;
        to = AlsaMidiService::refOf(other->clientId(), port);
        return other;
    }
    std::vector<QString> names(bool sourcesWanted)
    {
        std::vector<QString> found;
        const int count = sourcesWanted ? service.sourceCount() : service.destinationCount();
        for (int i = 0; i < count; ++i) {
            const MidiEndpointRef e = sourcesWanted ? service.source(i) : service.destination(i);
            found.push_back(service.stringProperty(e, MidiProperty::Model).value_or(QStringLiteral("?")) +
                            QLatin1Char(':') + service.stringProperty(e, MidiProperty::Name).value_or(QStringLiteral("?")));
        }
        return found;
    }

    FakeSequencerKernel kernel; // outlives the service's client
    AlsaMidiService service{[this](int& error) { return kernel.open(error); }};
    int usb = 0;
    MidiPortRef in = 0;
    MidiPortRef out = 0;
    QByteArray received;
    std::vector<MidiEndpointRef> sources;
    int portsChanged = 0;
};

} // namespace

TEST_F(AlsaKernelModel, OutputGoesThroughASubscriptionThatFollowsTheDestination)
{
    kernel.setStepPerReading(100);
    const int second = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
    const int own = service.clientId();
    const QByteArray identify = QByteArray::fromHex("f000203201000cf7");
    ASSERT_EQ(sendWhole(AlsaMidiService::refOf(usb, 0), identify), MidiError::NoError);
    EXPECT_TRUE(kernel.subscribed({own, 1}, {usb, 0}));
    ASSERT_EQ(service.send(out, AlsaMidiService::refOf(usb, 0), {{0, {0xC0, 0x05}}}), MidiError::NoError);
    kernel.advance(1'000'000);
    EXPECT_EQ(kernel.wireOut(usb), identify + QByteArray::fromHex("c005"));

    // Another destination: the old subscription is dropped, the new one carries the bytes.
    ASSERT_EQ(service.send(out, AlsaMidiService::refOf(second, 0), {{0, {0xB0, 0x07, 0x7F}}}), MidiError::NoError);
    EXPECT_FALSE(kernel.subscribed({own, 1}, {usb, 0}));
    EXPECT_TRUE(kernel.subscribed({own, 1}, {second, 0}));
    kernel.advance(1'000'000);
    EXPECT_EQ(kernel.wireOut(second), QByteArray::fromHex("b0077f"));
    EXPECT_EQ(kernel.wireOut(usb), identify + QByteArray::fromHex("c005"));
}

TEST_F(AlsaKernelModel, AFailedConnectionFailsTheSendAsAFailedSendDoes)
{
    struct Case {
        const char* what;
        int openError;   // what opening the device gives
        bool unplugged;  // the port is gone
        int expected;
    } cases[] = {
        {"the device cannot be opened", -EBUSY, false, -EBUSY},
        {"the interface is gone", 0, true, -EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int client = kernel.plugInterface("Other", "Other MIDI 1");
        kernel.setOpenDeviceError(client, c.openError);
        if (c.unplugged)
            kernel.unplug(client);
        const MidiEndpointRef to = AlsaMidiService::refOf(client, 0);
        SysexSendRequest r = SysexSendRequest::whole(to, QByteArray::fromHex("f07df7"));
        EXPECT_EQ(service.sendSysex(r), c.expected);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.result, c.expected);
        EXPECT_EQ(service.send(out, to, {{0, {0xC0, 0x01}}}), c.expected);
    }
}

TEST_F(AlsaKernelModel, SysexIsPacedSoNothingIsDropped)
{
    struct Case {
        const char* what;
        int buffer;
        std::vector<int> sizes; // requests sent one after the other
    } cases[] = {
        {"one dump", 4096, {2352}},
        {"two dumps back to back", 4096, {2352, 2352}},
        {"a small interface", 1024, {2352, 2352}},
        {"single bytes", 4096, std::vector<int>(600, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int client = kernel.plugInterface("Pace", "Pace MIDI 1");
        kernel.setBufferSize(client, c.buffer);
        kernel.setStepPerReading(50);
        QByteArray all;
        int seed = 0;
        for (int size : c.sizes) {
            const QByteArray data = size == 1 ? QByteArray(1, static_cast<char>(seed & 0x7F)) : dumpLike(size, seed);
            ++seed;
            ASSERT_EQ(sendWhole(AlsaMidiService::refOf(client, 0), data), MidiError::NoError);
            all += data;
        }
        kernel.setStepPerReading(0);
        kernel.advance(10'000'000);
        EXPECT_EQ(kernel.droppedBytes(client), 0);
        EXPECT_EQ(kernel.wireOut(client), all);
        kernel.unplug(client);
    }
}

TEST_F(AlsaKernelModel, PollingHandsOverOnlyWhatTheWireHasMadeRoomFor)
{
    // The clock stands still: no poll may hand over more, and none may wait for time to pass.
    const QByteArray dump = dumpLike(2352, 3);
    SysexSendRequest r = SysexSendRequest::whole(AlsaMidiService::refOf(usb, 0), dump);
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    for (int k = 0; k < 5; ++k)
        service.pollSysex(r);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.handedOver, 512);
    EXPECT_EQ(r.bytesToSend, 2352 - 512);
    EXPECT_LE(kernel.buffered(usb), AlsaMidiService::kBytesAhead);
    // What may still be ahead of the wire counts the wire's slack too, but never more than was handed over.
    const int slack = static_cast<int>((AlsaMidiService::kWireSlackMicros + AlsaMidiService::kMicrosPerByte - 1) /
                                       AlsaMidiService::kMicrosPerByte);
    EXPECT_EQ(service.bytesAheadOfWire(), 512);
    // Time for 256 bytes on the wire makes room for the next 256.
    kernel.advance(256 * AlsaMidiService::kMicrosPerByte);
    EXPECT_EQ(service.bytesAheadOfWire(), 256 + slack);
    service.pollSysex(r);
    EXPECT_EQ(r.handedOver, 768);
    EXPECT_EQ(service.bytesAheadOfWire(), 512 + slack);
    kernel.advance(512 * AlsaMidiService::kMicrosPerByte + AlsaMidiService::kWireSlackMicros - 1);
    EXPECT_EQ(service.bytesAheadOfWire(), 1) << "the last byte's slack has not passed";
    kernel.advance(1);
    EXPECT_EQ(service.bytesAheadOfWire(), 0);
    for (int k = 0; k < 20 && !r.complete; ++k) {
        kernel.advance(1'000'000);
        service.pollSysex(r);
        EXPECT_LE(kernel.buffered(usb), AlsaMidiService::kBytesAhead);
    }
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.result, MidiError::NoError);
    EXPECT_EQ(r.bytesToSend, 0);
    kernel.advance(10'000'000);
    EXPECT_EQ(kernel.wireOut(usb), dump);
    EXPECT_EQ(service.bytesAheadOfWire(), 0);
}

TEST_F(AlsaKernelModel, WhatMayBeAheadOfTheWireIsNeverLessThanTheInterfaceStillHolds)
{
    struct Case {
        const char* what;
        std::int64_t outputMicros;  // how long the kernel takes over each hand-over
        std::int64_t latencyMicros; // how late the interface starts on what it was given
    } cases[] = {
        {"hand-overs that take the kernel 12 ms (a busy machine)", 12'000, 0},
        {"an interface that starts 4 ms late", 0, 4'000},
        {"both", 12'000, 4'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int client = kernel.plugInterface("Late", "Late MIDI 1");
        kernel.setWireLatency(client, c.latencyMicros);
        kernel.setOutputMicros(c.outputMicros);
        SysexSendRequest r = SysexSendRequest::whole(AlsaMidiService::refOf(client, 0), dumpLike(600, 1));
        ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
        // Polled every millisecond, and looked at until the interface holds nothing.
        for (int ms = 0; ms < 1000 && (!r.complete || kernel.buffered(client) > 0); ++ms) {
            EXPECT_GE(service.bytesAheadOfWire(), kernel.buffered(client)) << "at " << ms << " ms";
            kernel.advance(1000);
            service.pollSysex(r);
        }
        EXPECT_EQ(r.result, MidiError::NoError);
        EXPECT_EQ(kernel.wireOut(client), dumpLike(600, 1));
        kernel.setOutputMicros(0);
        kernel.unplug(client);
    }
}

TEST_F(AlsaKernelModel, AnExitKeepsWhatHadNotLeftOnTheWireWhenTheInterfaceWasLastSeen)
{
    const MidiEndpointRef to = AlsaMidiService::refOf(usb, 0);
    SysexSendRequest r = SysexSendRequest::whole(to, dumpLike(2352, 2));
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    ASSERT_EQ(r.handedOver, 512);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), std::nullopt) << "not gone";
    kernel.advance(100 * AlsaMidiService::kMicrosPerByte);
    const int ahead = service.bytesAheadOfWire(); // a look: the interface is there
    EXPECT_EQ(ahead, 412 + static_cast<int>((AlsaMidiService::kWireSlackMicros + 319) / 320));
    kernel.unplug(usb);
    // Read 40 ms late: it may have gone any time since the look, so nothing more counts as out.
    kernel.advance(40'000);
    ASSERT_EQ(service.departures(to), 2u); // read now
    kernel.advance(1'000'000);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), ahead) << "the count moved on after the interface went";
    EXPECT_EQ(service.bytesAheadWhenGone(to, 2), std::nullopt) << "no departure since";

    // Back under its number, and gone again in the pause after a send, once a look had seen it
    // there with every byte out: nothing was lost then.
    kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1", usb);
    ASSERT_EQ(sendWhole(to, QByteArray::fromHex("f07df7")), MidiError::NoError);
    kernel.advance(1'000'000);
    EXPECT_EQ(service.bytesAheadOfWire(), 0);
    kernel.unplug(usb);
    ASSERT_EQ(service.departures(to), 4u);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 2), 0);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), ahead) << "each departure keeps its own count";
}

TEST_F(AlsaKernelModel, ALookThatLostInputNeverCountsAsSeeingTheInterface)
{
    // An overrun drops events in the kernel, and the interface's exit may be among them: a read
    // that overran did not see it there, however late it came.
    const MidiEndpointRef to = AlsaMidiService::refOf(usb, 0);
    ASSERT_EQ(service.connectSource(in, to), MidiError::NoError);
    SysexSendRequest r = SysexSendRequest::whole(to, dumpLike(2352, 6));
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    ASSERT_EQ(r.handedOver, 512);
    kernel.advance(100 * AlsaMidiService::kMicrosPerByte);
    const int ahead = service.bytesAheadOfWire(); // a look: the interface is there
    ASSERT_GT(ahead, 0);
    // Every byte has left; then a burst from the cable fills our input before the next look.
    kernel.advance(1'000'000);
    kernel.wireIn(usb, QByteArray(AlsaMidiService::kInputPoolCells + 1, '\xFE'));
    EXPECT_EQ(service.bytesAheadOfWire(), ahead) << "the look that overran counted as seeing the interface";
    kernel.unplug(usb);
    ASSERT_EQ(service.departures(to), 2u);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), ahead) << "counted from the look that overran";
}

TEST_F(AlsaKernelModel, AnExitLostWhenOurInputOverranStillEndsTheOutputsHold)
{
    // The interface goes while a burst from its cable fills our input pool, so its announcements
    // are dropped with the rest of what finds the pool full. During a send, or between two sends;
    // gone for good, or back under its number at once.
    struct Case {
        const char* what;
        bool duringSend;
        bool back;
    } cases[] = {
        {"unplugged during a send", true, false},
        {"gone and back during a send", true, true},
        {"gone and back between two sends", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A kernel and a client of their own: each case starts with the interface there.
        FakeSequencerKernel k;
        k.setStepPerReading(100);
        const int usb = k.plugInterface("UM-ONE", "UM-ONE MIDI 1");
        AlsaMidiService alsa{[&k](int& error) { return k.open(error); }};
        ASSERT_EQ(alsa.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        const MidiPortRef in = alsa.createInputPort(QStringLiteral("FCBin"), {});
        ASSERT_NE(in, 0u);
        ASSERT_NE(alsa.createOutputPort(QStringLiteral("FCBout")), 0u);
        const MidiEndpointRef to = AlsaMidiService::refOf(usb, 0);
        ASSERT_EQ(alsa.connectSource(in, to), MidiError::NoError);

        SysexSendRequest r = SysexSendRequest::whole(to, dumpLike(2352, 7));
        r.boundToDepartures = alsa.departures(to);
        ASSERT_EQ(alsa.sendSysex(r), MidiError::NoError);
        if (!c.duringSend)
            waitForCompletion(alsa, r);
        ASSERT_EQ(r.complete, !c.duringSend);
        k.advance(100 * AlsaMidiService::kMicrosPerByte);
        k.setStepPerReading(0);
        k.wireIn(usb, QByteArray(AlsaMidiService::kInputPoolCells + 1, '\xFE'));
        const int wentOut = static_cast<int>(k.wireOut(usb).size()); // its buffer goes with it
        k.unplug(usb);
        if (c.back)
            k.plugInterface("UM-ONE", "UM-ONE MIDI 1", usb);
        k.setStepPerReading(100);

        if (c.duringSend) {
            waitForCompletion(alsa, r);
            EXPECT_NE(r.result, MidiError::NoError) << "told as sent whole, " << r.handedOver << " bytes";
            const std::optional<int> ahead = alsa.bytesAheadWhenGone(to, r.boundToDepartures.value_or(0));
            EXPECT_TRUE(ahead.has_value()) << "no loss recorded";
            if (ahead) {
                EXPECT_LE(r.handedOver - *ahead, wentOut) << "counted more than reached the unit";
            }
            EXPECT_TRUE(k.wireOut(usb).isEmpty()) << "the rest went to the interface plugged back";
        }
        if (!c.back)
            continue;
        // As after an exit that was read: the next send subscribes to the interface plugged back.
        const QByteArray identify = QByteArray::fromHex("f000203201000cf7");
        SysexSendRequest next = SysexSendRequest::whole(to, identify);
        next.boundToDepartures = alsa.departures(to);
        alsa.sendSysex(next);
        waitForCompletion(alsa, next);
        EXPECT_EQ(next.result, MidiError::NoError);
        k.advance(1'000'000);
        EXPECT_EQ(k.wireOut(usb), identify) << "the output never subscribed again";
    }
}

TEST_F(AlsaKernelModel, ALaterLossIsNeverToldWithAnEarlierOnesCount)
{
    // A program's port that goes while its client stays is one departure, not the two of an
    // unplugged interface; each loss still answers for its own departure only.
    MidiEndpointRef to = 0;
    std::unique_ptr<AlsaSequencer> program = otherProgram(2000, to);
    ASSERT_NE(program, nullptr);
    const int port = static_cast<int>((to - 1) % 256);
    SysexSendRequest first = SysexSendRequest::whole(to, dumpLike(2352, 4));
    ASSERT_EQ(service.sendSysex(first), MidiError::NoError);
    ASSERT_EQ(first.handedOver, 512);
    ASSERT_EQ(program->deletePort(port), 0);
    ASSERT_EQ(service.departures(to), 1u);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), 512);
    kernel.advance(1'000'000);

    ASSERT_EQ(program->createPort("other in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                  SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION),
              port);
    SysexSendRequest second = SysexSendRequest::whole(to, QByteArray::fromHex("f07df7"));
    second.boundToDepartures = service.departures(to);
    ASSERT_EQ(sendWhole(second), MidiError::NoError);
    kernel.advance(1'000'000);
    EXPECT_EQ(service.bytesAheadOfWire(), 0);
    ASSERT_EQ(program->deletePort(port), 0);
    ASSERT_EQ(service.departures(to), 2u);
    EXPECT_EQ(service.bytesAheadWhenGone(to, 1), 0) << "told with the first loss's count";
    EXPECT_EQ(service.bytesAheadWhenGone(to, 0), 512);
}

TEST_F(AlsaKernelModel, AnInterfaceGoneAndBackUnderItsNumberIsCountedAsGone)
{
    const MidiEndpointRef to = AlsaMidiService::refOf(usb, 0);
    const MidiEndpointRef through = AlsaMidiService::refOf(FakeSequencerKernel::kThroughClient, 0);
    EXPECT_EQ(service.departures(to), 0u);
    // Other ports that come and go are not ours.
    MidiEndpointRef other = 0;
    std::unique_ptr<AlsaSequencer> program = otherProgram(200, other);
    ASSERT_NE(program, nullptr);
    program.reset();
    kernel.plugInterface("Other", "Other MIDI 1", 24);
    kernel.unplug(24);
    EXPECT_EQ(service.departures(to), 0u);
    // Both announcements wait unread: the count reads them.
    kernel.unplug(usb);
    kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1", usb);
    EXPECT_EQ(service.departures(to), 2u) << "its port and its client went";
    EXPECT_EQ(service.destinationCount(), 2);
    EXPECT_EQ(service.destination(1), to) << "listed again under the same ref";
    EXPECT_EQ(service.departures(through), 0u);
}

TEST_F(AlsaKernelModel, OwnEchoesNeverFillTheInputWhileASendRuns)
{
    // "Midi Through" echoes every byte back at once; nothing runs the event loop meanwhile.
    kernel.setStepPerReading(100);
    const MidiEndpointRef through = AlsaMidiService::refOf(FakeSequencerKernel::kThroughClient, 0);
    ASSERT_EQ(service.connectSource(in, through), MidiError::NoError);
    const QByteArray dump = dumpLike(2352, 5);
    for (int k = 0; k < dump.size(); ++k)
        ASSERT_EQ(sendWhole(through, dump.mid(k, 1)), MidiError::NoError) << "byte " << k;
    ASSERT_EQ(sendWhole(through, dump), MidiError::NoError);
    service.readPending();
    EXPECT_EQ(received, dump + dump);
}

TEST_F(AlsaKernelModel, TheInputPoolHoldsDumpsTheProgramHasNotReadYet)
{
    ASSERT_EQ(service.connectSource(in, AlsaMidiService::refOf(usb, 0)), MidiError::NoError);
    // Three dumps arrive while the window is busy: the kernel's default pool holds less.
    QByteArray all;
    for (int k = 0; k < 3; ++k) {
        const QByteArray dump = dumpLike(2352, k);
        kernel.wireIn(usb, dump);
        all += dump;
    }
    service.readPending();
    EXPECT_EQ(received, all);
}

TEST_F(AlsaKernelModel, PortsThatComeAndGoAreListedAgainAndTold)
{
    service.readPending();
    ASSERT_EQ(portsChanged, 0) << "our own ports are no news";
    EXPECT_EQ(names(true), (std::vector<QString>{QStringLiteral("Midi Through:Midi Through Port-0"),
                                                 QStringLiteral("UM-ONE:UM-ONE MIDI 1")}));

    // A second identical interface is told apart by its order; an inactive port is not offered.
    const int twin = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
    const int idle = kernel.plugInterface("Idle", "Idle MIDI 1");
    kernel.setInactive(idle, true);
    QCoreApplication::processEvents(); // the notifier reads the announcements
    service.readPending();
    EXPECT_GE(portsChanged, 1);
    const std::vector<QString> both{QStringLiteral("Midi Through:Midi Through Port-0"),
                                    QStringLiteral("UM-ONE:UM-ONE MIDI 1"), QStringLiteral("UM-ONE:UM-ONE MIDI 1 #2")};
    EXPECT_EQ(names(true), both);
    EXPECT_EQ(names(false), both);

    portsChanged = 0;
    kernel.unplug(usb);
    service.readPending();
    EXPECT_GE(portsChanged, 1);
    EXPECT_EQ(names(false), (std::vector<QString>{QStringLiteral("Midi Through:Midi Through Port-0"),
                                                  QStringLiteral("UM-ONE:UM-ONE MIDI 1")}));
    EXPECT_EQ(service.destination(1), AlsaMidiService::refOf(twin, 0));

    portsChanged = 0;
    kernel.setInactive(idle, false);
    service.readPending();
    EXPECT_GE(portsChanged, 1);
    EXPECT_EQ(names(false).size(), 3u);
}

TEST_F(AlsaKernelModel, ASendToAnInterfaceThatWentAwayFailsInsteadOfGoingNowhere)
{
    kernel.setStepPerReading(100);
    const MidiEndpointRef to = AlsaMidiService::refOf(usb, 0);
    ASSERT_EQ(sendWhole(to, QByteArray::fromHex("f07df7")), MidiError::NoError);
    // Gone and back under the same number: the kernel ended our subscription, we make a new one.
    kernel.unplug(usb);
    kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1", usb);
    ASSERT_EQ(sendWhole(to, QByteArray::fromHex("f07ef7")), MidiError::NoError);
    kernel.advance(1'000'000);
    EXPECT_EQ(kernel.wireOut(usb), QByteArray::fromHex("f07ef7"));

    // Gone in the middle of a send: the rest is not handed to a subscription that no longer exists.
    SysexSendRequest r = SysexSendRequest::whole(to, dumpLike(2352, 1));
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    ASSERT_FALSE(r.complete);
    QCoreApplication::processEvents(); // what the sends so far read is told
    portsChanged = 0;
    kernel.unplug(usb);
    waitForCompletion(service, r);
    EXPECT_NE(r.result, MidiError::NoError);
    EXPECT_GT(r.bytesToSend, 0);
    // The send read the announcement off the descriptor: the event loop alone must still tell it.
    QCoreApplication::processEvents();
    EXPECT_EQ(portsChanged, 1);
}

TEST(AlsaKernelModelDescriptor, ADescriptorThatReportsAnErrorOrAHangUpIsNoLongerRead)
{
    for (bool asError : {false, true}) {
        SCOPED_TRACE(asError ? "POLLERR" : "POLLHUP");
        FakeSequencerKernel kernel;
        AlsaMidiService service([&kernel](int& error) { return kernel.open(error); });
        ASSERT_EQ(service.createClient(QStringLiteral("DUDEZI")), MidiError::NoError);
        QByteArray received;
        const MidiPortRef in = service.createInputPort(
            QStringLiteral("FCBin"), [&received](MidiEndpointRef, const MidiPacketList& list) {
                for (const MidiPacket& p : list)
                    received.append(reinterpret_cast<const char*>(p.data.data()), static_cast<qsizetype>(p.data.size()));
            });
        ASSERT_NE(in, 0u);
        ASSERT_TRUE(service.inputWatched());
        const int usb = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
        int told = 0;
        service.setPortsChangedCallback([&told] { ++told; });
        service.readPending();
        told = 0;
        ASSERT_EQ(service.sourceCount(), 1);

        kernel.failDescriptors(asError);
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
        EXPECT_FALSE(service.inputWatched());
        // Told once, as when a source goes: nothing can be heard from any.
        EXPECT_EQ(told, 1);
        EXPECT_EQ(service.sourceCount(), 0);
        EXPECT_EQ(service.destinationCount(), 1);
        EXPECT_TRUE(service.inputRetrying());

        // Its timer looks again: still failing, nothing changes.
        service.retryInput();
        EXPECT_FALSE(service.inputWatched());
        EXPECT_EQ(told, 1);

        kernel.restoreDescriptors();
        service.retryInput();
        EXPECT_TRUE(service.inputWatched());
        EXPECT_FALSE(service.inputRetrying());
        EXPECT_EQ(told, 2);
        ASSERT_EQ(service.sourceCount(), 1);
        ASSERT_EQ(service.connectSource(in, service.source(0)), MidiError::NoError);
        kernel.wireIn(usb, QByteArray::fromHex("c005"));
        for (int k = 0; k < 5 && received.isEmpty(); ++k)
            QCoreApplication::processEvents(); // the notifier reads it
        EXPECT_EQ(received, QByteArray::fromHex("c005"));
    }
}

TEST_F(AlsaKernelModel, AnOutputTheSequencerRefusesFailsThePacedSend)
{
    SysexSendRequest r = SysexSendRequest::whole(AlsaMidiService::refOf(usb, 0), dumpLike(2352, 4));
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    ASSERT_FALSE(r.complete) << "the rest waits for the wire";
    kernel.setOutputError(-EIO);
    kernel.setStepPerReading(1000);
    waitForCompletion(service, r);
    EXPECT_EQ(r.result, -EIO);
    EXPECT_LT(r.handedOver, 2352);
}

TEST_F(AlsaKernelModel, AStallShorterThanTwoSecondsIsWaitedOutAndALongerOneFails)
{
    struct Case {
        int stallMs;
        int result;
    } cases[] = {{1900, MidiError::NoError}, {2100, -EAGAIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stallMs);
        // Another program that reads its input late: two small messages fill it.
        MidiEndpointRef to = 0;
        std::unique_ptr<AlsaSequencer> late = otherProgram(4, to);
        ASSERT_NE(late, nullptr);
        kernel.setStepPerReading(0);
        ASSERT_EQ(sendWhole(to, QByteArray::fromHex("f07df7")), MidiError::NoError);
        ASSERT_EQ(sendWhole(to, QByteArray::fromHex("f07df7")), MidiError::NoError);
        SysexSendRequest r = SysexSendRequest::whole(to, QByteArray::fromHex("f07ef7"));
        service.sendSysex(r);
        for (int ms = 0; ms < c.stallMs && !r.complete; ms += 100) {
            kernel.advance(100'000);
            service.pollSysex(r);
        }
        // It reads its input now.
        snd_seq_event_t* ev = nullptr;
        while (late->input(&ev) != -EAGAIN) {
        }
        service.pollSysex(r);
        EXPECT_TRUE(r.complete);
        EXPECT_EQ(r.result, c.result);
    }
}

TEST_F(AlsaKernelModel, AChannelMessageRefusedForAFullInputIsSentAfterReadingIt)
{
    // Our own echoes through Midi Through fill our input while one list of messages goes out.
    const MidiEndpointRef through = AlsaMidiService::refOf(FakeSequencerKernel::kThroughClient, 0);
    ASSERT_EQ(service.connectSource(in, through), MidiError::NoError);
    const int messages = AlsaMidiService::kInputPoolCells + 100;
    MidiPacketList list;
    for (int k = 0; k < messages; ++k)
        list.push_back(MidiPacket{0, {0xC0, static_cast<std::uint8_t>(k & 0x7F)}});
    EXPECT_EQ(service.send(out, through, list), MidiError::NoError);
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2 * messages) << "every echo was read";
}

TEST(AlsaKernelModelOpening, NoAccessIsNamedAndCodesCarryAlsaText)
{
    FakeSequencerKernel kernel;
    kernel.setOpenError(-EACCES);
    AlsaMidiService service([&kernel](int& error) { return kernel.open(error); });
    EXPECT_EQ(service.createClient(QStringLiteral("DUDEZI")), -EACCES);
    EXPECT_EQ(service.clientError(), -EACCES);
    EXPECT_EQ(service.createInputPort(QStringLiteral("FCBin"), {}), 0u);
    EXPECT_EQ(MidiError::clientFailureHint(-EACCES),
              QStringLiteral("\nno access to the ALSA sequencer: is the user in the audio group?"));
    EXPECT_TRUE(MidiError::clientFailureHint(-EINVAL).isEmpty());
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {-ENODEV, "Unable to send SYSEX\nError : -19 (No such device)"},
        {-EAGAIN, "Unable to send SYSEX\nError : -11 (Resource temporarily unavailable)"},
        {MidiError::UnknownEndpoint, "Unable to send SYSEX\nError : -10833"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MidiError::message(QStringLiteral("Unable to send SYSEX"), c.code), QString::fromUtf8(c.text));
}

TEST_F(AlsaKernelModel, EachRequestGetsItsWholeStallAllowance)
{
    // Another program whose input is full and never read: the kernel refuses output to it.
    MidiEndpointRef to = 0;
    std::unique_ptr<AlsaSequencer> stuck = otherProgram(1, to);
    ASSERT_NE(stuck, nullptr);

    kernel.setStepPerReading(100'000);
    EXPECT_EQ(sendWhole(to, QByteArray::fromHex("f07df7")), -EAGAIN);
    // The clock stands still now: a new request that meets a full input waits, it does not fail at once.
    kernel.setStepPerReading(0);
    SysexSendRequest r = SysexSendRequest::whole(to, QByteArray::fromHex("f07ef7"));
    EXPECT_EQ(service.sendSysex(r), MidiError::NoError);
    EXPECT_FALSE(r.complete);
    stuck.reset();
}

TEST_F(AlsaKernelModel, ARequestWhoseDestinationIsChangedFailsAndSendsNothingToTheNewOne)
{
    const int second = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
    SysexSendRequest r = SysexSendRequest::whole(AlsaMidiService::refOf(usb, 0), dumpLike(2352, 2));
    ASSERT_EQ(service.sendSysex(r), MidiError::NoError);
    ASSERT_FALSE(r.complete);
    ASSERT_EQ(service.connectDestination(out, AlsaMidiService::refOf(second, 0)), MidiError::NoError);
    kernel.setStepPerReading(100);
    waitForCompletion(service, r);
    EXPECT_NE(r.result, MidiError::NoError);
    EXPECT_GT(r.bytesToSend, 0);
    kernel.advance(10'000'000);
    EXPECT_TRUE(kernel.wireOut(second).isEmpty());
}

TEST_F(AlsaKernelModel, EachInterfaceCutsItsOwnBytesIntoEvents)
{
    const int second = kernel.plugInterface("UM-ONE", "UM-ONE MIDI 1");
    ASSERT_EQ(service.connectSource(in, AlsaMidiService::refOf(usb, 0)), MidiError::NoError);
    ASSERT_EQ(service.connectSource(in, AlsaMidiService::refOf(second, 0)), MidiError::NoError);
    // A status byte on one cable is no status for a data byte on another.
    kernel.wireIn(second, QByteArray::fromHex("c0"));
    kernel.wireIn(usb, QByteArray::fromHex("05"));
    service.readPending();
    EXPECT_TRUE(received.isEmpty());
    kernel.wireIn(second, QByteArray::fromHex("07"));
    service.readPending();
    EXPECT_EQ(received, QByteArray::fromHex("c007"));
}
