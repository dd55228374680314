#pragma once
// Whether the program's bundled files are where it looks for them: every picture, built-in list,
// the default preset image, the desktop icons and the help page. `vorn --check-data` runs it, so an
// install can be checked without a display or a pedalboard.

#include <QString>
#include <QStringList>

namespace DataCheck {

// The path of each file a program with these two folders would look for and not find whole
// (absent, empty, or a picture that does not load), in a fixed order; empty when nothing is missing.
QStringList missing(const QString& dataFolder, const QString& helpFolder);

// Checks this program's own folders: names each missing file on stderr, or says on stdout where it
// found everything. Returns the process's exit code: 0 when nothing is missing.
int run();

} // namespace DataCheck
