// When Vorn names a missing display itself rather than leave it to Qt: only where Qt's X11 or Wayland
// platform would be taken and has nothing to connect to. Wherever a display may be there, or another
// platform is named, Qt decides, so a start that would work is never refused.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLineDisplay, NamedOnlyWhereNoPlatformCouldOpenAWindow)
{
    struct Case {
        const char* what;
        CommandLine::DisplaySetting setting;
        bool named;
    } cases[] = {
        {"nothing set", {}, true},
        {"X11 named", {{}, QStringLiteral("xcb"), {}, {}, false}, true},
        {"Wayland, then X11", {{}, QStringLiteral("wayland;xcb"), {}, {}, false}, true},
        {"X11 with an option", {{}, QStringLiteral("xcb:nomitshm"), {}, {}, false}, true},
        {"DISPLAY set", {{}, {}, QStringLiteral(":0"), {}, false}, false},
        {"WAYLAND_DISPLAY set, its socket there", {{}, {}, {}, QStringLiteral("wayland-1"), true}, false},
        {"WAYLAND_DISPLAY set, no socket there", {{}, {}, {}, QStringLiteral("wayland-1"), false}, true},
        {"the default Wayland socket", {{}, {}, {}, {}, true}, false},
        {"offscreen", {{}, QStringLiteral("offscreen"), {}, {}, false}, false},
        {"X11, then offscreen", {{}, QStringLiteral("xcb;offscreen"), {}, {}, false}, false},
        {"-platform", {{QStringLiteral("-platform"), QStringLiteral("offscreen")}, {}, {}, {}, false}, false},
        {"--platform", {{QStringLiteral("--platform"), QStringLiteral("vnc")}, {}, {}, {}, false}, false},
        {"-display", {{QStringLiteral("-display"), QStringLiteral(":1")}, {}, {}, {}, false}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!CommandLine::noDisplay(c.setting).isEmpty(), c.named) << c.what;
}
