#include "app/CommandLine.h"

#include "VornVersion.h"

#include <algorithm>
#include <array>

namespace CommandLine {

namespace {
// Qt's options that take the next argument as their value, and those that stand alone
// (QGuiApplication's, QApplication's and the X11 platform's).
constexpr std::array kQtOptionsWithValue = {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                                            "-qwindowgeometry", "-geometry", "-qwindowtitle", "-title",
                                            "-qwindowicon", "-icon", "-session", "-style", "-stylesheet",
                                            "-display", "-name"};
constexpr std::array kQtFlags = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount", "-testability"};
// Qt's options that carry their value after "=" in the same argument.
constexpr std::array kQtOptionsWithEquals = {"-style=", "-stylesheet=", "-qmljsdebugger="};

bool isOneOf(const QString& argument, const auto& names)
{
    return std::any_of(names.begin(), names.end(), [&argument](const char* name) { return argument == QLatin1String(name); });
}
} // namespace

QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList left;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option = arguments[i];
        // Qt takes "--platform" as "-platform".
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        if (isOneOf(option, kQtOptionsWithValue) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        const bool withEquals = std::any_of(kQtOptionsWithEquals.begin(), kQtOptionsWithEquals.end(),
                                            [&option](const char* name) { return option.startsWith(QLatin1String(name)); });
        if (isOneOf(option, kQtFlags) || withEquals)
            continue;
        left << arguments[i];
    }
    return left;
}

Choice parse(const QStringList& arguments)
{
    const auto has = [&arguments](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (arguments.contains(QLatin1String(name)))
                return true;
        return false;
    };
    if (has({"--help", "-h"}))
        return {Action::Help, {}};
    if (has({"--version"}))
        return {Action::Version, {}};
    Choice choice;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--check-data")) {
            choice.action = Action::CheckData;
            continue;
        }
        const QString what = argument.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option")
                                                                   : QStringLiteral("unexpected argument");
        return {Action::Mistake, QStringLiteral("vorn: %1 '%2'\nTry 'vorn --help' for more information.\n")
                                     .arg(what, argument)};
    }
    return choice;
}

