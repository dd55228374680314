#include "platform/AlsaMidiService.h"
#include "platform/AlsaEventCoding.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

struct Address {
    int client = -1;
    int port = -1;
    bool operator==(const Address&) const = default;
};

std::optional<Address> addressOf(MidiObjectRef ref)
{
    if (ref == 0)
        return std::nullopt;
    const auto id = static_cast<std::int64_t>(ref) - 1;
    return Address{static_cast<int>(id / 256), static_cast<int>(id % 256)};
}

// Whether a descriptor reports an error or a hang-up now; such a descriptor stays readable for ever.
bool descriptorBroken(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

bool isAnnouncement(const snd_seq_event_t& ev)
{
    switch (ev.type) {
    case SND_SEQ_EVENT_CLIENT_START:
    case SND_SEQ_EVENT_CLIENT_EXIT:
    case SND_SEQ_EVENT_CLIENT_CHANGE:
    case SND_SEQ_EVENT_PORT_START:
    case SND_SEQ_EVENT_PORT_EXIT:
    case SND_SEQ_EVENT_PORT_CHANGE:
        return true;
    default:
        return false;
    }
}

} // namespace

struct AlsaMidiService::Impl {
    struct Incoming {
        int port = 0;
        MidiEndpointRef from = 0;
        MidiPacketList list;
    };

    Opener opener;
    std::unique_ptr<AlsaSequencer> seq;
    std::unique_ptr<AlsaEventCoding::Coder> coder;
    int client = -1;
    int error = MidiError::NoError;
    bool ready = false; // the client was made and named
    std::map<int, ReadCallback> inputs;
    std::set<int> outputs;
    std::unique_ptr<QSocketNotifier> notifier;
    // The descriptor reported an error: nothing is heard until it reads again, and no source
    // is listed meanwhile. inputRetry looks at it again.
    bool inputFailed = false;
    QTimer inputRetry;
    std::vector<MidiEndpointRef> sources;
    std::vector<MidiEndpointRef> destinations;

    // The destination our output port is subscribed to.
    std::optional<Address> target;
    // When what has been handed over so far will have left on the wire, by our estimate.
    std::int64_t wireFreeAt = 0;
    // Bytes handed over since the wire was last surely idle: no more than these can be under way.
    std::int64_t wireRun = 0;
    // Since when the kernel refuses output; -1 while it takes it.
    std::int64_t stalledSince = -1;
    // When a read last found the destination still there (see readInput); what had surely left on
    // the wire by then is all that surely reached it.
    std::int64_t seenAt = 0;
    // The clock as last read, never after the moment that follows.
    std::int64_t clock = 0;
    std::int64_t now() { return clock = seq->nowMicros(); }
    // Exit announcements read so far, by client and by port.
    std::map<int, std::uint32_t> clientExits;
    std::map<std::pair<int, int>, std::uint32_t> portExits;
    // For each exit of the destination we hand output to: its departures() count after the
    // exit, and the bytes that had not surely left on the wire when it was read.
    struct Loss {
        std::uint32_t departures = 0;
        int ahead = 0;
    };
    std::map<std::pair<int, int>, std::vector<Loss>> losses;
    static constexpr std::size_t kLossesKept = 8;

    // Input read while output was handed over, waiting for the event loop.
    std::deque<Incoming> incoming;
    bool portsDirty = false;
    bool deliveryQueued = false;
    PortsChangedCallback portsChanged;
    QObject context; // owns the queued deliveries, which end with it

    ~Impl()
    {
        // The notifier watches the sequencer's descriptor: it goes before the sequencer closes.
        notifier.reset();
    }

    std::vector<AlsaPortEntry> offeredPorts(unsigned int caps) const
    {
        std::vector<AlsaPortEntry> found;
        if (!seq)
            return found;
        for (AlsaPortEntry& p : seq->ports()) {
            const AlsaEventCoding::PortInfo info{p.client, p.port, p.capability, p.type};
            if (AlsaEventCoding::offered(info, client, caps))
                found.push_back(std::move(p));
        }
        return found;
    }

    std::vector<MidiEndpointRef> list(unsigned int caps) const
    {
        std::vector<MidiEndpointRef> refs;
        for (const AlsaPortEntry& p : offeredPorts(caps))
            refs.push_back(refOf(p.client, p.port));
        return refs;
    }

