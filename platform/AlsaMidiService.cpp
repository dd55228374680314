#include "platform/AlsaMidiService.h"
#include "platform/AlsaEventCoding.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// How often a send that finds the sequencer's output full waits for room (20 ms each).
constexpr int kOutputRetries = 100;

struct SeqCloser {
    void operator()(snd_seq_t* seq) const { snd_seq_close(seq); }
};

struct Address {
    int client = -1;
    int port = -1;
};

std::optional<Address> addressOf(MidiObjectRef ref)
{
    if (ref == 0)
        return std::nullopt;
    const auto id = static_cast<std::int64_t>(ref) - 1;
    return Address{static_cast<int>(id / 256), static_cast<int>(id % 256)};
}

} // namespace

struct AlsaMidiService::Impl {
    std::unique_ptr<snd_seq_t, SeqCloser> seq;
    std::unique_ptr<AlsaEventCoding::Coder> coder;
    int client = -1;
    int error = MidiError::NoError;
    bool ready = false; // the client was made and named
    std::map<int, ReadCallback> inputs;
    std::set<int> outputs;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<MidiEndpointRef> sources;
    std::vector<MidiEndpointRef> destinations;

    ~Impl()
    {
        // The notifier watches the sequencer's descriptor: it goes before the sequencer closes.
        notifier.reset();
    }

    std::vector<MidiEndpointRef> list(unsigned int caps) const
    {
        std::vector<MidiEndpointRef> found;
        if (!seq)
            return found;
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        snd_seq_client_info_set_client(cinfo, -1);
        while (snd_seq_query_next_client(seq.get(), cinfo) >= 0) {
            const int c = snd_seq_client_info_get_client(cinfo);
            snd_seq_port_info_set_client(pinfo, c);
            snd_seq_port_info_set_port(pinfo, -1);
            while (snd_seq_query_next_port(seq.get(), pinfo) >= 0) {
                const AlsaEventCoding::PortInfo port{c, snd_seq_port_info_get_port(pinfo),
                                                     snd_seq_port_info_get_capability(pinfo),
                                                     snd_seq_port_info_get_type(pinfo)};
                if (AlsaEventCoding::offered(port, client, caps))
                    found.push_back(refOf(port.client, port.port));
            }
        }
        return found;
    }

    bool portExists(const Address& a) const
    {
        if (!seq || a.client < 0)
            return false;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_port_info_alloca(&pinfo);
        return snd_seq_get_any_port_info(seq.get(), a.client, a.port, pinfo) >= 0;
    }

    // Our own port behind a ref, when it is one of the given kind.
    std::optional<int> ownPort(MidiPortRef ref, bool input) const
    {
        const auto a = addressOf(ref);
        if (!a || a->client != client || client < 0)
            return std::nullopt;
        const bool known = input ? inputs.contains(a->port) : outputs.contains(a->port);
        return known ? std::optional<int>(a->port) : std::nullopt;
    }

    void waitWritable() const
    {
        const int count = snd_seq_poll_descriptors_count(seq.get(), POLLOUT);
        if (count <= 0)
            return;
        std::vector<pollfd> fds(static_cast<std::size_t>(count));
        const int got = snd_seq_poll_descriptors(seq.get(), fds.data(), static_cast<unsigned int>(count), POLLOUT);
        if (got > 0)
            ::poll(fds.data(), static_cast<nfds_t>(got), 20);
    }

    // Sends one event at once; a full output (we are non-blocking) is waited out for a while.
    int outputDirect(snd_seq_event_t& ev) const
    {
        for (int attempt = 0;; ++attempt) {
            const int r = snd_seq_event_output_direct(seq.get(), &ev);
            if (r >= 0)
                return MidiError::NoError;
            if (r != -EAGAIN || attempt >= kOutputRetries)
                return r;
            waitWritable();
        }
    }
};

AlsaMidiService::AlsaMidiService()
    : d(std::make_unique<Impl>())
{
}

AlsaMidiService::~AlsaMidiService() = default;

int AlsaMidiService::clientId() const { return d->ready ? d->client : -1; }

int AlsaMidiService::clientError() const { return d->error; }

