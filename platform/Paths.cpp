/*
 * Finds the data folder relative to the program's own folder, with a process-wide override that
 * resourcesFolder() honours and helpFolder() ignores.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

namespace Paths {

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

QString ownDataFolder() { return dataFolderFor(QCoreApplication::applicationDirPath()); }
} // namespace

QString dataFolderFor(const QString& programFolder)
{
    // cleanPath folds the "..": a program folder of /usr/bin gives /usr/share/vorn.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/vorn"));
}

QString resourcesFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return ownDataFolder();
}

QString helpFolder() { return ownDataFolder() + QStringLiteral("/Help"); }

void setResourcesFolderOverride(const QString& folder) { overrideFolder() = folder; }

QString iconFile(int size) { return QStringLiteral("icons/vorn-%1.png").arg(size); }

} // namespace Paths