QString usage()
{
    return QStringLiteral(
        "Usage: vorn [OPTION]\n"
        "Editor and librarian for the Behringer FCB1010 MIDI foot controller.\n"
        "Without an option Vorn opens its window.\n"
        "\n"
        "  --check-data  check that Vorn's pictures, default presets, reference lists and help\n"
        "                page are all there and whole, without opening a window; exit status 1\n"
        "                when one is missing or damaged\n"
        "  -h, --help    show this text and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "Qt's own options, such as -platform offscreen or -style, are taken as well.\n");
}

QString version() { return QStringLiteral("Vorn " VORN_VERSION "\n"); }

namespace {
const QString kOffscreenHint = QStringLiteral("; to run without one, set QT_QPA_PLATFORM=offscreen\n");
// The reasons told both before Qt starts and when it found no display after all.
const QString kX11Only = QStringLiteral("this build runs on X11, and DISPLAY is not set");
const QString kNeitherSet = QStringLiteral("DISPLAY and WAYLAND_DISPLAY are not set");
const QString kDisplayNotSet = QStringLiteral("DISPLAY is not set");

QString noDisplayBecause(const QString& reason)
{
    return QStringLiteral("vorn: no display found (") + reason + QLatin1Char(')') + kOffscreenHint;
}

// Qt tries Wayland first where a Wayland session is said to be (WAYLAND_DISPLAY or XDG_SESSION_TYPE),
// or where QT_QPA_PLATFORM names it; X11 alone otherwise.
bool waylandTried(const DisplaySetting& setting, const QStringList& platforms)
{
    if (platforms.isEmpty())
        return !setting.waylandDisplay.isEmpty() || setting.sessionType == QLatin1String("wayland");
    return std::any_of(platforms.begin(), platforms.end(),
                       [](const QString& platform) { return platform.startsWith(QLatin1String("wayland")); });
}
} // namespace

DisplaySetting displaySetting(const QStringList& arguments, const DisplayEnvironment& environment)
{
    const auto variable = [&environment](const char* name) { return environment.variable(name); };
    // Where Wayland's client library looks: the display named (wayland-0 when none is) in the
    // runtime folder, or a name that is a path as it stands.
    const QString wayland = variable("WAYLAND_DISPLAY");
    const QString socket = wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland;
    const QString runtime = variable("XDG_RUNTIME_DIR");
    const bool socketThere = socket.startsWith(QLatin1Char('/'))
                                 ? environment.exists(socket)
                                 : !runtime.isEmpty() && environment.exists(runtime + QLatin1Char('/') + socket);
    // Where Qt looks for its platform plugins: the folder QT_QPA_PLATFORM_PLUGIN_PATH names, and
    // "platforms" in each of its library folders (QT_PLUGIN_PATH, its own, the program's).
    QStringList folders;
    if (const QString named = variable("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.isEmpty())
        folders << named;
    QStringList libraryFolders = variable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    libraryFolders << environment.qtPluginFolder << environment.programFolder;
    for (const QString& folder : libraryFolders)
        if (!folder.isEmpty())
            folders << folder + QStringLiteral("/platforms");
    const bool plugin = std::any_of(folders.begin(), folders.end(), [&environment](const QString& folder) {
        const QStringList names = environment.files(folder);
        return std::any_of(names.begin(), names.end(),
                           [](const QString& name) { return name.startsWith(QLatin1String("libqwayland")); });
    });
    return {arguments,   variable("QT_QPA_PLATFORM"), variable("DISPLAY"), wayland,
            socketThere || !variable("WAYLAND_SOCKET").isEmpty(), variable("XDG_SESSION_TYPE"), plugin};
}

namespace {
// Why the window would have no display; empty when it may have one.
QString noDisplayReason(const DisplaySetting& setting)
{
    for (const QString& argument : setting.arguments) {
        QString option = argument;
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        if (option == QLatin1String("-platform") || option == QLatin1String("-display") ||
            option == QLatin1String("-platformpluginpath"))
            return {};
    }
    // QT_QPA_PLATFORM may name several platforms to try in turn ("wayland;xcb"), each with options
    // after a colon: one that needs no display may be taken.
    QStringList platforms;
    for (const QString& platform : setting.platform.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms << platform.section(QLatin1Char(':'), 0, 0).trimmed();
    for (const QString& name : platforms)
        if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return {};
    if (!setting.display.isEmpty())
        return {};
    const bool wayland = waylandTried(setting, platforms);
    if (wayland && setting.waylandSocket) {
        if (setting.waylandPlugin)
            return {};
        return kX11Only;
    }
    // Qt tries the Wayland display named, finds nothing, and goes on to X11, which has none either.
    if (wayland && !setting.waylandDisplay.isEmpty())
        return QStringLiteral("the Wayland display \"%1\" is not there and DISPLAY is not set").arg(setting.waylandDisplay);
    if (setting.waylandDisplay.isEmpty())
        return kNeitherSet;
    // A Wayland display is there, but the platform named is X11 alone.
    return kDisplayNotSet;
}
} // namespace

QString noDisplay(const DisplaySetting& setting)
{
    const QString reason = noDisplayReason(setting);
    return reason.isEmpty() ? QString() : noDisplayBecause(reason);
}

QString startingOffscreen(const DisplaySetting& setting)
{
    return QStringLiteral("vorn: no display found (") + noDisplayReason(setting) + QStringLiteral("); starting offscreen\n");
}

QString noDisplayAfterTrying(const QString& waylandDisplay, WaylandTry wayland)
{
    switch (wayland) {
    case WaylandTry::PluginMissing: return noDisplayBecause(kX11Only);
    case WaylandTry::Failed:
        return noDisplayBecause(QStringLiteral("the Wayland display \"%1\" could not be reached and DISPLAY is not set")
                                    .arg(waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay));
    case WaylandTry::NotTried: break;
    }
    return noDisplayBecause(waylandDisplay.isEmpty() ? kNeitherSet : kDisplayNotSet);
}

QString unreachableDisplay(const QString& name)
{
    return QStringLiteral("vorn: the display \"%1\" could not be reached").arg(name) + kOffscreenHint;
}

} // namespace CommandLine
