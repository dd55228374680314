#include "device/LinkStatus.h"

namespace LinkStatus {

namespace {
bool talks(const Ports& ports) { return ports.service == Service::Usable && !ports.gone && ports.destination; }
} // namespace

Shown decide(const Ports& ports, Activity activity, const Unit& unit)
{
    Shown shown;
    shown.talks = talks(ports);
    if (ports.service == Service::Usable && ports.gone) {
        // Whatever the unit said before or says meanwhile, it cannot be reached now.
        shown.text = kGone;
        shown.lamp = Lamp::Red;
    } else {
        // Without a service or an output the words say why: "No MIDI sources found" from the
        // start, or what the link said when it was asked to search.
        shown.text = unit.words;
        shown.lamp = unit.lamp;
    }
    // While a send holds the wire (a dump, or a test that outlived its window) nothing else may
    // start on it, and the send keeps the port it started on.
    const bool wireFree = activity != Activity::SendingDump && activity != Activity::SendingTest;
    shown.receive = shown.talks && wireFree;
    shown.send = shown.receive && unit.answered;
    shown.sync = shown.send;
    // Sim plays to the output and follows the input; during a dump send it plays nothing, but
    // stays on.
    shown.sim = shown.talks && ports.source;
    shown.portsChangeable = wireFree;
    return shown;
}

QString news(const Ports& before, const Ports& after, bool portsMoved, bool choiceKept)
{
    // Gone is said by decide(), whatever the words.
    if (after.service != Service::Usable || after.gone)
        return {};
    if (!after.destination)
        return talks(before) ? kNoSources : QString();
    if (before.gone)
        return kBack;
    if (!talks(before))
        return kFound;
    if (portsMoved)
        return choiceKept ? kBack : kFound;
    return {};
}

} // namespace LinkStatus
