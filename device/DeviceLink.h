#pragma once
// The link to the FCB1010: the polling run that looks for it, the dump and current-preset
// requests with their time-outs, the router that reads what it sends, and the dump send in
// its four styles. No widgets: the window shows what the signals report and answers the few
// questions through the callbacks below.
//
// Everything that goes out is one SysEx request at a time, started with the MIDI service and
// polled from wireTimer until it completes; the pauses between the blocks of a send are
// sendTimer waits, and the wait for the wire time of its last bytes a drainTimer wait. So the
// event loop stays free while a send runs (input keeps being read) and nothing ever waits
// inside a nested event loop. Tests call the timer handlers directly.
//
// A send is bound to its destination as it was when the send started: an exit announcement of
// that interface's client or port ends it, even when the interface is listed again by the time
// the link looks (plugged back, it usually gets its old number). It is done only once
// everything handed over has surely left on the wire (the service's count, with the wire's
// slack) by a moment the interface was seen still there; an unplug before that is an unplug
// during the send, and counts only the bytes that had surely left by the last moment the
// interface was seen there: read late, an exit may have come any time after. That count is
// exact when every byte handed over had left by then, else a bound. An unplug after it (in the
// pause that follows a "Block-S" send's last block) ends the send as done.
//
// Event-loop thread only.

#include "device/LinkStatus.h"
#include "platform/MidiService.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MyMidiPort;
class QTimer;
class QWidget;
namespace FcbProtocol { enum class Request : std::uint8_t; }

class DeviceLink : public QObject {
    Q_OBJECT
public:
    explicit DeviceLink(QObject* parent = nullptr);
    ~DeviceLink() override;

    // ---- What the link needs from its owner.
    // The input port whose half-received messages are dropped before requests, and whose debug
    // files take refused replies and Shift dumps; may be null.
    MyMidiPort* port = nullptr;
    // Boxes open over this widget.
    QPointer<QWidget> boxParent;
    std::function<bool()> usable = [] { return false; };               // a working client
    std::function<MidiEndpointRef()> destination = [] { return MidiEndpointRef{0}; };
    std::function<int()> deviceNumber = [] { return 0; };               // 0-15
    std::function<bool()> simMode = [] { return false; };               // the request timer stays silent
    // Asked before a dump replaces the memory (the owner asks the user about unsaved
    // presets); false keeps what is there and drops the dump.
    std::function<bool()> mayReplaceMemory = [] { return true; };

    // ---- States.
    // Where a search for the unit stands.
    enum class Run { Idle, Polling, WaitingForDump };
    // Who starts a polling run: only the run at start may load the default data when it gives up.
    enum class PollingStart { AtStart, Receive, Preferences };
    // The dump send: none, a block on the wire, the wait before the next block, or everything
    // handed over and the wait for its wire time.
    enum class Send { Idle, Sending, Pausing, Draining };
    // Lamp colours of the status strip.
    using Lamp = LinkStatus::Lamp;

    Run run() const { return m_run; }
    Send send() const { return m_send; }
    // A dump send holds the send lock: nothing else goes out and the window's buttons wait.
    bool sending() const { return m_job && m_job->locks; }
    // Any multi-block send runs (the dump's or the loopback test's).
    bool sendRunning() const { return m_send != Send::Idle; }

    // ---- Requests.
    void sendIdentifyFirmware();
    void getFCBPresetsALL();
    void sendGetCurrentPreset();
    // The router of every complete SysEx message the input port assembles.
    void parseSysEx(const std::uint8_t* message, int length);

    // ---- Polling.
    // Polls only with a working client and a chosen output; otherwise the strip says why and
    // false comes back.
    bool startPolling(PollingStart from = PollingStart::AtStart);
    void startConnectTimer();
    void connectTimer_Action();
    void startRequestTimer();
    void requestTimer_Action();
    // The dump did not come within kDumpWaitMs of its request.
    void dumpTimer_Action();
    static constexpr int kDumpWaitMs = 5000;
    static constexpr int kPollingTicks = 5;

