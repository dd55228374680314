#include "device/MyMidiPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString& debugOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void MyMidiPort::Event_Read(MidiEndpointRef, const MidiPacketList& list) { m_assembler.read(list); }

QString MyMidiPort::debugFolder()
{
    if (!debugOverride().isEmpty())
        return debugOverride();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QFileInfo info(programFolder);
    if (!programFolder.isEmpty() && info.isDir() && info.isWritable())
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorn");
}

void MyMidiPort::setDebugFolderOverride(const QString& folder) { debugOverride() = folder; }

bool MyMidiPort::writeDebugFile(const QString& name, const std::uint8_t* data, int length)
{
    int n = length;
    for (int i = 0; i < length; ++i) {
        if (data[i] == 0xF7) {
            n = i + 1;
            break;
        }
    }
    const QString folder = debugFolder();
    QDir().mkpath(folder);
    QSaveFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reinterpret_cast<const char*>(data), n);
    return file.commit();
}

void MyMidiPort::dumpSysex(const std::uint8_t* data, int length)
{
    // A file that cannot be written is not worth interrupting the MIDI input for.
    writeDebugFile(QStringLiteral("Debug_Midi_Sysex_") + QString::number(debugCounter), data, length);
    ++debugCounter;
}

void MyMidiPort::dumpA0(const std::uint8_t* data, int length)
{
    writeDebugFile(QStringLiteral("INTERFACE_SYSEX_ERROR"), data, length);
}