    bool portExists(const Address& a) const { return seq && a.client >= 0 && seq->port(a.client, a.port); }

    // Our own port behind a ref, when it is one of the given kind.
    std::optional<int> ownPort(MidiPortRef ref, bool input) const
    {
        const auto a = addressOf(ref);
        if (!a || a->client != client || client < 0)
            return std::nullopt;
        const bool known = input ? inputs.contains(a->port) : outputs.contains(a->port);
        return known ? std::optional<int>(a->port) : std::nullopt;
    }

    // Both ends of a connection checked: our port of the given kind and the other end's address,
    // or the code that says which one is wrong.
    struct Ends {
        int error = MidiError::NoError;
        int port = -1;
        Address other;
    };
    Ends ends(MidiPortRef own, bool input, MidiEndpointRef other) const
    {
        if (!ready)
            return {MidiError::NotReady, -1, {}};
        const auto port = ownPort(own, input);
        if (!port)
            return {MidiError::InvalidPort, -1, {}};
        const auto a = addressOf(other);
        if (!a)
            return {MidiError::UnknownEndpoint, -1, {}};
        return {MidiError::NoError, *port, *a};
    }

    // Whether the destination was announced gone since `bound` (a departures() count) was taken.
    bool leftSince(const Address& to, std::optional<std::uint32_t> bound) const
    {
        return bound && departuresOf(to) != *bound;
    }

    // Subscribes our output port to the destination, dropping the subscription to an earlier one.
    // With `bound`, a destination announced gone since that count was taken is refused: plugged
    // back under its old number it is another device, which must get nothing of a send begun before.
    int connectOutput(int port, const Address& to, std::optional<std::uint32_t> bound = std::nullopt)
    {
        // An announcement that the destination went away may be waiting: it ends the subscription.
        readInput();
        if (leftSince(to, bound))
            return -ENOENT;
        // The port is looked at too: without announcements the kernel may have ended the
        // subscription unseen.
        if (target && *target == to && portExists(to))
            return MidiError::NoError;
        if (target) {
            // Gone already when its port went away; nothing else to do then.
            seq->disconnectTo(port, target->client, target->port);
            target.reset();
        }
        // Not ours by our record, so -EBUSY here is the device refusing to open, not an old subscription.
        const int r = seq->connectTo(port, to.client, to.port);
        if (r < 0)
            return r;
        target = to;
        // The port may have gone and come back between the read above and the subscription, which
        // then holds the new device. The kernel announces the exit before the port comes back, so
        // a read now tells; nothing has been sent yet.
        if (bound) {
            readInput();
            if (leftSince(to, bound)) {
                seq->disconnectTo(port, to.client, to.port);
                target.reset();
                return -ENOENT;
            }
        }
        return MidiError::NoError;
    }

    // Moves what the kernel holds for us into `incoming`, so its pool never fills while we send;
    // announcements mark the lists for reading again. What was read reaches the program from the
    // event loop: the descriptor is empty now, so its notifier will not fire for it.
    void readInput()
    {
        if (!seq)
            return;
        // Whatever the kernel announced before the clock was last read is read below: a read that
        // brings no exit of the destination, and lost nothing, saw it still there then.
        const std::int64_t startedAt = clock;
        const std::optional<Address> looked = target;
        int overruns = 0;
        for (;;) {
            snd_seq_event_t* ev = nullptr;
            const int r = seq->input(&ev);
            if (r == -ENOSPC && ++overruns < 4)
                continue; // events were lost in the kernel; what follows is still worth reading
            if (r < 0 || ev == nullptr)
                break; // -EAGAIN: nothing more for now
            if (isAnnouncement(*ev)) {
                noteAnnouncement(*ev);
                continue;
            }
            MidiPacketList list = coder->packetsOf(*ev);
            if (!list.empty())
                incoming.push_back({ev->dest.port, refOf(ev->source.client, ev->source.port), std::move(list)});
        }
        if (looked && target == looked && overruns == 0)
            seenAt = startedAt;
        // The destination's exit may have been among the events lost. The kernel ends every
        // subscription of a client that goes, even one back under its number: ours missing says it went.
        if (overruns > 0 && target && !subscriptionStands(*target)) {
            ++portExits[{target->client, target->port}];
            targetGone();
        }
        deliverLater();
    }

    bool subscriptionStands(const Address& to) const
    {
        return std::any_of(outputs.begin(), outputs.end(),
                           [&](int port) { return seq->subscribedTo(port, to.client, to.port); });
    }

