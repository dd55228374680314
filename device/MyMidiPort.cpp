/*
 * Hands each packet list from the input port to the assembler, and writes debug files of received
 * messages. Each file is cut at the first F7 and written into a folder that is worked out again at
 * every call. Only the first failed write of a run is passed to writeFailed.
 */
#include "device/MyMidiPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "app/WholeFile.h"
#include <QStandardPaths>

namespace {
// Empty means that no override is set.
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
    // The program's own folder is used only when it exists and can be written; otherwise the files
    // go to a Vorn folder under the generic data location.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QFileInfo info(programFolder);
    if (!programFolder.isEmpty() && info.isDir() && info.isWritable())
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorn");
}

void MyMidiPort::setDebugFolderOverride(const QString& folder) { debugOverride() = folder; }

QString MyMidiPort::writeDebugFile(const QString& name, const std::uint8_t* data, int length)
{
    int n = length;
    // A 12-byte buffer with F7 at index 8 writes 9 bytes; a buffer with no F7 writes all 12.
    for (int i = 0; i < length; ++i) {
        if (data[i] == 0xF7) {
            n = i + 1;
            break;
        }
    }
    const QString folder = debugFolder();
    if (!QDir().mkpath(folder))
        return QStringLiteral("The folder ") + folder + QStringLiteral(" could not be created.");
    return WholeFile::write(folder + QLatin1Char('/') + name, QByteArray(reinterpret_cast<const char*>(data), n));
}

void MyMidiPort::report(const QString& name, const QString& reason)
{
    // Once a run: the next message of a burst would fail the same way.
    if (reason.isEmpty() || m_reported)
        return;
    m_reported = true;
    // m_reported is set even when nobody listens, so a listener attached later hears nothing more
    // this run.
    if (writeFailed)
        writeFailed(debugFolder() + QLatin1Char('/') + name, reason);
}

void MyMidiPort::dumpSysex(const std::uint8_t* data, int length)
{
    const QString name = QStringLiteral("Debug_Midi_Sysex_") + QString::number(debugCounter);
    report(name, writeDebugFile(name, data, length));
    // The counter advances even after a failed write, so file numbers follow message order.
    ++debugCounter;
}

void MyMidiPort::dumpA0(const std::uint8_t* data, int length)
{
    // The name is fixed, so each call overwrites the previous file.
    const QString name = QStringLiteral("INTERFACE_SYSEX_ERROR");
    report(name, writeDebugFile(name, data, length));
}
