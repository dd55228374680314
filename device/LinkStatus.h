#pragma once
// What the status strip, the power lamp and the commands that talk to the unit show, decided in
// one place from where the ports stand, what the link is doing and what the unit last told.
//
// The window asks again at every change of these (a port list read again, a signal of the link,
// the end of a send, the Preferences closing, the end of a box or question that ran the event
// loop) and shows what comes back; nothing else writes the strip, the lamp or those commands.
// So a strip can never name the firmware while the interface is away, and a command is never
// enabled that would do nothing.

#include <QString>

namespace LinkStatus {

inline const QString kGone = QStringLiteral("MIDI interface gone");
inline const QString kNoSources = QStringLiteral("No MIDI sources found");
inline const QString kBack = QStringLiteral("MIDI interface back");
inline const QString kFound = QStringLiteral("MIDI interface found");
inline const QString kPolling = QStringLiteral("Polling MIDI devices...");

enum class Lamp { None, Green, Red };

// What the MIDI service allows: nothing (no client), output only (the input port could not be
// made: nothing the unit says can be heard), or both.
enum class Service { Unusable, OutputOnly, Usable };

struct Ports {
    Service service = Service::Unusable;
    bool gone = false;        // a port chosen in the Preferences is not listed
    bool destination = false; // the output has a port to go to
    bool source = false;      // the input is connected to a port
    bool operator==(const Ports&) const = default;
};

// What the link is doing. A send's pauses count as the send.
enum class Activity {
    Idle,
    Searching,   // a polling run, or the wait for the dump it asked for
    SendingDump, // holds the send lock
    SendingTest, // the loopback test's message, which may outlive its window
};

// What the unit's side last told: the words the link (or the window, for a new search or the
// ports) put in the strip, the lamp that went with them, and whether the last search found it.
struct Unit {
    QString words = kPolling;
    Lamp lamp = Lamp::None;
    bool answered = true;
};

struct Shown {
    QString text;
    Lamp lamp = Lamp::None;
    bool receive = false;
    bool send = false;
    bool sync = false;
    bool sim = false; // Sim, and the loopback test that follows it
    // The Preferences may choose other ports: not while a send is bound to the port it started on.
    bool portsChangeable = true;
    // The unit can be talked to: a usable service and the chosen output there.
    bool talks = false;
    bool operator==(const Shown&) const = default;
};

Shown decide(const Ports& ports, Activity activity, const Unit& unit);

// What the strip says when the port lists changed: "MIDI interface back" for the chosen
// interface returned (with a new client number, or pulled and put back before anything looked),
// "MIDI interface found" for a port taken anew, "No MIDI sources found" when the last output
// went; empty when there is nothing to tell (a gone interface is said by decide()). `portsMoved`: the ports in use are other endpoints than before;
// `choiceKept`: the chosen ports' names are the ones chosen before.
QString news(const Ports& before, const Ports& after, bool portsMoved, bool choiceKept);

} // namespace LinkStatus
