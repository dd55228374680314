/*
 * Puts alsa-lib's sequencer behind the AlsaSequencer interface. Almost every call forwards to one
 * alsa-lib function and returns its code unchanged. open() makes a duplex, non-blocking handle.
 * RealSequencer owns that handle and closes it when destroyed. ports() and port() read client and
 * port info into AlsaPortEntry values through the shared entry() helper. subscribedTo() builds the
 * subscription record from our port to the destination and asks the kernel whether it stands.
 */
#include "platform/AlsaSequencer.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

namespace {

class RealSequencer final : public AlsaSequencer {
public:
    // Takes ownership of a handle opened by open(); copying is deleted so exactly one object
    // closes it.
    explicit RealSequencer(snd_seq_t* seq)
        : m_seq(seq)
    {
    }
    ~RealSequencer() override { snd_seq_close(m_seq); }
    RealSequencer(const RealSequencer&) = delete;
    RealSequencer& operator=(const RealSequencer&) = delete;

    int clientId() override { return snd_seq_client_id(m_seq); }
    int setClientName(const std::string& name) override { return snd_seq_set_client_name(m_seq, name.c_str()); }
    int setInputPool(int cells) override
    {
        return snd_seq_set_client_pool_input(m_seq, static_cast<std::size_t>(cells));
    }
    int createPort(const std::string& name, unsigned int caps, unsigned int type) override
    {
        // On success alsa-lib returns the new port's number, which later calls take as ownPort.
        return snd_seq_create_simple_port(m_seq, name.c_str(), caps, type);
    }
    int deletePort(int port) override { return snd_seq_delete_simple_port(m_seq, port); }

    std::vector<AlsaPortEntry> ports() override
    {
        std::vector<AlsaPortEntry> found;
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        // The info records are allocated on this function's stack, so nothing outlives the call
        // and nothing needs freeing.
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        // Starting from client -1 makes the query return the lowest client first; each port loop
        // restarts at -1 likewise, giving the kernel's client-by-client, port-by-port order.
        snd_seq_client_info_set_client(cinfo, -1);
        while (snd_seq_query_next_client(m_seq, cinfo) >= 0) {
            const int c = snd_seq_client_info_get_client(cinfo);
            snd_seq_port_info_set_client(pinfo, c);
            snd_seq_port_info_set_port(pinfo, -1);
            while (snd_seq_query_next_port(m_seq, pinfo) >= 0)
                found.push_back(entry(cinfo, pinfo));
        }
        return found;
    }

    std::optional<AlsaPortEntry> port(int client, int port) override
    {
        snd_seq_client_info_t* cinfo = nullptr;
        snd_seq_port_info_t* pinfo = nullptr;
        snd_seq_client_info_alloca(&cinfo);
        snd_seq_port_info_alloca(&pinfo);
        // If either the client or the port cannot be read (for example it has gone), the result is
        // nothing rather than a half-filled entry.
        if (snd_seq_get_any_client_info(m_seq, client, cinfo) < 0 ||
            snd_seq_get_any_port_info(m_seq, client, port, pinfo) < 0)
            return std::nullopt;
        return entry(cinfo, pinfo);
    }

    int connectFrom(int ownPort, int client, int port) override
    {
        return snd_seq_connect_from(m_seq, ownPort, client, port);
    }
    int disconnectFrom(int ownPort, int client, int port) override
    {
        return snd_seq_disconnect_from(m_seq, ownPort, client, port);
    }
    int connectTo(int ownPort, int client, int port) override { return snd_seq_connect_to(m_seq, ownPort, client, port); }
    int disconnectTo(int ownPort, int client, int port) override
    {
        return snd_seq_disconnect_to(m_seq, ownPort, client, port);
    }
    bool subscribedTo(int ownPort, int client, int port) override
    {
        snd_seq_port_subscribe_t* subs = nullptr;
        snd_seq_port_subscribe_alloca(&subs);
        // ALSA addresses hold client and port in one byte each; our side is our own client id and
        // the given port.
        const snd_seq_addr_t sender{static_cast<unsigned char>(snd_seq_client_id(m_seq)),
                                    static_cast<unsigned char>(ownPort)};
        const snd_seq_addr_t dest{static_cast<unsigned char>(client), static_cast<unsigned char>(port)};
        snd_seq_port_subscribe_set_sender(subs, &sender);
        snd_seq_port_subscribe_set_dest(subs, &dest);
        // Only -ENOENT says there is none; any other failure tells nothing about the destination.
        return snd_seq_get_port_subscription(m_seq, subs) != -ENOENT;
    }

    int outputDirect(snd_seq_event_t& event) override { return snd_seq_event_output_direct(m_seq, &event); }
    int input(snd_seq_event_t** event) override { return snd_seq_event_input(m_seq, event); }
    int inputDescriptor() override
    {
        pollfd fd{};
        // Asks for at most one read descriptor; any count other than 1 (such as 0) is reported as
        // -1, meaning none.
        const int got = snd_seq_poll_descriptors(m_seq, &fd, 1, POLLIN);
        return got == 1 ? fd.fd : -1;
    }

    std::int64_t nowMicros() override
    {
        // steady_clock never jumps with wall-clock changes, so wire pacing built on differences of
        // these values stays correct.
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    static AlsaPortEntry entry(const snd_seq_client_info_t* cinfo, const snd_seq_port_info_t* pinfo)
    {
        return {snd_seq_port_info_get_client(pinfo),
                snd_seq_port_info_get_port(pinfo),
                snd_seq_port_info_get_capability(pinfo),
                snd_seq_port_info_get_type(pinfo),
                snd_seq_client_info_get_name(const_cast<snd_seq_client_info_t*>(cinfo)),
                snd_seq_port_info_get_name(pinfo)};
    }

    snd_seq_t* m_seq;
};

} // namespace

std::unique_ptr<AlsaSequencer> AlsaSequencer::open(int& error)
{
    snd_seq_t* raw = nullptr;
    // Non-blocking, so that reading at the notifier's signal never stalls the event loop.
    error = snd_seq_open(&raw, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (error < 0)
        return nullptr;
    // Any non-negative return from snd_seq_open is success, and the caller then sees exactly 0.
    error = 0;
    return std::make_unique<RealSequencer>(raw);
}
