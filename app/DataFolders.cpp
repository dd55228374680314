#include "app/DataFolders.h"

#include "editor/ReferenceList.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "app/WholeFile.h"
#include <QStandardPaths>

#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace {

// An item counts as present by its name alone: a dangling link or a plain file where a folder
// belongs is left as it is.
bool itemExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Makes the folder, and with `parents` its missing parents, each with the default mode less the
// umask; empty when made, else the reason the system gave (QDir keeps it to itself).
QString makeFolder(const QString& path, bool parents)
{
    const QString parent = QFileInfo(path).path();
    if (parents && parent != path && !itemExists(parent)) {
        const QString reason = makeFolder(parent, true);
        if (!reason.isEmpty())
            return reason;
    }
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0777) == 0)
        return {};
    return qt_error_string(errno);
}

QString cannotCreate(const QString& path, const QString& reason)
{
    return QStringLiteral("Unable to create the folder ") + path + QStringLiteral(". ") + reason;
}

void ensureFolder(const QString& path, QStringList& problems)
{
    // An existing item is left alone; one that is no folder (a plain file, a dangling link) is
    // named with mkdir's own words for it, since nothing can be kept in it.
    if (itemExists(path)) {
        if (!QFileInfo(path).isDir())
            problems << cannotCreate(path, qt_error_string(EEXIST));
        return;
    }
    const QString reason = makeFolder(path, false);
    if (!reason.isEmpty())
        problems << cannotCreate(path, reason);
}

} // namespace

namespace DataFolders {

namespace {

std::array<std::optional<QByteArray>, kBuiltInLists.size()>& texts()
{
    static std::array<std::optional<QByteArray>, kBuiltInLists.size()> cache;
    return cache;
}

QByteArray readResource(const char* name)
{
    const QString folder = Paths::resourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return WholeFile::read(QDir(folder).filePath(QString::fromUtf8(name)), ReferenceList::kLargestFile)
        .value_or(QByteArray());
}

void seed(const BuiltInList& list, const QByteArray& text, QStringList& problems)
{
    const QString path = QDir(folder(list.folder)).filePath(QString::fromUtf8(list.fileName));
    // An empty text means the install lacks the list: writing an empty file now would keep the
    // list from ever being seeded. An empty file left by an earlier start is no user's list.
    const QFileInfo info(path);
    const bool leftEmpty = info.isFile() && !info.isSymLink() && info.size() == 0;
    if (text.isEmpty() || (itemExists(path) && !leftEmpty))
        return;
    const QString reason = WholeFile::write(path, text);
    if (!reason.isEmpty())
        problems << QStringLiteral("Unable to save ") + path + QStringLiteral(". ") + reason;
}

} // namespace

QByteArray builtInText(int index)
{
    if (index < 0 || index >= static_cast<int>(kBuiltInLists.size()))
        return {};
    auto& slot = texts()[static_cast<std::size_t>(index)];
    if (!slot)
        slot = readResource(kBuiltInLists[static_cast<std::size_t>(index)].resourceFile);
    return *slot;
}

QByteArray MackieControl() { return builtInText(0); }
QByteArray LIVEControlMackie() { return builtInText(1); }
QByteArray BehringerBASSVAMP() { return builtInText(2); }
QByteArray BehringerVAMP() { return builtInText(3); }
QByteArray Line6PODxt() { return builtInText(4); }
QByteArray EHX2880ControlChanges() { return builtInText(5); }
QByteArray DigitechWhammyPresets() { return builtInText(6); }
QByteArray EHX2880ProgramChange() { return builtInText(7); }

void resetBuiltInTextsForTests()
{
    for (auto& slot : texts())
        slot.reset();
}

QString vornFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QString::fromUtf8(kVorn));
}

QString folder(const char* name) { return QDir(vornFolder()).filePath(QString::fromUtf8(name)); }

} // namespace DataFolders

namespace GLOBAL_VARS {

QStringList gSetupSupportFolders()
{
    using namespace DataFolders;
    QStringList problems;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty())
        return problems;
    // The application-data folder's own parents (~/.local) may be missing on a fresh account.
    if (!itemExists(dataFolder)) {
        const QString reason = makeFolder(dataFolder, true);
        if (!reason.isEmpty()) {
            problems << cannotCreate(dataFolder, reason);
            return problems;
        }
    }
    ensureFolder(vornFolder(), problems);
    // Nothing inside it can be made either: one line says it all.
    if (!QFileInfo(vornFolder()).isDir())
        return problems;

    const char* const order[] = {kControlSurfaceReference, kControlReference, kPresetReference};
    for (const char* name : order) {
        ensureFolder(folder(name), problems);
        for (std::size_t i = 0; i < kBuiltInLists.size(); ++i)
            if (std::string_view(kBuiltInLists[i].folder) == name && QFileInfo(folder(name)).isDir())
                seed(kBuiltInLists[i], builtInText(static_cast<int>(i)), problems);
    }
    ensureFolder(folder(kDataFolder), problems);
    ensureFolder(folder(kComments), problems);
    return problems;
}

bool gRBPermissions(const QString& path, const QString& octal)
{
    bool ok = false;
    const uint bits = octal.toUInt(&ok, 8);
    if (!ok || octal.isEmpty() || bits > 0777 || !itemExists(path))
        return false;
    // QFile speaks Qt's permission flags; owner bits go to both the owner and the user flags,
    // which are the same on POSIX.
    QFileDevice::Permissions p;
    const std::pair<uint, QFileDevice::Permissions> map[] = {
        {0400, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {0100, QFileDevice::ExeOwner | QFileDevice::ExeUser},
        {0040, QFileDevice::ReadGroup},
        {0020, QFileDevice::WriteGroup},
        {0010, QFileDevice::ExeGroup},
        {0004, QFileDevice::ReadOther},
        {0002, QFileDevice::WriteOther},
        {0001, QFileDevice::ExeOther},
    };
    for (const auto& [bit, flags] : map)
        if (bits & bit)
            p |= flags;
    return QFile::setPermissions(path, p);
}

} // namespace GLOBAL_VARS