    // ---- Sending.
    // The dump in the send style of the preferences; a style out of 0-3 sends nothing.
    // Returns at once: the send goes on from the timers. One send at a time.
    void SendSysexToFCB(const QByteArray& dump);
    void sendSysexToFCBFast(const QByteArray& dump);
    void SendSysexToFCBBlockLARGE(const QByteArray& dump);
    void SendSYSEXToFCBAudioInterface(const QByteArray& dump);
    void SendSysexToFCBBlockSMALL(const QByteArray& dump);
    // Blocks of a message sent one after the other through the same wire, without the send
    // lock (the loopback test keeps its own); a refused block shows `refusal` and stops.
    // `done` gets the first failure's code or NoError. False when a send already runs.
    struct Block {
        int offset = 0;
        int length = 0;
        bool pauseAfter = false;
    };
    // How a send of blocks ended: the first failure's code or NoError, the bytes that went out,
    // and whether its destination went away under it. After an unplug the bytes that went out
    // are those that had surely left on the wire when it went; otherwise those the service took.
    struct SendOutcome {
        int result = MidiError::NoError;
        int bytesOut = 0;
        bool unplugged = false;
        // After an unplug: false when bytesOut is only what surely went out, and more may have.
        bool countExact = true;
    };
    bool sendBlocks(const QByteArray& bytes, std::vector<Block> blocks, int pauseMs, const QString& refusal,
                    std::function<void(const SendOutcome&)> done);
    // Closing waits for the end of a dump send; true when it will close then.
    bool closeAfterSend();

    // ---- Ports that come and go.
    // A send is bound to the destination it started on: when that one is no longer listed, or
    // was announced gone since the send started, the send stops at once, nothing more goes out,
    // and the failure is told with what went out.
    void portsChanged();
    // The chosen interface went away: a search for the unit ends quietly, and what waited to be
    // asked of it is dropped.
    void stopSearching();
    // What a box says when the interface went away during a send ("send") or a test ("test"):
    // how many bytes went out, or at least went out when the count is a bound.
    static QString unpluggedText(const QString& during, int bytesOut, int total, bool exact = true);

    // A box of the link; the polling tick waits while one is open.
    void linkMessage(const QString& text);

    // While the loopback window is open it takes our own test message when it comes back.
    void setLoopbackReceiver(QObject* owner, std::function<void(const std::uint8_t*, int)> receiver);
    // Ends the hand-over, if `owner` is the one taking it.
    void clearLoopbackReceiver(const QObject* owner);
    bool loopbackListening() const { return !m_loopbackOwner.isNull() && bool(m_loopbackReceiver); }
    const QObject* loopbackOwner() const { return loopbackListening() ? m_loopbackOwner.data() : nullptr; }

    // Timers, owned here; their handlers are public so tests drive time.
    QTimer* connectTimer = nullptr; // 2000 ms: one identify request per tick
    QTimer* requestTimer = nullptr; // 100 ms after the last program change from the pedalboard
    QTimer* dumpTimer = nullptr;    // kDumpWaitMs after the dump request went out
    QTimer* sendTimer = nullptr;    // the wait before the next block of a send
    QTimer* wireTimer = nullptr;    // polls the request on the wire until it completes
    // Until the wire time of what the send handed over has passed: the send's end, or in a
    // pause a look at the interface then.
    QTimer* drainTimer = nullptr;
    // kEchoWaitMs after a dump send: the dump coming back meanwhile is our own, echoed.
    QTimer* echoTimer = nullptr;
    static constexpr int kEchoWaitMs = 5000;
    void sendTimer_Action();
    void wireTimer_Action();
    void drainTimer_Action();
    void echoTimer_Action();

signals:
    void statusText(const QString& text);
    void lampChanged(DeviceLink::Lamp lamp);
    void wheelShown(bool on);
    // The "Connecting" window: opened with its maximum, advanced per tick, closed at the end of a run.
    void pollingShown(int maximum);
    void pollingProgress(int value);
    void pollingEnded();
    // A dump was taken: the window unpacks it into the memory.
    void memoryReplaced(const QByteArray& dump);
    // An identify reply named a firmware; version above 0 is read, else refused.
    void firmwareFound(const QString& label, int version);
    void currentPresetReceived(int bank, int button);
    // The unit is there (a dump came) or was not found (the run gave up).
    void unitFound();
    void unitLost();
    // The run at start gave up with nothing loaded since: the default data go in.
    void defaultMemoryWanted();
    // A send's progress: page 1 (blocks) or 2 (bytes), value and maximum; ended with page 0.
    void progressShown(int page, int value, int maximum);
    void progressEnded(int page);
    // The send lock: on when a dump send starts, off when it ended.
    void sendLockChanged(bool on);
    void closeWanted();

private:
    // What became of one request on the wire.
    struct WireResult {
        int result = MidiError::NoError;
        int handedOver = 0; // bytes the service took
        MidiEndpointRef destination = 0;
    };
    using WireDone = std::function<void(const WireResult&)>;
    struct Outgoing {
        QByteArray bytes;
        bool emptyInputFirst = false;
        WireDone done;
    };
    struct Job {
        QByteArray bytes;
        std::vector<Block> blocks;
        std::size_t next = 0;
        int pauseMs = 0;
        int page = 0; // 0: no progress shown
        int maximum = 0;
        bool locks = false;
        QString refusal;
        std::function<void(const SendOutcome&)> done;
        // Taken once, when the send starts: no block goes anywhere else.
        MidiEndpointRef destination = 0;
        // How often the destination had been announced gone when the send started.
        std::uint32_t departures = 0;
        int handedOver = 0; // bytes the service took
        int bytesOut = 0;   // after an unplug: the bytes whose wire time had passed
        bool unplugged = false;
        bool countExact = true; // bytesOut is what reached the unit, not a bound (only an unplug clears it)
        bool started = false; // its first block went on the wire
        // The loopback test's echoes that came back before its send was over.
        std::vector<QByteArray> echoes;
    };
    // The memory as the run at start found it; empty for any other run.
    struct MemoryImage {
        std::array<std::uint8_t, 1600> presets;
        std::array<std::uint8_t, 10> channels;
        QString notesName;
    };

