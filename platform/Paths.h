#pragma once
// Where the program finds its bundled files.
// The "Resources" folder is the child "Resources" of the parent of the executable's folder
// (bin/../Resources, in the build tree as after an install); "Help" lies beside the executable.

#include <QString>

namespace Paths {

QString resourcesFolder();
QString helpFolder();
// Tests point the program at another Resources folder; an empty path restores the default.
void setResourcesFolderOverride(const QString& folder);

} // namespace Paths
