#include "platform/AlsaMidiService.h"
#include "platform/MidiService.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Stands in when there is no sequencer: the program reports the MIDI service as unusable
// and every later call fails without doing anything.
class UnavailableMidiService final : public MidiService {
public:
    int createClient(const QString&) override { return MidiError::NotReady; }
    int clientError() const override { return MidiError::NotReady; }
    MidiPortRef createInputPort(const QString&, ReadCallback) override { return 0; }
    MidiPortRef createOutputPort(const QString&) override { return 0; }
    int sourceCount() const override { return 0; }
    MidiEndpointRef source(int) const override { return 0; }
    int destinationCount() const override { return 0; }
    MidiEndpointRef destination(int) const override { return 0; }
    std::optional<QString> stringProperty(MidiObjectRef, MidiProperty) const override { return std::nullopt; }
    std::optional<QByteArray> connectionUniqueIds(MidiEndpointRef) const override { return std::nullopt; }
    MidiObjectRef findObject(MidiUniqueId) const override { return 0; }
    int connectSource(MidiPortRef, MidiEndpointRef) override { return MidiError::NotReady; }
    int disconnectSource(MidiPortRef, MidiEndpointRef) override { return MidiError::NotReady; }
    int sendSysex(SysexSendRequest& request) override
    {
        pollSysex(request);
        return MidiError::NotReady;
    }
    void pollSysex(SysexSendRequest& request) override
    {
        request.complete = true;
        request.result = MidiError::NotReady;
    }
    int send(MidiPortRef, MidiEndpointRef, const MidiPacketList&) override { return MidiError::NotReady; }
};

std::unique_ptr<MidiService>& current()
{
    static std::unique_ptr<MidiService> service;
    return service;
}

} // namespace

std::unique_ptr<MidiService> MidiServices::createDefault()
{
    if (MidiServices::sequencerAvailable())
        return std::make_unique<AlsaMidiService>();
    return std::make_unique<UnavailableMidiService>();
}

MidiService& MidiServices::instance()
{
    if (!current())
        current() = createDefault();
    return *current();
}

void MidiServices::install(std::unique_ptr<MidiService> service) { current() = std::move(service); }

bool MidiServices::sequencerAvailable()
{
    const int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
