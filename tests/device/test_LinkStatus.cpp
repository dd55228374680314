// What the strip, the lamp and the link's commands show for each state of the ports, the link
// and the unit.

#include "device/LinkStatus.h"

#include <gtest/gtest.h>
#include <string>

using namespace LinkStatus;

namespace {

// portsReady is the working case. portsNoSource differs only in its last flag, and with it a
// search leaves Receive, Send and Sync enabled but not Sim.
constexpr Ports portsReady{Service::Usable, false, true, true};
constexpr Ports portsNoSource{Service::Usable, false, true, false};
// The chosen output is missing: no destination, the input on a stand-in.
constexpr Ports portsGone{Service::Usable, true, false, true};
// Only the chosen input is missing: the output is still there.
constexpr Ports portsInputGone{Service::Usable, true, true, true};
// No ports, an output-only service and an unusable service all show kNoSources with only the ports
// changeable, unless the unit carries another text, as kWhySaid does.
constexpr Ports portsNoPorts{Service::Usable, false, false, false};
constexpr Ports portsOutputOnly{Service::OutputOnly, false, true, false};
constexpr Ports portsUnusable{Service::Unusable, false, false, false};

const Unit kFirmware{QStringLiteral("FCB1010 2.5"), Lamp::Green, true};
const Unit kNotFound{QStringLiteral("No FCB1010 found"), Lamp::Red, false};
// The default Unit is what the link holds at start; searching with it shows kPolling and no lamp.
const Unit kAtStart{};
// kNoSourcesSaid already carries the kNoSources text, so the strip shows that text with no lamp.
const Unit kNoSourcesSaid{kNoSources, Lamp::None, true};
const Unit kWhySaid{QStringLiteral("MIDI not available"), Lamp::Red, true};

} // namespace

TEST(LinkStatus, WhatTheUserSeesInEachState)
{
    struct Case {
        const char* what;
        Ports ports;
        Activity activity;
        Unit unit;
        QString text;
        Lamp lamp;
        // Receive, Send, Sync, Sim, ports changeable in the Preferences: the letter when enabled, "-" when not.
        const char* enabled;
    } cases[] = {
        {"linked", portsReady, Activity::Idle, kFirmware, QStringLiteral("FCB1010 2.5"), Lamp::Green, "RSYMP"},
        {"at start", portsReady, Activity::Searching, kAtStart, kPolling, Lamp::None, "RSYMP"},
        {"searching again keeps the last answer", portsReady, Activity::Searching, kFirmware,
         QStringLiteral("FCB1010 2.5"), Lamp::Green, "RSYMP"},
        {"nothing found", portsReady, Activity::Idle, kNotFound, QStringLiteral("No FCB1010 found"), Lamp::Red, "R--MP"},
        {"a dump going out", portsReady, Activity::SendingDump, kFirmware, QStringLiteral("FCB1010 2.5"), Lamp::Green, "---M-"},
        {"a test's send outliving its window", portsReady, Activity::SendingTest, kFirmware, QStringLiteral("FCB1010 2.5"),
         Lamp::Green, "---M-"},
        {"gone", portsGone, Activity::Idle, kFirmware, kGone, Lamp::Red, "----P"},
        {"only the input gone", portsInputGone, Activity::Idle, kFirmware, kGone, Lamp::Red, "----P"},
        {"gone in the pause of a send", portsGone, Activity::SendingDump, kFirmware, kGone, Lamp::Red, "-----"},
        {"gone while a search gave up", portsGone, Activity::Idle, kNotFound, kGone, Lamp::Red, "----P"},
        {"no source: the output still searches", portsNoSource, Activity::Searching, kNoSourcesSaid, kNoSources, Lamp::None, "RSY-P"},
        {"no ports", portsNoPorts, Activity::Idle, kNoSourcesSaid, kNoSources, Lamp::None, "----P"},
        {"no input port", portsOutputOnly, Activity::Idle, kNoSourcesSaid, kNoSources, Lamp::None, "----P"},
        {"no service", portsUnusable, Activity::Idle, kNoSourcesSaid, kNoSources, Lamp::None, "----P"},
        {"no service, Receive said why", portsUnusable, Activity::Idle, kWhySaid, QStringLiteral("MIDI not available"),
         Lamp::Red, "----P"},
    };
    // Each case checks decide()'s text and lamp, then spells its five enable flags as a string, so
    // one line shows which commands are available.
    for (const Case& c : cases) {
        // Traced from the table: while a dump or a test is being sent, only Sim is enabled. A gone
        // port shows kGone with a red lamp whatever the unit said, and leaves only the port choice
        // enabled, or nothing while a send pauses.
        const Shown s = decide(c.ports, c.activity, c.unit);
        EXPECT_EQ(s.text, c.text) << c.what;
        EXPECT_EQ(s.lamp, c.lamp) << c.what;
        std::string enabled;
        for (auto [on, letter] : {std::pair{s.receive, 'R'}, {s.send, 'S'}, {s.sync, 'Y'}, {s.sim, 'M'},
                                  {s.portsChangeable, 'P'}})
            enabled += on ? letter : '-';
        EXPECT_EQ(enabled, c.enabled) << c.what;
    }
}

TEST(LinkStatus, WhatIsSaidWhenThePortsChange)
{
    struct Case {
        const char* what;
        // moved and kept are the two facts news() gets besides the port states, and the cases show
        // that what it says depends on both.
        Ports before, after;
        bool moved, kept;
        QString said;
    } cases[] = {
        {"pulled", portsReady, portsGone, true, true, {}},
        {"only the input pulled", portsReady, portsInputGone, true, true, {}},
        {"another port changed while gone", portsGone, portsGone, false, true, {}},
        {"back under a new number", portsGone, portsReady, true, true, kBack},
        {"pulled and put back before anything looked", portsReady, portsReady, true, true, kBack},
        {"an interface takes the place of Midi Through", portsReady, portsReady, true, false, kFound},
        {"another program's port", portsReady, portsReady, false, true, {}},
        {"the first port of all", portsNoPorts, portsReady, true, false, kFound},
        {"the last port went", portsReady, portsNoPorts, true, false, kNoSources},
        {"still no ports", portsNoPorts, portsNoPorts, false, false, {}},
    };
    // Traced from the table: reaching ready after a move with kept set says kBack, even with no
    // gone state in between. Reaching ready after a move without kept says kFound, and losing the
    // last port says kNoSources. No move, or a move into gone, says nothing.
    for (const Case& c : cases)
        EXPECT_EQ(news(c.before, c.after, c.moved, c.kept), c.said) << c.what;
}
