#pragma once
// Where the program finds its bundled files. Vorn is laid out as Linux programs are, in the build
// tree as after `cmake --install`: the program is <prefix>/bin/vorn and its pictures, default data
// and reference lists lie in <prefix>/share/vorn, the help page in <prefix>/share/vorn/Help.
// Both are found from the program's own folder, so any prefix works, also a packager's staging tree.

#include <QString>

#include <array>

namespace Paths {

// The data folder of a program that lies in programFolder: programFolder/../share/vorn.
QString dataFolderFor(const QString& programFolder);

// The data folder of this program (or the tests' override).
QString resourcesFolder();
// The help page's folder: Help in this program's data folder (never overridden).
QString helpFolder();
// Tests point the program at another data folder; an empty path restores the default.
void setResourcesFolderOverride(const QString& folder);

// The application icon, drawn at each of these sizes in pixels; the desktop's icon theme gets
// every size, and the window takes them all so each desktop picks the one it shows.
inline constexpr std::array<int, 7> kIconSizes{16, 24, 32, 48, 64, 128, 256};
// The icon file of one size, relative to the data folder.
QString iconFile(int size);

} // namespace Paths
