// mainWND's File > Create Preset List: reference lists of program names made from a user's
// V-AMP, Bass V-AMP or Line 6 PODxt preset file, written into "Preset Reference".
// A list is written whole or not at all (QSaveFile); a file that cannot be read, is shorter
// than it says or holds no presets gives a message and leaves any earlier list as it was.

#include "app/DataFolders.h"
#include "editor/PresetListBuilders.h"
#include "mainwindow/mainWND.h"
#include "platform/UserInteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "app/WholeFile.h"

#include <optional>

namespace {

std::optional<QByteArray> readWhole(QWidget* parent, const QString& path, qint64 largest)
{
    QString why;
    std::optional<QByteArray> data = WholeFile::read(path, largest, &why);
    if (!data)
        UI::message(parent, QStringLiteral("Unable to read ") + QFileInfo(path).fileName() + QStringLiteral(".\n") + why);
    return data;
}

// New lists get the permissions the user's umask gives; a list made before keeps its own.
bool writeList(QWidget* parent, const QString& name, const QByteArray& text)
{
    const QString path = QDir(DataFolders::folder(DataFolders::kPresetReference)).filePath(name);
    const QString reason = WholeFile::write(path, text);
    if (reason.isEmpty())
        return true;
    UI::message(parent, QStringLiteral("Unable to save ") + name + QStringLiteral(".\n") + reason);
    return false;
}

} // namespace

void mainWND::buildPresetListVAMP()
{
    const QString path = UI::instance().openFileName(this, QStringLiteral("Select a VAMP Sysex file"),
                                                     QCoreApplication::applicationDirPath(),
                                                     QStringLiteral("All files (*)"));
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> data = readWhole(this, path, PresetListBuilders::kLargestVampFile);
    if (!data)
        return;
    const bool bass = PresetListBuilders::vampKind(*data) == PresetListBuilders::VampKind::BassVAmp;
    if (!extractVAMPPresetNames(*data, bass ? 2 : 1))
        return;
    UI::message(this, bass ? QStringLiteral("Bass V-AMP Preset list created.")
                           : QStringLiteral("V-AMP Preset list created."));
}

bool mainWND::extractVAMPPresetNames(const QByteArray& data, int kind)
{
    if (kind != 1 && kind != 2)
        return false;
    const auto vampKind = kind == 2 ? PresetListBuilders::VampKind::BassVAmp : PresetListBuilders::VampKind::VAmp;
    std::vector<QByteArray>& names = kind == 2 ? vampBassPresets : vampPresets;
    names.clear();
    std::optional<std::vector<QByteArray>> read = PresetListBuilders::readVampNames(data, vampKind);
    if (!read) {
        UI::message(this, QStringLiteral("This V-AMP file is shorter than its header says, so it cannot be read. "
                                         "No preset list was written."));
        return false;
    }
    // A file that names nothing (another device's dump, a count of 0, blank names) would
    // only put empty lines over the list the user has.
    if (!PresetListBuilders::namesAnything(*read)) {
        UI::message(this, QStringLiteral("No %1 preset names were found in this file. No preset list was written.")
                              .arg(kind == 2 ? QStringLiteral("Bass V-AMP") : QStringLiteral("V-AMP")));
        return false;
    }
    names = std::move(*read);
    return writeList(this, kind == 2 ? QStringLiteral("Bass V-AMP Presets") : QStringLiteral("V-AMP Presets"),
                     PresetListBuilders::vampList(names));
}

void mainWND::buildPresetListPODxt()
{
    const QString path = UI::instance().openFileName(this, QStringLiteral("Select a Line 6 PODxt Sysex file"),
                                                     QCoreApplication::applicationDirPath(),
                                                     QStringLiteral("Line 6 Files (*.l6b)"));
    if (path.isEmpty())
        return;
    if (const std::optional<QByteArray> data = readWhole(this, path, PresetListBuilders::kLargestPodxtFile)) {
        const std::vector<QByteArray> names = PresetListBuilders::readPodxtNames(*data);
        if (names.empty())
            UI::message(this, QStringLiteral("No PODxt presets were found in ") + QFileInfo(path).fileName() +
                                  QStringLiteral(". No preset list was written."));
        else if (writeList(this, QStringLiteral("Line 6 PODxt Presets"), PresetListBuilders::podxtList(names)))
            UI::message(this, QStringLiteral("PODxt Preset list created."));
    }
    buildRefFilePU();
    handleRefFileChange();
}

QString mainWND::calcPODPresetFromNumber(int n) const { return PresetListBuilders::calcPODPresetFromNumber(n); }