    // The destination went, its departure counted already. It may have gone at any moment since a
    // read last saw it, however late we learn it: only what had surely left by then reached it.
    void targetGone()
    {
        std::vector<Loss>& kept = losses[{target->client, target->port}];
        kept.push_back({departuresOf(*target), notSurelyLeft(seenAt)});
        if (kept.size() > kLossesKept)
            kept.erase(kept.begin());
        target.reset(); // the kernel ended that subscription
        portsDirty = true;
    }

    void noteAnnouncement(const snd_seq_event_t& ev)
    {
        const snd_seq_addr_t about = ev.data.addr;
        if (about.client == client)
            return; // our own ports and name
        const bool gone = ev.type == SND_SEQ_EVENT_PORT_EXIT || ev.type == SND_SEQ_EVENT_CLIENT_EXIT;
        if (ev.type == SND_SEQ_EVENT_CLIENT_EXIT)
            ++clientExits[about.client];
        else if (ev.type == SND_SEQ_EVENT_PORT_EXIT)
            ++portExits[{about.client, about.port}];
        if (gone && target && target->client == about.client &&
            (ev.type == SND_SEQ_EVENT_CLIENT_EXIT || target->port == about.port))
            targetGone(); // nothing leaves on that wire any more
        portsDirty = true;
    }

    std::uint32_t departuresOf(const Address& a) const
    {
        const auto c = clientExits.find(a.client);
        const auto p = portExits.find({a.client, a.port});
        return (c == clientExits.end() ? 0 : c->second) + (p == portExits.end() ? 0 : p->second);
    }

    // Hands on what was read, in order, then says that the ports changed.
    void deliver()
    {
        while (!incoming.empty()) {
            // Taken off first: the callback may read again.
            Incoming item = std::move(incoming.front());
            incoming.pop_front();
            const auto it = inputs.find(item.port);
            if (it == inputs.end() || !it->second)
                continue;
            const ReadCallback callback = it->second;
            callback(item.from, item.list);
        }
        if (portsDirty) {
            portsDirty = false;
            if (portsChanged) {
                const PortsChangedCallback callback = portsChanged;
                callback();
            }
        }
    }

    // Input read during a send (or any other call) reaches the program from the event loop, never from inside it.
    void deliverLater()
    {
        if ((incoming.empty() && !portsDirty) || deliveryQueued || QCoreApplication::instance() == nullptr)
            return;
        deliveryQueued = true;
        QTimer::singleShot(0, &context, [this] {
            deliveryQueued = false;
            deliver();
        });
    }

    // Bytes handed over whose wire time has not passed yet, by our estimate: what the pacing keeps within bounds.
    int aheadOfWire(std::int64_t now) const
    {
        return static_cast<int>((std::max<std::int64_t>(wireFreeAt - now, 0) + kMicrosPerByte - 1) / kMicrosPerByte);
    }

    // Bytes handed over that may not have left on the wire yet: the estimate with the wire's slack.
    int notSurelyLeft(std::int64_t now) const
    {
        const std::int64_t late = std::max<std::int64_t>(wireFreeAt + kWireSlackMicros - now, 0);
        return static_cast<int>(std::min((late + kMicrosPerByte - 1) / kMicrosPerByte, wireRun));
    }

    // `at` is read once the kernel has taken the bytes: they cannot have started on the wire before.
    void outputSucceeded(std::int64_t at, std::int64_t bytes)
    {
        if (wireFreeAt + kWireSlackMicros <= at)
            wireRun = 0;
        wireRun += bytes;
        wireFreeAt = std::max(wireFreeAt, at) + bytes * kMicrosPerByte;
        stalledSince = -1;
    }

    // Whether output refused with -EAGAIN has been refused long enough to give up.
    bool stalledTooLong(std::int64_t now)
    {
        if (stalledSince < 0)
            stalledSince = now;
        return now - stalledSince > kStallMicros;
    }
};

AlsaMidiService::AlsaMidiService()
    : AlsaMidiService(Opener([](int& error) { return AlsaSequencer::open(error); }))
{
}

AlsaMidiService::AlsaMidiService(Opener opener)
    : d(std::make_unique<Impl>())
{
    d->opener = std::move(opener);
    d->inputRetry.setInterval(kInputRetryMs);
    QObject::connect(&d->inputRetry, &QTimer::timeout, &d->context, [this] { retryInput(); });
}

