#pragma once
// What the command line asks of Vorn. `--help`, `--version`, `--check-data` and a mistake are
// answered before any window or display is touched, so they work where there is no display (a build
// server, ssh); anything else that Vorn does not know is a mistake that is named, with exit status
// 2. Qt's own options (-platform, -style, ...) are left to the application object: they are set
// aside here by name, and what Qt did not take after all is judged again once it has run.
// Plain logic, no state.

#include <QString>
#include <QStringList>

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

} // namespace CommandLine