    void sendRequest(FcbProtocol::Request r, std::function<void(int)> done = {});
    void queue(Outgoing out);
    void pump();
    // `departures` binds the request to the destination as it was then (see SysexSendRequest).
    void putOnWire(const QByteArray& bytes, MidiEndpointRef to, WireDone done,
                   std::optional<std::uint32_t> departures = std::nullopt);
    void wireCompleted();
    // Drops a message the input port has half received.
    void emptyMidiBuffer();
    int assembledBytes() const;

    void receiveDump(const std::uint8_t* message, int length);
    void afterIdentifyReply(const std::uint8_t* message, int length);
    void endPollingRun();
    void giveUpPolling();
    void endWaitForDump();
    bool nothingLoadedSinceStart() const;
    void setLamp(Lamp lamp) { emit lampChanged(lamp); }

    bool startJob(std::unique_ptr<Job> job);
    void sendNextBlock();
    // The send waits until what it handed over has left on the wire, then ends.
    void awaitWire();
    // In a pause: looks at the interface again once what was handed over has surely left.
    void lookAtWireLater();
    static int msForBytes(std::int64_t bytes);
    void finishJob(int result);
    // Whether the send's destination is gone or was announced gone since the send started.
    bool destinationLost() const;
    // The send's destination went with `ahead` bytes not yet surely on the wire: they went with it.
    void markUnplugged(int ahead);
    // Bytes handed to the service that may not have left on the wire; none without a usable service.
    int aheadOfWire() const;
    // The same, as it was when the send's destination was announced gone (now when the service
    // cannot tell).
    int aheadWhenLost() const;
    // The send's destination went: done when every byte had left on the wire by then, else an
    // unplug during the send, ended now or when the block on the wire is let go.
    void endLostSend();
    // Whether a working service no longer lists the destination (0 is never listed).
    bool destinationGone(MidiEndpointRef destination) const;
    // Whether a dump that arrived is the one we sent, come back through a loop.
    bool isOwnEcho(const std::uint8_t* message, int length) const;
    void sendDumpInBlocks(const QByteArray& dump, int blockSize, bool pauseAfterLast, int page);

    Run m_run = Run::Idle;
    Send m_send = Send::Idle;
    int m_introCounter = 0; // ticks of the polling run so far
    int m_firmwareVersion = 0;
    QString m_firmwareLabel;
    int m_boxesOpen = 0;
    std::optional<MemoryImage> m_memoryAtStart;
    // The dump time-out gives a dump that is still arriving one more period.
    int m_bytesAtDumpWait = 0;

    // What arrived during a dump send and goes out after it, in this order.
    enum Held : unsigned { HeldDump = 1, HeldPreset = 2, HeldTimer = 4, HeldClose = 8 };
    unsigned m_held = 0;

    std::deque<Outgoing> m_queue;
    std::unique_ptr<SysexSendRequest> m_onWire;
    WireDone m_onWireDone;
    std::unique_ptr<Job> m_job;
    // The last dump sent, while its echo may still come back.
    QByteArray m_sentDump;

    QPointer<QObject> m_loopbackOwner;
    std::function<void(const std::uint8_t*, int)> m_loopbackReceiver;
};
