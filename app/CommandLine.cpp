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

QString noDisplay(const DisplaySetting& setting)
{
    for (const QString& argument : setting.arguments) {
        QString option = argument;
        if (option.startsWith(QLatin1String("--")))
            option.remove(0, 1);
        if (option == QLatin1String("-platform") || option == QLatin1String("-display"))
            return {};
    }
    // QT_QPA_PLATFORM may name several platforms to try in turn ("wayland;xcb"), each with options
    // after a colon: one that needs no display may be taken.
    const QStringList platforms = setting.platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& platform : platforms) {
        const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return {};
    }
    if (!setting.display.isEmpty() || setting.waylandSocket)
        return {};
    // Qt tries the Wayland display named, finds nothing, and goes on to X11, which has none either.
    if (!setting.waylandDisplay.isEmpty())
        return QStringLiteral("vorn: no display found (the Wayland display \"%1\" is not there and DISPLAY is not "
                              "set); to run without one, set QT_QPA_PLATFORM=offscreen\n")
            .arg(setting.waylandDisplay);
    return unreachableDisplay({});
}

QString unreachableDisplay(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("vorn: no display found (DISPLAY and WAYLAND_DISPLAY are not set); to run without "
                              "one, set QT_QPA_PLATFORM=offscreen\n");
    return QStringLiteral("vorn: the display \"%1\" could not be reached; to run without one, set "
                          "QT_QPA_PLATFORM=offscreen\n")
        .arg(name);
}

} // namespace CommandLine