AlsaMidiService::~AlsaMidiService() = default;

int AlsaMidiService::clientId() const { return d->ready ? d->client : -1; }

int AlsaMidiService::clientError() const { return d->error; }

bool AlsaMidiService::inputWatched() const { return d->notifier && d->notifier->isEnabled(); }

bool AlsaMidiService::inputRetrying() const { return d->inputRetry.isActive(); }

std::uint32_t AlsaMidiService::departures(MidiEndpointRef endpoint) const
{
    const auto a = addressOf(endpoint);
    if (!a || !d->ready)
        return 0;
    // What the kernel announced up to now counts, read or not.
    d->readInput();
    return d->departuresOf(*a);
}

int AlsaMidiService::bytesAheadOfWire() const
{
    if (!d->seq)
        return 0;
    // Counted as of the last read that found the destination there, which is this one unless it
    // read the destination's exit.
    d->now();
    d->readInput();
    return d->notSurelyLeft(d->seenAt);
}

std::optional<int> AlsaMidiService::bytesAheadWhenGone(MidiEndpointRef endpoint, std::uint32_t departuresBefore) const
{
    const auto a = addressOf(endpoint);
    if (!a || !d->ready)
        return std::nullopt;
    d->readInput();
    const auto it = d->losses.find({a->client, a->port});
    if (it == d->losses.end())
        return std::nullopt;
    for (const Impl::Loss& loss : it->second)
        if (loss.departures > departuresBefore)
            return loss.ahead;
    return std::nullopt;
}

bool AlsaMidiService::watchInput(int fd)
{
    if (fd < 0)
        return false;
    if (d->notifier && d->notifier->socket() == fd) {
        d->notifier->setEnabled(true);
        return true;
    }
    d->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] { readPending(); });
    return true;
}

void AlsaMidiService::setPortsChangedCallback(PortsChangedCallback callback) { d->portsChanged = std::move(callback); }

int AlsaMidiService::createClient(const QString& name)
{
    d->ready = false;
    if (!d->seq) {
        int r = 0;
        std::unique_ptr<AlsaSequencer> seq = d->opener ? d->opener(r) : nullptr;
        if (!seq)
            return d->error = r < 0 ? r : MidiError::NotReady;
        auto coder = std::make_unique<AlsaEventCoding::Coder>();
        if (!coder->ok())
            return d->error = coder->error();
        if ((r = seq->clientId()) < 0)
            return d->error = r;
        const int client = r;
        // The default pool of 200 cells holds less than a dump that arrives in small events.
        if ((r = seq->setInputPool(kInputPoolCells)) < 0)
            return d->error = r;
        d->seq = std::move(seq);
        d->coder = std::move(coder);
        d->client = client;
    }
    const int r = d->seq->setClientName(name.toStdString());
    if (r < 0)
        return d->error = r;
    d->ready = true;
    return d->error = MidiError::NoError;
}

// A port of our client with the given capabilities; -1 (and the error kept) when none can be made.
int AlsaMidiService::makePort(const QString& name, unsigned int caps)
{
    if (!d->ready) {
        if (d->error == MidiError::NoError)
            d->error = MidiError::InvalidClient;
        return -1;
    }
    const int port = d->seq->createPort(name.toStdString(), caps,
                                        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        d->error = port;
        return -1;
    }
    return port;
}

