#pragma once
// What the command line asks of Vorn. `--help`, `--version`, `--check-data` and a mistake are
// answered before any window or display is touched, so they work where there is no display (a build
// server, ssh); anything else that Vorn does not know is a mistake that is named, with exit status
// 2. Qt's own options (-platform, -style, ...) are left to the application object: they are set
// aside here by name, and what Qt did not take after all is judged again once it has run. Opening
// the window where there is no display is named in one line, with exit status 1.
// Plain logic, no state.

#include <QString>
#include <QStringList>

#include <functional>

namespace CommandLine {

enum class Action { Run, CheckData, Help, Version, Mistake };

struct Choice {
    Action action = Action::Run;
    QString mistake; // the message for stderr when action is Mistake
};

// Judges the arguments after the program's name. --help (or -h) wins over everything, then
// --version; otherwise the first argument Vorn does not know is the mistake.
Choice parse(const QStringList& arguments);

// The arguments without Qt's own options and their values (-platform offscreen, -style=Fusion,
// --display :1, -reverse, ...), as the application object would take them out.
QStringList withoutQtOptions(const QStringList& arguments);

// The usage text `--help` prints, and the line `--version` prints.
QString usage();
QString version();

// Exit status of a command line Vorn does not understand.
inline constexpr int kMistakeStatus = 2;

// Exit status when what was asked could not be done: the answer could not be written (a full disk,
// a closed pipe), or there is no display to open the window on.
inline constexpr int kFailureStatus = 1;

// Where a window could be shown, as the environment and the command line tell it.
struct DisplaySetting {
    QStringList arguments;     // all of them, Qt's own options included
    QString platform;          // QT_QPA_PLATFORM
    QString display;           // DISPLAY
    QString waylandDisplay;    // WAYLAND_DISPLAY
    // The Wayland socket a client would connect to is there: WAYLAND_DISPLAY (wayland-0 without it)
    // in $XDG_RUNTIME_DIR, or as a path of its own; or a socket is handed over in WAYLAND_SOCKET.
    bool waylandSocket = false;
    QString sessionType;       // XDG_SESSION_TYPE
    bool waylandPlugin = true; // Qt has its Wayland platform plugin
};

// What the display setting is read from, so that it can be read from a made-up one too.
struct DisplayEnvironment {
    std::function<QString(const char* name)> variable;       // empty when not set
    std::function<bool(const QString& path)> exists;          // an item of that name is there
    std::function<QStringList(const QString& folder)> files; // the names in a folder
    QString qtPluginFolder;                                   // Qt's own plugins folder
    QString programFolder;                                    // the folder the program lies in
};

// The display setting as the environment gives it.
DisplaySetting displaySetting(const QStringList& arguments, const DisplayEnvironment& environment);

// The line for stderr when the window would have no display at all: DISPLAY is not set, and Wayland
// would not be tried, has no socket to connect to, or has no plugin in this build of Qt. Qt's X11
// and Wayland platforms, the only ones chosen without being named, end the program with an abort
// then. Empty when a display may be there, or when another platform is named (QT_QPA_PLATFORM,
// -platform), a display is given (-display) or plugins are looked for elsewhere
// (-platformpluginpath): then Qt decides.
QString noDisplay(const DisplaySetting& setting);

// What became of Wayland as Qt looked for a display.
enum class WaylandTry { NotTried, PluginMissing, Failed };

// The line for stderr when the window starts offscreen in place of noDisplay's refusal.
QString startingOffscreen(const DisplaySetting& setting);

// The line for stderr when Qt found no display after all: DISPLAY is not set, and Wayland was not
// tried or came to nothing. waylandDisplay: WAYLAND_DISPLAY.
QString noDisplayAfterTrying(const QString& waylandDisplay, WaylandTry wayland);

// The line for stderr when the X display named could not be reached.
QString unreachableDisplay(const QString& name);

} // namespace CommandLine
