#include "device/DeviceLink.h"

#include "app/GLOBAL_VARS.h"
#include "device/FcbProtocol.h"
#include "device/MyMidiPort.h"
#include "platform/UserInteraction.h"

#include <QByteArrayView>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

using FcbProtocol::MessageKind;

namespace {
MidiService& midi() { return MidiServices::instance(); }

constexpr int kBlockPauseMs = 500;

QTimer* makeTimer(QObject* owner, const char* name, int periodMs, bool singleShot)
{
    auto* t = new QTimer(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(periodMs);
    t->setSingleShot(singleShot);
    return t;
}
} // namespace

DeviceLink::DeviceLink(QObject* parent)
    : QObject(parent)
{
    // The two timers the program knows repeat; the handlers stop them where a run ends.
    connectTimer = makeTimer(this, "connectTimer", 2000, false);
    requestTimer = makeTimer(this, "requestTimer", 100, false);
    dumpTimer = makeTimer(this, "dumpTimer", kDumpWaitMs, true);
    sendTimer = makeTimer(this, "sendTimer", kBlockPauseMs, true);
    wireTimer = makeTimer(this, "wireTimer", 1, false);
    drainTimer = makeTimer(this, "drainTimer", 1, true);
    echoTimer = makeTimer(this, "echoTimer", kEchoWaitMs, true);
    connect(connectTimer, &QTimer::timeout, this, &DeviceLink::connectTimer_Action);
    connect(requestTimer, &QTimer::timeout, this, &DeviceLink::requestTimer_Action);
    connect(dumpTimer, &QTimer::timeout, this, &DeviceLink::dumpTimer_Action);
    connect(sendTimer, &QTimer::timeout, this, &DeviceLink::sendTimer_Action);
    connect(wireTimer, &QTimer::timeout, this, &DeviceLink::wireTimer_Action);
    connect(drainTimer, &QTimer::timeout, this, &DeviceLink::drainTimer_Action);
    connect(echoTimer, &QTimer::timeout, this, &DeviceLink::echoTimer_Action);
}

DeviceLink::~DeviceLink() = default;

// ---------------------------------------------------------------- the wire

void DeviceLink::queue(Outgoing out)
{
    m_queue.push_back(std::move(out));
    pump();
}

void DeviceLink::pump()
{
    // One request on the wire at a time. What was asked before a send goes out before its first
    // block; nothing goes out between its blocks.
    if (m_onWire || (m_job && m_job->started) || m_queue.empty())
        return;
    Outgoing out = std::move(m_queue.front());
    m_queue.pop_front();
    if (out.emptyInputFirst)
        emptyMidiBuffer();
    putOnWire(out.bytes, destination(), std::move(out.done));
}

void DeviceLink::putOnWire(const QByteArray& bytes, MidiEndpointRef to, WireDone done,
                           std::optional<std::uint32_t> departures)
{
    m_onWire = std::make_unique<SysexSendRequest>(SysexSendRequest::whole(to, bytes));
    m_onWire->boundToDepartures = departures;
    m_onWireDone = std::move(done);
    SysexSendRequest& request = *m_onWire;
    if (!usable()) {
        request.complete = true;
        request.result = MidiError::InvalidClient;
    } else if (const int started = midi().sendSysex(request); started != MidiError::NoError && !request.complete) {
        // A request the service could not even start completes with the reason it gave.
        request.complete = true;
        request.result = started;
    }
    if (request.complete)
        wireCompleted();
    else
        wireTimer->start();
}

void DeviceLink::wireTimer_Action()
{
    if (!m_onWire) {
        wireTimer->stop();
        return;
    }
    midi().pollSysex(*m_onWire);
    if (m_onWire->complete)
        wireCompleted();
}

void DeviceLink::wireCompleted()
{
    wireTimer->stop();
    const WireResult outcome{m_onWire->result, m_onWire->handedOver, m_onWire->destination};
    auto done = std::move(m_onWireDone);
    m_onWire.reset();
    if (done)
        done(outcome);
    pump();
}

void DeviceLink::emptyMidiBuffer()
{
    if (port)
        port->assembler().empty();
}

int DeviceLink::assembledBytes() const
{
    return port && port->assembler().collecting() ? port->assembler().offset() : 0;
}

void DeviceLink::linkMessage(const QString& text)
{
    // The polling tick waits while a link box is open, so boxes never stack.
    ++m_boxesOpen;
    UI::message(boxParent.data(), text);
    --m_boxesOpen;
}

// ---------------------------------------------------------------- requests

void DeviceLink::sendRequest(FcbProtocol::Request r, std::function<void(int)> done)
{
    // Without a destination (the chosen interface is away) nothing is asked of any other port.
    if (usable() && destination() == 0) {
        if (done)
            done(MidiError::UnknownEndpoint);
        return;
    }
    const auto bytes = FcbProtocol::request(r, deviceNumber());
    // A half-received message is dropped before the identify and the dump request, so the
    // reply is read from its own start.
    const bool emptyFirst = r != FcbProtocol::Request::CurrentPreset;
    queue({QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
           emptyFirst, [this, done = std::move(done)](const WireResult& sent) {
               // A request cut by an unplugged interface needs no box: the strip says it went.
               if (sent.result != MidiError::NoError && !destinationGone(sent.destination))
                   linkMessage(MidiError::message(QStringLiteral("Unable to identify midi device"), sent.result));
               if (done)
                   done(sent.result);
           }});
}

void DeviceLink::sendIdentifyFirmware() { sendRequest(FcbProtocol::Request::Identify); }

void DeviceLink::getFCBPresetsALL()
{
    // Nothing goes out inside a dump being sent: the request follows the send.
    if (sending()) {
        m_held |= HeldDump;
        return;
    }
    sendRequest(FcbProtocol::Request::Dump, [this](int result) {
        // A run started meanwhile goes on as a run (its own reply asks for the dump again):
        // neither a time-out nor a red lamp of this request may cut into it.
        if (m_run == Run::Polling)
            return;
        if (result != MidiError::NoError) {
            // Nothing went out, so nothing will come: no time-out to wait for.
            m_run = Run::Idle;
            emit wheelShown(false);
            setLamp(Lamp::Red);
            return;
        }
        m_run = Run::WaitingForDump;
        // The dump that answers is the unit's, even when it is the one we just sent it.
        echoTimer->stop();
        m_bytesAtDumpWait = assembledBytes();
        dumpTimer->start();
    });
}

void DeviceLink::dumpTimer_Action()
{
    dumpTimer->stop();
    // A dump still coming in when the time runs out gets another period.
    if (const int now = assembledBytes(); now > m_bytesAtDumpWait) {
        m_bytesAtDumpWait = now;
        dumpTimer->start();
        return;
    }
    // An interface that drops long SysEx never brings the dump: say so rather than turn the wheel forever.
    endWaitForDump();
    emptyMidiBuffer();
    emit wheelShown(false);
    emit statusText(QStringLiteral("FCB1010 did not send its memory"));
    setLamp(Lamp::Red);
}

void DeviceLink::endWaitForDump()
{
    dumpTimer->stop();
    if (m_run == Run::WaitingForDump)
        m_run = Run::Idle;
}

void DeviceLink::sendGetCurrentPreset()
{
    if (sending()) {
        m_held |= HeldPreset;
        return;
    }
    sendRequest(FcbProtocol::Request::CurrentPreset);
}

void DeviceLink::startRequestTimer()
{
    requestTimer->start(); // restarts the countdown when it runs
}

void DeviceLink::requestTimer_Action()
{
    requestTimer->stop();
    if (sending()) {
        m_held |= HeldTimer;
        return;
    }
    if (!simMode())
        sendGetCurrentPreset();
}

// ---------------------------------------------------------------- router

void DeviceLink::setLoopbackReceiver(QObject* owner, std::function<void(const std::uint8_t*, int)> receiver)
{
    m_loopbackOwner = owner;
    m_loopbackReceiver = std::move(receiver);
}

void DeviceLink::clearLoopbackReceiver(const QObject* owner)
{
    if (m_loopbackOwner.data() != owner)
        return;
    m_loopbackOwner = nullptr;
    m_loopbackReceiver = nullptr;
}

void DeviceLink::parseSysEx(const std::uint8_t* message, int length)
{
    const FcbProtocol::Classification c = FcbProtocol::classify(message, length);
    switch (c.kind) {
    case MessageKind::Ignored:
        return;
    case MessageKind::Loopback:
        if (!loopbackListening())
            return;
        // The test's last bytes can come back before their wire time is up: its echo is
        // handed on once its send is over, as it would have come after it.
        if (m_job && !m_job->locks) {
            m_job->echoes.emplace_back(reinterpret_cast<const char*>(message), length);
            return;
        }
        m_loopbackReceiver(message, length);
        return;
    case MessageKind::Dump:
        // Our own dump come back through a loop (Midi Through, a merging interface) is not the
        // unit's memory.
        if (isOwnEcho(message, length))
            return;
        receiveDump(message, length);
        return;
    case MessageKind::CurrentPreset:
        emit currentPresetReceived(c.bank, c.button);
        return;
    case MessageKind::Identify:
        m_firmwareLabel = QString::fromLatin1(c.firmware->label);
        m_firmwareVersion = c.firmware->version;
        emit statusText(m_firmwareLabel);
        emit firmwareFound(m_firmwareLabel, m_firmwareVersion);
        break;
    case MessageKind::InterfaceError:
        m_firmwareLabel.clear();
        m_firmwareVersion = -1;
        emit statusText(QStringLiteral("MIDI Interface Err"));
        linkMessage(QStringLiteral("Perform a factory RESET on the FCB1010") + QLatin1Char('\n') +
                    QStringLiteral("and ensure MERGE is disabled."));
        break;
    case MessageKind::Unrecognised:
        m_firmwareLabel.clear();
        m_firmwareVersion = -1;
        emit statusText(QStringLiteral("Unknown firmware"));
        linkMessage(QStringLiteral("Interface SYSEX Error: ") + FcbProtocol::codeText(c.code) + QLatin1Char('\n') +
                    QStringLiteral("Please send this number to Frelmont Support"));
        if (port)
            port->dumpA0(message, length);
        break;
    }
    afterIdentifyReply(message, length);
}

void DeviceLink::afterIdentifyReply(const std::uint8_t* message, int length)
{
    endPollingRun();
    if (m_firmwareVersion > 0) {
        getFCBPresetsALL();
        return;
    }
    emit wheelShown(false);
    if (port)
        port->dumpSysex(message, length);
    setLamp(Lamp::Red);
}

void DeviceLink::receiveDump(const std::uint8_t* message, int length)
{
    // The dump came: its time-out must not fire while the question below is open, and it ends
    // a polling run as a reply does, so no later tick loads the default data over it.
    endWaitForDump();
    if (m_run == Run::Polling)
        endPollingRun();
    emit wheelShown(false);
    // Shift as the dump arrived, not as the question closes, asks for its debug file.
    const bool keepDebugFile = UI::instance().keyboardModifiers().testFlag(Qt::ShiftModifier);
    // A dump that would replace modified presets asks first, whatever brought it. The tick
    // waits while the question is open.
    ++m_boxesOpen;
    const bool take = mayReplaceMemory();
    --m_boxesOpen;
    if (!take)
        return;
    if (keepDebugFile && port)
        port->dumpSysex(message, length);
    emit memoryReplaced(QByteArray(reinterpret_cast<const char*>(message), length));
    // The strip may still tell of a dump that did not come.
    if (!m_firmwareLabel.isEmpty())
        emit statusText(m_firmwareLabel);
    setLamp(Lamp::Green);
    sendGetCurrentPreset();
    emit unitFound();
}

// ---------------------------------------------------------------- polling

bool DeviceLink::startPolling(PollingStart from)
{
    // An earlier request's time-out must not fire inside this run.
    endWaitForDump();
    // Polling without a working client or an output only stacks error boxes: say why, once.
    if (!usable() || destination() == 0) {
        connectTimer->stop();
        m_run = Run::Idle;
        emit pollingEnded();
        emit wheelShown(false);
        emit statusText(usable() ? QStringLiteral("No MIDI destination chosen") : QStringLiteral("MIDI not available"));
        setLamp(Lamp::Red);
        return false;
    }
    // Only the run at start may put the default data in place of what is shown, and only
    // while nothing else has been loaded or edited since.
    if (from == PollingStart::AtStart)
        m_memoryAtStart = MemoryImage{GLOBAL_VARS::gFCB, GLOBAL_VARS::gFCBGlobal, GLOBAL_VARS::gNotesFileName};
    else
        m_memoryAtStart.reset();
    m_run = Run::Polling;
    startConnectTimer();
    emit wheelShown(true);
    return true;
}

bool DeviceLink::nothingLoadedSinceStart() const
{
    return m_memoryAtStart && m_memoryAtStart->presets == GLOBAL_VARS::gFCB &&
           m_memoryAtStart->channels == GLOBAL_VARS::gFCBGlobal &&
           m_memoryAtStart->notesName == GLOBAL_VARS::gNotesFileName && !GLOBAL_VARS::gMadeChanges &&
           !GLOBAL_VARS::gMadeNoteChanges;
}

void DeviceLink::startConnectTimer()
{
    emit pollingShown(kPollingTicks);
    m_introCounter = 0;
    connectTimer->start();
}

void DeviceLink::connectTimer_Action()
{
    // Nothing goes out between the blocks of a dump, and no tick runs inside a link box:
    // the tick waits for the next one.
    if (sending() || m_boxesOpen > 0 || m_run != Run::Polling)
        return;
    ++m_introCounter;
    emit pollingProgress(m_introCounter);
    // kPollingTicks identify requests, then the give-up at the next tick.
    if (m_introCounter <= kPollingTicks) {
        sendIdentifyFirmware();
        return;
    }
    giveUpPolling();
}

void DeviceLink::endPollingRun()
{
    connectTimer->stop();
    if (m_run == Run::Polling)
        m_run = Run::Idle;
    m_memoryAtStart.reset();
    emit pollingEnded();
}

void DeviceLink::giveUpPolling()
{
    connectTimer->stop();
    endWaitForDump();
    m_run = Run::Idle;
    emit wheelShown(false);
    emit statusText(QStringLiteral("No FCB1010 found"));
    setLamp(Lamp::Red);
    emit unitLost();
    emptyMidiBuffer();
    if (nothingLoadedSinceStart())
        emit defaultMemoryWanted();
    m_memoryAtStart.reset();
    emit pollingEnded();
}

// ---------------------------------------------------------------- sending

void DeviceLink::SendSysexToFCB(const QByteArray& dump)
{
    if (sendRunning())
        return;
    switch (GLOBAL_VARS::gSYSEXSendStyle) {
    case 0: sendSysexToFCBFast(dump); break;
    case 1: SendSysexToFCBBlockLARGE(dump); break;
    case 2: SendSYSEXToFCBAudioInterface(dump); break;
    case 3: SendSysexToFCBBlockSMALL(dump); break;
    default: break;
    }
}

void DeviceLink::sendSysexToFCBFast(const QByteArray& dump)
{
    auto job = std::make_unique<Job>();
    job->bytes = dump;
    job->blocks = {{0, static_cast<int>(dump.size()), false}};
    job->locks = true;
    job->refusal = QStringLiteral("Unable to identify midi device");
    startJob(std::move(job));
}

void DeviceLink::sendDumpInBlocks(const QByteArray& dump, int blockSize, bool pauseAfterLast, int page)
{
    auto job = std::make_unique<Job>();
    job->bytes = dump;
    const int size = static_cast<int>(dump.size());
    const int blocks = (size + blockSize - 1) / blockSize;
    for (int k = 0; k < blocks; ++k) {
        const bool last = k == blocks - 1;
        job->blocks.push_back({k * blockSize, std::min(blockSize, size - k * blockSize),
                               blockSize > 1 && (!last || pauseAfterLast)});
    }
    job->pauseMs = kBlockPauseMs;
    job->page = page;
    job->maximum = page == 2 ? size : blocks;
    job->locks = true;
    // A dump with a hole in it is no use to the controller: stop at the first failure.
    job->refusal = QStringLiteral("Unable to send SYSEX");
    startJob(std::move(job));
}

void DeviceLink::SendSysexToFCBBlockLARGE(const QByteArray& dump) { sendDumpInBlocks(dump, 255, false, 1); }
void DeviceLink::SendSYSEXToFCBAudioInterface(const QByteArray& dump) { sendDumpInBlocks(dump, 1, false, 2); }
void DeviceLink::SendSysexToFCBBlockSMALL(const QByteArray& dump) { sendDumpInBlocks(dump, 3, true, 1); }

bool DeviceLink::sendBlocks(const QByteArray& bytes, std::vector<Block> blocks, int pauseMs, const QString& refusal,
                            std::function<void(const SendOutcome&)> done)
{
    auto job = std::make_unique<Job>();
    job->bytes = bytes;
    job->blocks = std::move(blocks);
    job->pauseMs = pauseMs;
    job->refusal = refusal;
    job->done = std::move(done);
    return startJob(std::move(job));
}

bool DeviceLink::startJob(std::unique_ptr<Job> job)
{
    if (m_job)
        return false;
    // The send reads its own copy: nothing that runs between blocks can change it. Its
    // destination is taken now; a port chosen or found meanwhile never gets part of it.
    m_job = std::move(job);
    m_job->destination = destination();
    m_job->departures = usable() ? midi().departures(m_job->destination) : 0;
    m_send = Send::Sending;
    if (m_job->locks) {
        m_sentDump = m_job->bytes;
        echoTimer->stop();
        emit sendLockChanged(true);
    }
    sendNextBlock();
    return true;
}

void DeviceLink::sendTimer_Action()
{
    sendTimer->stop();
    sendNextBlock();
}

void DeviceLink::sendNextBlock()
{
    if (!m_job)
        return;
    Job& job = *m_job;
    if (m_onWire || (!job.started && !m_queue.empty())) {
        // Requests made just before the send began go first: the first block follows them.
        m_send = Send::Pausing;
        sendTimer->start(0);
        return;
    }
    // An interface that went since the last block gets no more, even back under its number.
    if (destinationLost()) {
        endLostSend();
        return;
    }
    if (job.next >= job.blocks.size()) {
        awaitWire();
        return;
    }
    const Block block = job.blocks[job.next];
    job.started = true;
    if (job.page != 0)
        emit progressShown(job.page, static_cast<int>(job.next) + 1, job.maximum);
    m_send = Send::Sending;
    // Bound to the destination as it was when the send began: the service itself refuses a port
    // plugged back under its number, however the announcements and this call interleave.
    const std::optional<std::uint32_t> bound = usable() ? std::optional(job.departures) : std::nullopt;
    putOnWire(job.bytes.mid(block.offset, block.length), job.destination, [this, block](const WireResult& sent) {
        if (!m_job)
            return;
        Job& job = *m_job;
        job.handedOver +=
            sent.result == MidiError::NoError ? block.length : std::clamp(sent.handedOver, 0, block.length);
        // Told while the block was on the wire, or found now: either way it ends as an unplug.
        if (!job.unplugged && destinationLost())
            markUnplugged(aheadWhenLost());
        if (job.unplugged || sent.result != MidiError::NoError) {
            finishJob(job.unplugged ? MidiError::UnknownEndpoint : sent.result);
            return;
        }
        ++job.next;
        const bool more = job.next < job.blocks.size();
        if (!block.pauseAfter && !more) {
            awaitWire();
            return;
        }
        // The event loop runs before the next block: input is read, the bar is drawn.
        m_send = Send::Pausing;
        sendTimer->start(block.pauseAfter ? job.pauseMs : 0);
        if (block.pauseAfter)
            lookAtWireLater();
    }, bound);
}

void DeviceLink::lookAtWireLater()
{
    // An unplug counts only what had left while the interface was seen there: a look once the
    // block's wire time has passed lets one later in the pause count the block whole.
    if (const int ahead = aheadOfWire(); ahead > 0)
        drainTimer->start(msForBytes(ahead));
}

int DeviceLink::msForBytes(std::int64_t bytes)
{
    return static_cast<int>(std::max<std::int64_t>(1, (bytes * MidiWire::kMicrosPerByte + 999) / 1000));
}

void DeviceLink::awaitWire()
{
    if (destinationLost()) {
        endLostSend();
        return;
    }
    // Handed over is not yet sent: the interface may still lose what it holds.
    const std::int64_t ahead = aheadOfWire();
    if (ahead <= 0) {
        finishJob(MidiError::NoError);
        return;
    }
    m_send = Send::Draining;
    drainTimer->start(msForBytes(ahead));
}

void DeviceLink::drainTimer_Action()
{
    drainTimer->stop();
    if (!m_job)
        return;
    if (m_send == Send::Draining) {
        awaitWire();
    } else if (m_send == Send::Pausing) {
        if (destinationLost())
            endLostSend();
        else
            lookAtWireLater();
    }
}

void DeviceLink::finishJob(int result)
{
    sendTimer->stop();
    drainTimer->stop();
    if (m_job->page != 0)
        emit progressEnded(m_job->page);
    const SendOutcome outcome{result, m_job->unplugged ? m_job->bytesOut : m_job->handedOver, m_job->unplugged,
                              m_job->countExact};
    // The box opens while the send still holds the lock, so nothing slips out meanwhile.
    if (outcome.unplugged && m_job->locks)
        linkMessage(unpluggedText(QStringLiteral("send"), outcome.bytesOut, static_cast<int>(m_job->bytes.size()),
                                  outcome.countExact) +
                    QLatin1Char('\n') +
                    QStringLiteral("The FCB1010 %1 an incomplete dump until it is sent again.")
                        .arg(outcome.countExact ? QStringLiteral("holds") : QStringLiteral("may hold")));
    else if (result != MidiError::NoError && !m_job->refusal.isEmpty())
        linkMessage(MidiError::message(m_job->refusal, result));
    const std::unique_ptr<Job> job = std::move(m_job);
    m_send = Send::Idle;
    if (job->locks) {
        // Our dump may still come back through a loop for a while.
        echoTimer->start();
        emit sendLockChanged(false);
        // What the router and the timers held back goes out now, in the order it came.
        const unsigned held = std::exchange(m_held, 0u);
        if (held & HeldDump)
            getFCBPresetsALL();
        if ((held & HeldPreset) || ((held & HeldTimer) && !simMode()))
            sendGetCurrentPreset();
        if (held & HeldClose)
            QTimer::singleShot(0, this, [this] { emit closeWanted(); });
    }
    if (job->done)
        job->done(outcome);
    for (const QByteArray& echo : job->echoes)
        if (loopbackListening())
            m_loopbackReceiver(reinterpret_cast<const std::uint8_t*>(echo.constData()), static_cast<int>(echo.size()));
    pump();
}

QString DeviceLink::unpluggedText(const QString& during, int bytesOut, int total, bool exact)
{
    return QStringLiteral("The MIDI interface was unplugged during the %1: %2%3 of %4 bytes went out.")
        .arg(during, exact ? QString() : QStringLiteral("at least "))
        .arg(bytesOut)
        .arg(total);
}

bool DeviceLink::destinationGone(MidiEndpointRef destination) const
{
    // Without a working client nothing was listed in the first place: nothing went away.
    if (!usable())
        return false;
    MidiService& service = midi();
    const int count = service.destinationCount();
    for (int i = 0; i < count; ++i)
        if (service.destination(i) == destination)
            return false;
    return true;
}

bool DeviceLink::destinationLost() const
{
    const Job& job = *m_job;
    return destinationGone(job.destination) || (usable() && midi().departures(job.destination) != job.departures);
}

void DeviceLink::markUnplugged(int ahead)
{
    Job& job = *m_job;
    job.unplugged = true;
    // Only the send's own blocks go on the wire once it started.
    const int handed = job.handedOver + (m_onWire && job.started ? m_onWire->handedOver : 0);
    // The wire carries bytes in order: what was still ahead of it is the last handed over.
    job.bytesOut = std::max(0, handed - ahead);
    // Every byte handed over had surely left while the interface was seen there: no more reached
    // it, and no fewer. Otherwise it may have gone any time after, and the rest may have reached it too.
    job.countExact = ahead <= 0;
}

int DeviceLink::aheadOfWire() const { return usable() ? midi().bytesAheadOfWire() : 0; }

int DeviceLink::aheadWhenLost() const
{
    const Job& job = *m_job;
    // Counted as the interface went, not now: nothing has left on its wire since.
    if (usable())
        if (const std::optional<int> ahead = midi().bytesAheadWhenGone(job.destination, job.departures))
            return *ahead;
    return aheadOfWire();
}

void DeviceLink::endLostSend()
{
    const Job& job = *m_job;
    const int ahead = aheadWhenLost();
    // Every byte had left on the wire (the pause after a last block, or its wire time just
    // passed): the unit has the whole dump, and the send was done.
    if (job.next >= job.blocks.size() && !m_onWire && ahead <= 0) {
        finishJob(MidiError::NoError);
        return;
    }
    markUnplugged(ahead);
    // Between blocks the send ends now; a block on the wire ends when the service lets go of it.
    if (!m_onWire)
        finishJob(MidiError::UnknownEndpoint);
}

void DeviceLink::portsChanged()
{
    if (!m_job || m_job->unplugged || !destinationLost())
        return;
    endLostSend();
}

void DeviceLink::stopSearching()
{
    m_queue.clear();
    m_held &= HeldClose;
    requestTimer->stop();
    const bool searching = m_run != Run::Idle;
    endWaitForDump();
    if (m_run == Run::Polling)
        endPollingRun();
    emptyMidiBuffer();
    if (searching)
        emit wheelShown(false);
}

void DeviceLink::echoTimer_Action()
{
    // From now on a dump equal to ours is the unit's.
    echoTimer->stop();
}

bool DeviceLink::isOwnEcho(const std::uint8_t* message, int length) const
{
    if (m_sentDump.isEmpty() || m_run == Run::WaitingForDump || !(sending() || echoTimer->isActive()))
        return false;
    return QByteArrayView(reinterpret_cast<const char*>(message), length) == QByteArrayView(m_sentDump);
}

bool DeviceLink::closeAfterSend()
{
    if (!sending())
        return false;
    m_held |= HeldClose;
    return true;
}