MidiPortRef AlsaMidiService::createInputPort(const QString& name, ReadCallback callback)
{
    const int port = makePort(name, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    if (port < 0)
        return 0;
    // Without an application object there is no event loop to watch with; readPending() still works.
    if (!d->notifier && QCoreApplication::instance() != nullptr && !watchInput(d->seq->inputDescriptor())) {
        d->seq->deletePort(port);
        d->error = MidiError::NotReady;
        return 0;
    }
    // Ports that come and go are announced here. A failure changes nothing else: the lists are
    // still taken afresh at each count, only no one is told, and a destination that went away is
    // still caught by connectOutput's own look at its port.
    (void)d->seq->connectFrom(port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    d->inputs[port] = std::move(callback);
    return refOf(d->client, port);
}

MidiPortRef AlsaMidiService::createOutputPort(const QString& name)
{
    const int port = makePort(name, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    if (port < 0)
        return 0;
    d->outputs.insert(port);
    return refOf(d->client, port);
}

// The lists are taken afresh at each count; fetching by index reads the last one taken.
int AlsaMidiService::sourceCount() const
{
    // While the input cannot be read, no source can be heard.
    d->sources = d->inputFailed ? std::vector<MidiEndpointRef>{} : d->list(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
    return static_cast<int>(d->sources.size());
}

MidiEndpointRef AlsaMidiService::source(int index) const
{
    return index >= 0 && index < static_cast<int>(d->sources.size()) ? d->sources[static_cast<std::size_t>(index)]
                                                                      : 0;
}

int AlsaMidiService::destinationCount() const
{
    d->destinations = d->list(SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
    return static_cast<int>(d->destinations.size());
}

MidiEndpointRef AlsaMidiService::destination(int index) const
{
    return index >= 0 && index < static_cast<int>(d->destinations.size())
               ? d->destinations[static_cast<std::size_t>(index)]
               : 0;
}

std::optional<QString> AlsaMidiService::stringProperty(MidiObjectRef object, MidiProperty property) const
{
    const auto a = addressOf(object);
    if (!a || !d->seq || a->client < 0)
        return std::nullopt;
    const auto port = d->seq->port(a->client, a->port);
    if (!port)
        return std::nullopt;
    if (property == MidiProperty::Model)
        return QString::fromStdString(port->clientName);
    // Two identical interfaces differ only by their order: the second one's name says so.
    int ordinal = 0;
    for (const AlsaPortEntry& p : d->seq->ports()) {
        const AlsaEventCoding::PortInfo info{p.client, p.port, p.capability, p.type};
        if (!AlsaEventCoding::offered(info, d->client, 0) || p.clientName != port->clientName ||
            p.portName != port->portName)
            continue;
        ++ordinal;
        if (p.client == a->client && p.port == a->port)
            break;
    }
    QString name = QString::fromStdString(port->portName);
    if (ordinal > 1)
        name += QStringLiteral(" #") + QString::number(ordinal);
    return name;
}

std::optional<QByteArray> AlsaMidiService::connectionUniqueIds(MidiEndpointRef) const { return std::nullopt; }

MidiObjectRef AlsaMidiService::findObject(MidiUniqueId id) const
{
    if (id < 0)
        return 0;
    const Address a{id / 256, id % 256};
    return d->portExists(a) ? refOf(a.client, a.port) : 0;
}

// Subscribes or unsubscribes our input port to a source, after checking both ends.
int AlsaMidiService::subscription(MidiPortRef inputPort, MidiEndpointRef source, bool connect)
{
    const Impl::Ends e = d->ends(inputPort, true, source);
    if (e.error != MidiError::NoError)
        return e.error;
    if (!connect) {
        const int r = d->seq->disconnectFrom(e.port, e.other.client, e.other.port);
        return r < 0 ? r : MidiError::NoError;
    }
    const int r = d->seq->connectFrom(e.port, e.other.client, e.other.port);
    // Already connected is what was asked for.
    return r < 0 && r != -EBUSY ? r : MidiError::NoError;
}

int AlsaMidiService::connectSource(MidiPortRef inputPort, MidiEndpointRef source)
{
    return subscription(inputPort, source, true);
}

int AlsaMidiService::disconnectSource(MidiPortRef inputPort, MidiEndpointRef source)
{
    return subscription(inputPort, source, false);
}

int AlsaMidiService::sendSysex(SysexSendRequest& request)
{
    request.complete = false;
    request.result = MidiError::NoError;
    request.handedOver = 0;
    const auto finish = [&request](int result) {
        request.complete = true;
        request.result = result;
        return result;
    };
    const Impl::Ends e =
        d->ends(d->outputs.empty() ? 0 : refOf(d->client, *d->outputs.begin()), false, request.destination);
    if (e.error != MidiError::NoError)
        return finish(e.error);
    request.bytesToSend = static_cast<int>(std::clamp<qsizetype>(request.bytesToSend, 0, request.data.size()));
    // A stall that ended an earlier request is not this one's: it gets its whole allowance.
    d->stalledSince = -1;
    if (const int r = d->connectOutput(e.port, e.other, request.boundToDepartures); r < 0)
        return finish(r);
    pollSysex(request);
    return request.complete ? request.result : MidiError::NoError;
}

void AlsaMidiService::pollSysex(SysexSendRequest& request)
{
    if (request.complete)
        return;
    const auto finish = [&request](int result) {
        request.complete = true;
        request.result = result;
    };
    // A request that was never started (or whose client went) must not keep a waiter spinning.
    if (!d->ready || d->outputs.empty() || request.handedOver < 0 ||
        request.handedOver + request.bytesToSend > request.data.size()) {
        finish(request.result != MidiError::NoError ? request.result : MidiError::NotReady);
        return;
    }
    d->readInput();
    if (!d->target || d->target != addressOf(request.destination) ||
        d->leftSince(*d->target, request.boundToDepartures)) {
        // The destination went away: with no subscription the kernel would take the rest and send it nowhere.
        // Or the output was connected elsewhere meanwhile, or to the device plugged back under the
        // destination's number: the rest would reach another device.
        finish(-ENOENT);
        return;
    }
    std::int64_t now = d->now();
    while (request.bytesToSend > 0) {
        const int n = std::min(request.bytesToSend, AlsaEventCoding::kChunk);
        if (d->aheadOfWire(now) + n > kBytesAhead)
            break; // the next poll hands it over
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, *d->outputs.begin());
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        // alsa-lib reads the bytes but takes a non-const pointer.
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(n),
                             const_cast<char*>(request.data.constData() + request.handedOver));
        const int r = d->seq->outputDirect(ev);
        if (r == -EAGAIN) {
            // The kernel has no room now (our own echoes may fill our input): read, try again later.
            d->readInput();
            if (d->stalledTooLong(now))
                finish(r);
            break;
        }
        if (r < 0) {
            finish(r);
            break;
        }
        // Each hand-over is stamped on its own, once the kernel has it: it may take a while over each.
        now = d->now();
        d->outputSucceeded(now, n);
        request.handedOver += n;
        request.bytesToSend -= n;
    }
    if (!request.complete && request.bytesToSend == 0)
        finish(MidiError::NoError);
}

int AlsaMidiService::connectDestination(MidiPortRef outputPort, MidiEndpointRef destination)
{
    const Impl::Ends e = d->ends(outputPort, false, destination);
    return e.error != MidiError::NoError ? e.error : d->connectOutput(e.port, e.other);
}

int AlsaMidiService::send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list)
{
    const Impl::Ends e = d->ends(outputPort, false, destination);
    if (e.error != MidiError::NoError)
        return e.error;
    const AlsaEventCoding::Encoded encoded = d->coder->eventsOf(list);
    if (encoded.error < 0)
        return encoded.error;
    if (const int r = d->connectOutput(e.port, e.other); r < 0)
        return r;
    int result = MidiError::NoError;
    for (const AlsaEventCoding::OutEvent& out : encoded.events) {
        snd_seq_event_t ev = out.bound();
        snd_seq_ev_set_source(&ev, e.port);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        int r = d->seq->outputDirect(ev);
        if (r == -EAGAIN) {
            // Once more after reading what fills our input; a channel message never waits.
            d->readInput();
            r = d->seq->outputDirect(ev);
        }
        if (r < 0) {
            result = r;
            break;
        }
        d->outputSucceeded(d->now(), out.sysex.empty() ? 3 : static_cast<std::int64_t>(out.sysex.size()));
    }
    return result;
}

void AlsaMidiService::readPending()
{
    if (!d->seq)
        return;
    if (d->inputFailed) {
        retryInput();
        return;
    }
    if (d->notifier && descriptorBroken(static_cast<int>(d->notifier->socket()))) {
        // It would wake the event loop for ever: stop watching it, and tell the program that
        // nothing can be heard now, as when the interface is gone.
        d->notifier->setEnabled(false);
        d->inputFailed = true;
        if (QCoreApplication::instance() != nullptr)
            d->inputRetry.start();
        d->portsDirty = true;
        d->deliver();
        return;
    }
    d->readInput();
    d->deliver();
}

void AlsaMidiService::retryInput()
{
    if (!d->inputFailed || !d->seq)
        return;
    const int fd = d->seq->inputDescriptor();
    if (fd < 0 || descriptorBroken(fd))
        return; // the timer looks again
    if (QCoreApplication::instance() != nullptr && !watchInput(fd))
        return;
    d->inputRetry.stop();
    d->inputFailed = false;
    // The sources are listed again, and the program connects its own as when its port is announced.
    d->portsDirty = true;
    d->readInput();
    d->deliver();
}
