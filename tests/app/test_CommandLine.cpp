// When Vorn names a missing display itself rather than leave it to Qt: only where Qt's X11 or Wayland
// platform would be taken and has nothing to connect to. Wherever a display may be there, or another
// platform is named, Qt decides, so a start that would work is never refused.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Each case hands a DisplaySetting to noDisplay, which returns either an empty string, leaving the
// choice to Qt, or one line with a reason in brackets. startingOffscreen must use that same
// reason, so the two messages cannot drift apart.
TEST(CommandLineDisplay, NamedOnlyWhereNoPlatformCouldOpenAWindow)
{
    // The setting's fields are given in declaration order: arguments, platform, DISPLAY,
    // WAYLAND_DISPLAY, whether the socket is there, a field left empty, and whether the Wayland
    // plugin is there. This helper fills only WAYLAND_DISPLAY and the socket flag that way, then
    // overwrites the session type and plugin flag from its defaults.
    const auto wayland = [](const char* display, bool socket, const char* session = "", bool plugin = true) {
        CommandLine::DisplaySetting setting{{}, {}, {}, QString::fromLatin1(display), socket, {}, true};
        setting.sessionType = QString::fromLatin1(session);
        setting.waylandPlugin = plugin;
        return setting;
    };
    // The cases run in the order listed, and each is independent because every setting is built
    // afresh.
    struct Case {
        const char* what;
        CommandLine::DisplaySetting setting;
        const char* reason; // in the line's brackets; null: not named
    } cases[] = {
        {"nothing set", {}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"X11 named", {{}, QStringLiteral("xcb"), {}, {}, false, {}, true}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"Wayland, then X11", {{}, QStringLiteral("wayland;xcb"), {}, {}, false, {}, true}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"X11 with an option", {{}, QStringLiteral("xcb:nomitshm"), {}, {}, false, {}, true}, "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"DISPLAY set", {{}, {}, QStringLiteral(":0"), {}, false, {}, true}, nullptr},
        {"WAYLAND_DISPLAY set, its socket there", wayland("wayland-1", true), nullptr},
        {"WAYLAND_DISPLAY set, no socket there", wayland("wayland-1", false),
         "the Wayland display \"wayland-1\" is not there and DISPLAY is not set"},
        // Qt tries Wayland only where a Wayland session is said to be, or where it is named.
        {"the default Wayland socket, no session said", wayland("", true), "DISPLAY and WAYLAND_DISPLAY are not set"},
        {"the default Wayland socket in a Wayland session", wayland("", true, "wayland"), nullptr},
        {"the default Wayland socket, Wayland named", {{}, QStringLiteral("wayland"), {}, {}, true, {}, true}, nullptr},
        {"a Wayland socket, X11 alone named", {{}, QStringLiteral("xcb"), {}, QStringLiteral("wayland-0"), true, {}, true},
         "DISPLAY is not set"},
        // Qt without its Wayland plugin goes on to X11 whatever the socket.
        {"a Wayland socket, no plugin", wayland("wayland-0", true, "", false), "this build runs on X11, and DISPLAY is not set"},
        {"a Wayland session, no plugin", wayland("", true, "wayland", false), "this build runs on X11, and DISPLAY is not set"},
        {"no plugin, but DISPLAY set", [&] { auto s = wayland("wayland-0", true, "", false); s.display = QStringLiteral(":0"); return s; }(),
         nullptr},
        {"offscreen", {{}, QStringLiteral("offscreen"), {}, {}, false, {}, true}, nullptr},
        {"X11, then offscreen", {{}, QStringLiteral("xcb;offscreen"), {}, {}, false, {}, true}, nullptr},
        {"-platform", {{QStringLiteral("-platform"), QStringLiteral("offscreen")}, {}, {}, {}, false, {}, true}, nullptr},
        {"--platform", {{QStringLiteral("--platform"), QStringLiteral("vnc")}, {}, {}, {}, false, {}, true}, nullptr},
        {"-display", {{QStringLiteral("-display"), QStringLiteral(":1")}, {}, {}, {}, false, {}, true}, nullptr},
        {"-platformpluginpath", {{QStringLiteral("-platformpluginpath"), QStringLiteral("/opt/qt")}, {}, {}, {}, false, {}, true}, nullptr},
    };
    // For each case the expected text is checked for both messages, or emptiness for cases Qt must
    // decide.
    for (const auto& c : cases) {
        // SCOPED_TRACE puts the case's description on every failure inside this iteration.
        SCOPED_TRACE(c.what);
        const QString line = CommandLine::noDisplay(c.setting);
        // A null reason means the line must be empty. There is then no reason to put into
        // startingOffscreen's text, so that check is skipped.
        if (!c.reason) {
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
            continue;
        }
        // The reason is wrapped in a fixed sentence. For "nothing set" the expected line is "vorn:
        // no display found (DISPLAY and WAYLAND_DISPLAY are not set); to run without one, set
        // QT_QPA_PLATFORM=offscreen" with a newline.
        EXPECT_EQ(line, QStringLiteral("vorn: no display found (%1); to run without one, set QT_QPA_PLATFORM=offscreen\n")
                            .arg(QLatin1String(c.reason)));
        // Same bracketed reason, with the offscreen ending instead of the advice.
        EXPECT_EQ(CommandLine::startingOffscreen(c.setting),
                  QStringLiteral("vorn: no display found (%1); starting offscreen\n").arg(QLatin1String(c.reason)));
    }
}

// The display setting is read from the environment as Wayland's client library and Qt read it: the
// socket (WAYLAND_DISPLAY, wayland-0 without it, in XDG_RUNTIME_DIR unless it is a path; or one
// handed over in WAYLAND_SOCKET) and the Wayland plugin in any folder Qt looks in.
TEST(CommandLineDisplay, ReadFromTheEnvironmentAsQtAndWaylandReadIt)
{
    // In "a path named that is not there", only the runtime folder joined with the path exists. A
    // WAYLAND_DISPLAY that is a path is taken as it stands, so that joined entry must not count.
    // In "a socket handed over", a WAYLAND_SOCKET value alone gives a socket, with no file at all.
    struct Case {
        const char* what;
        std::map<std::string, QString> variables;
        QStringList items; // what is there: sockets, and plugins as folder/file
        // Expected waylandSocket and waylandPlugin of the setting read from this case.
        bool socket;
        bool plugin;
    } cases[] = {
        {"nothing set", {}, {}, false, false},
        {"the default socket in the runtime folder", {{"XDG_RUNTIME_DIR", QStringLiteral("/run/user/1000")}},
         {QStringLiteral("/run/user/1000/wayland-0")}, true, false},
        {"the default socket, no runtime folder", {}, {QStringLiteral("/run/user/1000/wayland-0")}, false, false},
        {"a socket named", {{"XDG_RUNTIME_DIR", QStringLiteral("/run/user/1000")}, {"WAYLAND_DISPLAY", QStringLiteral("wayland-1")}},
         {QStringLiteral("/run/user/1000/wayland-1")}, true, false},
        {"a socket named, only the default there",
         {{"XDG_RUNTIME_DIR", QStringLiteral("/run/user/1000")}, {"WAYLAND_DISPLAY", QStringLiteral("wayland-1")}},
         {QStringLiteral("/run/user/1000/wayland-0")}, false, false},
        {"a socket named by its path", {{"WAYLAND_DISPLAY", QStringLiteral("/tmp/w/sock")}}, {QStringLiteral("/tmp/w/sock")},
         true, false},
        {"a path named that is not there", {{"XDG_RUNTIME_DIR", QStringLiteral("/tmp/w")}, {"WAYLAND_DISPLAY", QStringLiteral("/tmp/w/sock")}},
         {QStringLiteral("/tmp/w//tmp/w/sock")}, false, false},
        {"a socket handed over", {{"WAYLAND_SOCKET", QStringLiteral("5")}}, {}, true, false},
        {"the plugin in Qt's folder", {}, {QStringLiteral("/qt/plugins/platforms/libqwayland-generic.so")}, false, true},
        {"the plugin beside the program", {}, {QStringLiteral("/opt/vorn/bin/platforms/libqwayland-egl.so")}, false, true},
        {"the plugin in QT_PLUGIN_PATH", {{"QT_PLUGIN_PATH", QStringLiteral("/a:/b")}},
         {QStringLiteral("/b/platforms/libqwayland-generic.so")}, false, true},
        {"the plugin in QT_QPA_PLATFORM_PLUGIN_PATH", {{"QT_QPA_PLATFORM_PLUGIN_PATH", QStringLiteral("/p")}},
         {QStringLiteral("/p/libqwayland-generic.so")}, false, true},
        {"other plugins only", {}, {QStringLiteral("/qt/plugins/platforms/libqxcb.so")}, false, false},
    };
    // Each case gets a fresh fake environment, so no case sees another's variables or files.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandLine::DisplayEnvironment environment;
        // Unset names give a null QString. Only the names listed in the case have values.
        environment.variable = [&](const char* name) {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? QString() : found->second;
        };
        // Existence is an exact match against the listed items. For example,
        // "/run/user/1000/wayland-1" is found only if listed verbatim.
        environment.exists = [&](const QString& path) { return c.items.contains(path); };
        // Only direct children of the folder are returned, by file name. For
        // "/qt/plugins/platforms", the item "/qt/plugins/platforms/libqxcb.so" yields
        // "libqxcb.so"; an item one folder deeper is skipped. Only the libqwayland files are
        // expected to set the plugin flag.
        environment.files = [&](const QString& folder) {
            QStringList names;
            for (const QString& item : c.items)
                if (item.startsWith(folder + QLatin1Char('/')) && !item.mid(folder.size() + 1).contains(QLatin1Char('/')))
                    names << item.mid(folder.size() + 1);
            return names;
        };
        // These two folders are where the plugin cases place their files, each under a platforms
        // subfolder.
        environment.qtPluginFolder = QStringLiteral("/qt/plugins");
        environment.programFolder = QStringLiteral("/opt/vorn/bin");
        // No command-line arguments are given, so only the environment decides.
        const CommandLine::DisplaySetting setting = CommandLine::displaySetting({}, environment);
        EXPECT_EQ(setting.waylandSocket, c.socket);
        EXPECT_EQ(setting.waylandPlugin, c.plugin);
    }
    // The variables reach the setting as they are.
    CommandLine::DisplayEnvironment environment;
    // Each variable's value is its own name in lower case, so every field shows which variable it
    // came from. For example, QT_QPA_PLATFORM gives "qt_qpa_platform".
    environment.variable = [](const char* name) { return QString::fromLatin1(name).toLower(); };
    // Nothing exists and no folder holds files. The socket flag can then come only from
    // WAYLAND_SOCKET having a value, and the plugin stays unfound.
    environment.exists = [](const QString&) { return false; };
    environment.files = [](const QString&) { return QStringList(); };
    const CommandLine::DisplaySetting setting = CommandLine::displaySetting({QStringLiteral("-x")}, environment);
    EXPECT_EQ(setting.arguments, QStringList{QStringLiteral("-x")});
    EXPECT_EQ(setting.platform, QStringLiteral("qt_qpa_platform"));
    EXPECT_EQ(setting.display, QStringLiteral("display"));
    EXPECT_EQ(setting.waylandDisplay, QStringLiteral("wayland_display"));
    EXPECT_EQ(setting.sessionType, QStringLiteral("xdg_session_type"));
    EXPECT_TRUE(setting.waylandSocket); // WAYLAND_SOCKET holds a value
}