int AlsaMidiService::createClient(const QString& name)
{
    d->ready = false;
    if (!d->seq) {
        snd_seq_t* raw = nullptr;
        // Non-blocking, so that reading at the notifier's signal never stalls the event loop.
        int r = snd_seq_open(&raw, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (r < 0)
            return d->error = r;
        d->seq.reset(raw);

        auto coder = std::make_unique<AlsaEventCoding::Coder>();
        if (!coder->ok()) {
            d->seq.reset();
            return d->error = coder->error();
        }
        d->coder = std::move(coder);
        if ((r = snd_seq_client_id(d->seq.get())) < 0) {
            d->coder.reset();
            d->seq.reset();
            return d->error = r;
        }
        d->client = r;
    }
    const int r = snd_seq_set_client_name(d->seq.get(), name.toUtf8().constData());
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
    const int port = snd_seq_create_simple_port(d->seq.get(), name.toUtf8().constData(), caps,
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
    if (!d->notifier && QCoreApplication::instance() != nullptr) {
        const int count = snd_seq_poll_descriptors_count(d->seq.get(), POLLIN);
        std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)));
        const int got = count > 0 ? snd_seq_poll_descriptors(d->seq.get(), fds.data(),
                                                              static_cast<unsigned int>(count), POLLIN)
                                  : count;
        if (got <= 0) {
            snd_seq_delete_simple_port(d->seq.get(), port);
            d->error = got < 0 ? got : MidiError::NotReady;
            return 0;
        }
        d->notifier = std::make_unique<QSocketNotifier>(fds[0].fd, QSocketNotifier::Read);
        QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(),
                         [this] { readPending(); });
    }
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
    d->sources = d->list(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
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
    if (!a || !d->seq)
        return std::nullopt;
    if (property == MidiProperty::Name) {
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_port_info_alloca(&pinfo);
        if (snd_seq_get_any_port_info(d->seq.get(), a->client, a->port, pinfo) < 0)
            return std::nullopt;
        return QString::fromUtf8(snd_seq_port_info_get_name(pinfo));
    }
    if (!d->portExists(*a))
        return std::nullopt;
    snd_seq_client_info_t* cinfo = nullptr;
    snd_seq_client_info_alloca(&cinfo);
    if (snd_seq_get_any_client_info(d->seq.get(), a->client, cinfo) < 0)
        return std::nullopt;
    return QString::fromUtf8(snd_seq_client_info_get_name(cinfo));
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
    if (!d->ready)
        return MidiError::NotReady;
    const auto port = d->ownPort(inputPort, true);
    if (!port)
        return MidiError::InvalidPort;
    const auto a = addressOf(source);
    if (!a)
        return MidiError::UnknownEndpoint;
    if (!connect) {
        const int r = snd_seq_disconnect_from(d->seq.get(), *port, a->client, a->port);
        return r < 0 ? r : MidiError::NoError;
    }
    const int r = snd_seq_connect_from(d->seq.get(), *port, a->client, a->port);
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
    // The bytes go to the sequencer at once, so every request is complete when this returns.
    const auto finish = [&request](int result) {
        request.complete = true;
        request.result = result;
        if (result == MidiError::NoError)
            request.bytesToSend = 0;
        return result;
    };
    if (!d->ready)
        return finish(MidiError::NotReady);
    if (d->outputs.empty())
        return finish(MidiError::InvalidPort);
    const auto a = addressOf(request.destination);
    if (!a)
        return finish(MidiError::UnknownEndpoint);
    const auto count = std::clamp<qsizetype>(request.bytesToSend, 0, request.data.size());
    const auto chunks = AlsaEventCoding::sysexChunks(reinterpret_cast<const std::uint8_t*>(request.data.constData()),
                                                     static_cast<std::size_t>(count));
    for (const auto& chunk : chunks) {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, *d->outputs.begin());
        snd_seq_ev_set_dest(&ev, a->client, a->port);
        snd_seq_ev_set_direct(&ev);
        snd_seq_ev_set_sysex(&ev, static_cast<unsigned int>(chunk.size()), const_cast<std::uint8_t*>(chunk.data()));
        if (const int r = d->outputDirect(ev); r < 0)
            return finish(r);
    }
    return finish(MidiError::NoError);
}

void AlsaMidiService::pollSysex(SysexSendRequest& request)
{
    // Requests complete in sendSysex; one that was never started must not keep a waiter spinning.
    if (!request.complete) {
        request.complete = true;
        if (request.result == MidiError::NoError)
            request.result = MidiError::NotReady;
    }
}

int AlsaMidiService::send(MidiPortRef outputPort, MidiEndpointRef destination, const MidiPacketList& list)
{
    if (!d->ready)
        return MidiError::NotReady;
    const auto port = d->ownPort(outputPort, false);
    if (!port)
        return MidiError::InvalidPort;
    const auto a = addressOf(destination);
    if (!a)
        return MidiError::UnknownEndpoint;
    const AlsaEventCoding::Encoded encoded = d->coder->eventsOf(list);
    if (encoded.error < 0)
        return encoded.error;
    for (const AlsaEventCoding::OutEvent& out : encoded.events) {
        snd_seq_event_t ev = out.bound();
        snd_seq_ev_set_source(&ev, *port);
        snd_seq_ev_set_dest(&ev, a->client, a->port);
        snd_seq_ev_set_direct(&ev);
        if (const int r = d->outputDirect(ev); r < 0)
            return r;
    }
    return MidiError::NoError;
}

void AlsaMidiService::readPending()
{
    if (!d->seq)
        return;
    int overruns = 0;
    for (;;) {
        snd_seq_event_t* ev = nullptr;
        const int r = snd_seq_event_input(d->seq.get(), &ev);
        if (r == -ENOSPC && ++overruns < 4)
            continue; // events were lost in the kernel; what follows is still worth reading
        if (r < 0 || ev == nullptr)
            break; // -EAGAIN: nothing more for now
        // Copy out before calling back: the callback may run a nested event loop that reads again.
        const MidiEndpointRef from = refOf(ev->source.client, ev->source.port);
        const MidiPacketList list = d->coder->packetsOf(*ev);
        const auto it = d->inputs.find(ev->dest.port);
        if (list.empty() || it == d->inputs.end() || !it->second)
            continue;
        const ReadCallback callback = it->second;
        callback(from, list);
    }
}
