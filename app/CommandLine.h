#pragma once
// What the command line asks of Vorn. `--help` and `--version` answer at once, as Linux programs do,
// before any window or display is touched; `--check-data` checks the installed files; anything else
// that Vorn does not know is a mistake that is named, with exit status 2. Qt's own options
// (-platform, -style, ...) are taken out of the list by the application object before it is judged.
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

// The usage text `--help` prints, and the line `--version` prints.
QString usage();
QString version();

// Exit status of a command line Vorn does not understand.
inline constexpr int kMistakeStatus = 2;

} // namespace CommandLine
