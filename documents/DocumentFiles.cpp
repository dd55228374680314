/*
 * Document-window helpers built on the UI dialogs and WholeFile. Every failure goes through
 * `fileError`, which names only the file, not its folder, and gives the reason on a second line:
 * "Unable to save "x.fpp"." followed by the reason. Callers then get only a result value.
 */
#include "documents/DocumentFiles.h"

#include "platform/UserInteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "app/WholeFile.h"

namespace DocumentFiles {

namespace {
void fileError(QWidget* parent, const QString& verb, const QString& path, const QString& reason)
{
    UI::message(parent, QStringLiteral("Unable to ") + verb + QStringLiteral(" \"") + QFileInfo(path).fileName() +
                            QStringLiteral("\".\n") + reason);
}
} // namespace

SaveAnswer askSave(QWidget* parent, const QString& message, const QString& explanation)
{
    const int answer = UI::instance().messageBox(
        parent, message + QStringLiteral("\n\n") + explanation,
        {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}, 0, 2);
    // The answer is the chosen button's index; anything other than 0 or 1 counts as Cancel.
    return answer == 0 ? SaveAnswer::Save : answer == 1 ? SaveAnswer::DontSave : SaveAnswer::Cancel;
}

QString askSaveFile(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                    const QString& extension)
{
    QString path = UI::instance().saveFileName(parent, caption, suggested, filter);
    // A cancelled dialog (empty path) or a name that has its own extension is returned as chosen.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The dialog only asked about the name as typed: ask again for the name the file gets.
    path += QLatin1Char('.') + extension;
    // "song" becomes "song.fpp", and if that file exists, only Replace keeps the name; any other
    // answer returns empty, as a cancel does.
    if (QFileInfo::exists(path)) {
        const int answer = UI::instance().messageBox(
            parent, QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1, 1);
        if (answer != 0)
            return QString();
    }
    return path;
}

bool writeFile(QWidget* parent, const QString& path, const QByteArray& bytes)
{
    const QString reason = WholeFile::write(path, bytes);
    if (reason.isEmpty())
        return true;
    fileError(parent, QStringLiteral("save"), path, reason);
    return false;
}

Written writeFileUnlessChanged(QWidget* parent, const QString& path, const QByteArray& bytes,
                               const std::function<bool()>& unchanged)
{
    bool changed = false;
    // WholeFile::write calls this just before the new file replaces the old one; a "no" is
    // recorded so that ChangedMeanwhile is returned before the reason is looked at, and no error
    // is shown.
    const QString reason = WholeFile::write(path, bytes, [&] {
        changed = !unchanged();
        return !changed;
    });
    if (changed)
        return Written::ChangedMeanwhile;
    if (reason.isEmpty())
        return Written::Yes;
    fileError(parent, QStringLiteral("save"), path, reason);
    return Written::Failed;
}

std::optional<QByteArray> readFile(QWidget* parent, const QString& path, qint64 largest)
{
    QString why;
    // `why` is filled only when the read fails, and only then shown.
    std::optional<QByteArray> bytes = WholeFile::read(path, largest, &why);
    if (!bytes)
        fileError(parent, QStringLiteral("open"), path, why);
    return bytes;
}

} // namespace DocumentFiles
