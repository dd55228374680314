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
} // namespace

QString resourcesFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}

QString helpFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/Help")); }

void setResourcesFolderOverride(const QString& folder) { overrideFolder() = folder; }

} // namespace Paths
