/*
 * Picks and holds the process-wide MIDI backend. instance() fills an empty slot through
 * createDefault(), which chooses the ALSA service when the sequencer device node exists and a
 * do-nothing service otherwise; install() replaces whatever is held. The MidiError helpers build
 * user-facing text: the code, then ALSA's description for errno-range codes, and a separate hint
 * for access or missing-device failures. sequencerPresent() checks only that the node exists,
 * while sequencerAvailable() also opens it read-write.
 */
#include "platform/AlsaMidiService.h"
#include "platform/MidiService.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Stands in when there is no sequencer: the program reports the MIDI service as unusable
// and every later call fails without doing anything.
class UnavailableMidiService final : public MidiService {
public:
    // Every call reports NotReady, a null ref or a count of 0, so callers see an empty network
    // whose client can never be made.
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
    // Finishing the request through pollSysex lets a caller that waits on request.complete stop at
    // once instead of polling for ever.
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

// A function-local static, created on first use; it stays empty until instance() or install()
// fills it.
std::unique_ptr<MidiService>& current()
{
    static std::unique_ptr<MidiService> service;
    return service;
}

} // namespace

// For example, -13 is in range and gets snd_strerror's text. Zero, positive codes and codes at or
// below -4096 give an empty string, so message() then adds no parenthesised text.
QString MidiError::text(int code)
{
    // ALSA returns negative errno values; the service's own codes lie far below them.
    if (code >= 0 || code <= -4096)
        return {};
    return QString::fromLocal8Bit(snd_strerror(code));
}

QString MidiError::message(const QString& what, int code)
{
    // The result is what, a newline, "Error : " and the number, followed by " (text)" only when
    // text() has a description for the code.
    QString box = what + QStringLiteral("\nError : ") + QString::number(code);
    const QString readable = text(code);
    if (!readable.isEmpty())
        box += QStringLiteral(" (") + readable + QLatin1Char(')');
    return box;
}

QString MidiError::clientFailureHint(int code)
{
    // Each hint starts with a newline so it can be appended to a message() text. NotReady shares
    // the missing-sequencer hint because the unavailable service returns it for every call.
    if (code == -EACCES || code == -EPERM)
        return QStringLiteral("\nno access to the ALSA sequencer: is the user in the audio group?");
    if (code == MidiError::NotReady || code == -ENOENT || code == -ENODEV)
        return QStringLiteral("\nthere is no ALSA sequencer on this computer: /dev/snd/seq is missing "
                              "(the snd-seq kernel module is not loaded; sudo modprobe snd-seq loads it)");
    return {};
}

std::unique_ptr<MidiService> MidiServices::createDefault()
{
    // A sequencer that exists but cannot be opened still gets the ALSA backend, so the
    // user learns why (its client fails with ALSA's own code).
    if (MidiServices::sequencerPresent())
        return std::make_unique<AlsaMidiService>();
    return std::make_unique<UnavailableMidiService>();
}

MidiService& MidiServices::instance()
{
    // An empty slot, including one emptied by install() with a null pointer, is refilled with the
    // default on the next call.
    if (!current())
        current() = createDefault();
    return *current();
}

// The previous service is destroyed here, so any reference taken earlier from instance() must not
// be used afterwards.
void MidiServices::install(std::unique_ptr<MidiService> service) { current() = std::move(service); }

// F_OK tests existence only, so a node the user may not open still counts as present.
bool MidiServices::sequencerPresent() { return ::access("/dev/snd/seq", F_OK) == 0; }

bool MidiServices::sequencerAvailable()
{
    // O_NONBLOCK keeps the open from waiting. The descriptor is closed at once because only the
    // success of open matters.
    const int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
